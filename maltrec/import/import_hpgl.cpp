#include "maltrec/import/import_hpgl.h"

#include "design/design_page.h"
#include "maltrec/import/hpgl_plotter.h"
#include "maltrec/import/import_memory.h"
#include "maltrec/import_result.h"
#include "maltrec/pcl_wrapper.h"
#include "pivora/app_params.h"
#include "spline/spline_item.h"

#include "platform/core/decimal_parse.h"
#include "platform/core/file.h"
#include "platform/core/vector_state.h"
#include "platform/framework/wnd.h"
#include "platform/windowing/message_box.h"
#include "platform/windowing/resources.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr char kETX = 3;
constexpr char kEsc = 27;

struct CommandRow {
    const char* mnemonic;
    int code;
};

// Searched in order; "!PG" is an alias of "PG", and so is "FR" (a roll plotter's next frame).
// The HP-GL/2 curves, encoded polylines, page size and settings come after the plotter's own
// table.
constexpr std::array<CommandRow, 109> kCommands = {{
    {"DF", 1},  {"IN", 2},  {"IM", 3},  {"NR", 4},  {"IP", 5},   {"SC", 6},  {"IW", 7},  {"RO", 8},
    {"SP", 9},  {"PA", 10}, {"PR", 11}, {"PU", 12}, {"PD", 13},  {"AP", 14}, {"VS", 15}, {"FS", 16},
    {"GP", 17}, {"SG", 18}, {"EA", 19}, {"ER", 20}, {"RA", 21},  {"RR", 22}, {"CI", 23}, {"AA", 24},
    {"AR", 25}, {"EW", 26}, {"WG", 27}, {"FT", 28}, {"PT", 29},  {"LT", 30}, {"UF", 31}, {"CT", 32},
    {"TL", 33}, {"XT", 34}, {"YT", 35}, {"PM", 36}, {"EP", 37},  {"FP", 38}, {"GM", 39}, {"LB", 40},
    {"SI", 41}, {"SR", 42}, {"DI", 43}, {"DR", 44}, {"DV", 45},  {"SL", 46}, {"ES", 47}, {"LO", 48},
    {"BL", 49}, {"PB", 50}, {"UC", 51}, {"SM", 52}, {"DT", 53},  {"CC", 54}, {"CP", 55}, {"CM", 56},
    {"DS", 57}, {"IV", 58}, {"CS", 59}, {"SS", 60}, {"CA", 61},  {"SA", 62}, {"DL", 63}, {"WD", 64},
    {"OA", 65}, {"OC", 66}, {"OP", 67}, {"OW", 68}, {"OH", 69},  {"OF", 70}, {"OI", 71}, {"OK", 72},
    {"OL", 73}, {"OO", 74}, {"OT", 75}, {"OE", 76}, {"OS", 77},  {"DP", 78}, {"OD", 79}, {"DC", 80},
    {"PG", 81}, {"PW", 82}, {"WU", 83}, {"IR", 84}, {"!PG", 81}, {"BZ", 85}, {"BR", 86}, {"PE", 87},
    {"AT", 88}, {"RT", 89}, {"PS", 90}, {"BP", 91}, {"NP", 91},  {"PC", 91}, {"LA", 91}, {"TR", 91},
    {"UL", 91}, {"MC", 91}, {"PP", 91}, {"QL", 91}, {"RF", 91},  {"AC", 91}, {"AD", 91}, {"SV", 91},
    {"TD", 91}, {"CF", 91}, {"LM", 91}, {"SB", 91}, {"FR", 81},
}};

// Codes by their two letters, built once: the table is searched in order, so the first row wins.
const std::array<short, 65536>& TwoLetterCodes() {
    static const std::array<short, 65536> codes = [] {
        std::array<short, 65536> c;
        c.fill(short(CImportHPGL::kNoCommand));
        for (auto it = kCommands.rbegin(); it != kCommands.rend(); ++it) {
            const std::string_view m = it->mnemonic;
            if (m.size() == 2)
                c[size_t(uint8_t(m[0])) << 8 | uint8_t(m[1])] = short(it->code);
        }
        return c;
    }();
    return codes;
}

const bool kRegisteredAtLoad = [] {
    platform::RegisterStrings(
        {{CImportHPGL::IDS_HPGL_ERROR, L"Error Reading HPGL File\nPlease report this to your "
                                       L"distributor"}});
    return true;
}();

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsSeparator(char c) {
    return c == ';' || c == '\r' || c == '\n' || c == kETX;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A plotter's device-control escape ("ESC.Y", "ESC.I81;;17:"): no drawing.
size_t SkipDeviceControl(std::string_view text, size_t i) {
    if (i + 1 >= text.size() || text[i + 1] != '.')
        return i + 1;
    size_t j = std::min(i + 3, text.size());
    while (j < text.size() &&
           ((text[j] >= '0' && text[j] <= '9') || text[j] == ';' || text[j] == ','))
        ++j;
    if (j < text.size() && text[j] == ':')
        ++j;
    return j;
}

using Inside = CImportHPGL::SplitState::Inside;

// Where a long command's part ends, from start: after its last term separator (a comma, or a
// blank where there is none) short of the part's size; sep says whether one was found.
size_t CutParameters(std::string_view text, size_t start, size_t from, bool& sep) {
    const size_t limit = std::min(text.size(), start + CImportHPGL::kLongCommand);
    const std::string_view room = text.substr(0, limit);
    size_t at = room.rfind(',');
    if (at == std::string_view::npos || at < from)
        at = room.rfind(' ');
    sep = at != std::string_view::npos && at >= from;
    return sep ? at : limit;
}

// Cuts the text into commands and hands each to visit(piece, continued, more), in order: a
// long command in parts, the first with its mnemonic, the rest continued. state carries the
// label terminator (DT) and what runs on from one piece of a file to the next. With more text
// to come (not last), it stops before a command whose end lies past the text (or after the
// last whole part of a long one) and returns where: the next piece starts there. Otherwise it
// returns the text's size.
template <class Visit>
size_t Split(std::string_view text, Visit&& visit, CImportHPGL::SplitState& state,
             bool last = true) {
    const size_t n = text.size();
    constexpr size_t kLong = CImportHPGL::kLongCommand;
    // A search for this terminator from here on found none: no second search.
    size_t noTerminatorFrom = std::string_view::npos;
    char noTerminator = 0;
    // Parameters run to a separator or the next mnemonic.
    const auto paramsEnd = [&](size_t j) {
        for (; j < n; ++j) {
            const char c = text[j];
            if (IsSeparator(c) || c == kEsc || (IsLetter(c) && j + 1 < n && IsLetter(text[j + 1])))
                return j;
        }
        return n;
    };
    const auto labelEnd = [&](size_t from) {
        size_t end = std::string_view::npos;
        if (!(state.terminator == noTerminator && from >= noTerminatorFrom)) {
            end = text.find(state.terminator, from);
            if (end == std::string_view::npos)
                noTerminatorFrom = from, noTerminator = state.terminator;
        }
        return end;
    };
    const auto emit = [&](size_t from, size_t to, bool trim, bool continued, bool more) {
        std::string_view piece = text.substr(from, to - from);
        if (trim)
            piece = TrimBlanks(piece);
        // A continued command hears its end, even an empty one.
        if (!piece.empty() || (continued && !more))
            visit(piece, continued, more);
    };
    // The body of a command from start (its mnemonic, or where it goes on) to end (n when
    // it runs on past the text): whole, or in parts of about kLong bytes. Returns false when
    // the rest waits for the next piece; i is then where that piece starts.
    size_t i = 0;
    const auto body = [&](size_t start, size_t end, Inside kind, bool continued) {
        const bool runsOn = end >= n && !last;
        if (runsOn && !continued && n - start < kLong) {
            i = start; // short: it waits whole, as any command
            return false;
        }
        const bool parameters = kind == Inside::kParameters;
        while (end - start >= kLong) {
            bool sep = false;
            size_t cut = start + kLong;
            if (parameters)
                cut = CutParameters(text, start, continued ? start : start + 2, sep);
            emit(start, cut, parameters, continued, true);
            continued = true;
            start = sep ? cut + 1 : cut;
        }
        if (runsOn) {
            state.inside = continued ? kind : Inside::kNothing;
            i = start;
            return false;
        }
        emit(start, end, parameters, continued, false);
        state.inside = Inside::kNothing;
        return true;
    };
    // What runs on from the piece before.
    switch (state.inside) {
    case Inside::kNothing:
        break;
    case Inside::kParameters: {
        const size_t end = paramsEnd(0);
        if (!body(0, end, Inside::kParameters, true))
            return i;
        i = end;
        break;
    }
    case Inside::kText: {
        // A long label ends at its terminator or the first ";".
        const size_t end = std::min({text.find(state.terminator), text.find(';'), n});
        if (!body(0, end, Inside::kText, true))
            return i;
        i = std::min(end + 1, n);
        break;
    }
    case Inside::kEncoded: {
        const size_t end = std::min({text.find(';'), text.find(kEsc), n});
        if (!body(0, end, Inside::kEncoded, true))
            return i;
        i = end;
        break;
    }
    case Inside::kComment: {
        const size_t end = text.find('"');
        if (end == std::string_view::npos) {
            if (last)
                state.inside = Inside::kNothing;
            return n;
        }
        state.inside = Inside::kNothing;
        i = end + 1;
        break;
    }
    case Inside::kDeviceControl: {
        while (i < n && ((text[i] >= '0' && text[i] <= '9') || text[i] == ';' || text[i] == ','))
            ++i;
        if (i >= n && !last)
            return n;
        if (i < n && text[i] == ':')
            ++i;
        state.inside = Inside::kNothing;
        break;
    }
    }
    while (i < n) {
        const char c = text[i];
        if (IsSeparator(c) || IsBlank(c) || c == '\0') {
            ++i;
            continue;
        }
        if (c == kEsc) {
            const size_t end = SkipDeviceControl(text, i);
            if (end >= n && !last) {
                if (n - i < kLong)
                    return i;
                state.inside = Inside::kDeviceControl;
                return n;
            }
            i = end;
            continue;
        }
        if (!IsLetter(c) || i + 1 >= n || !IsLetter(text[i + 1])) {
            // Numbers running on from the line before, or stray text.
            const size_t end = paramsEnd(i + 1);
            if (!body(i, end, Inside::kParameters, false))
                return i;
            i = end;
            continue;
        }
        const char m[2] = {Upper(c), Upper(text[i + 1])};
        const std::string_view mnemonic(m, 2);
        if (mnemonic == "LB" || mnemonic == "BL" || mnemonic == "WD") {
            // Text up to its terminator; without one, up to the next ";". What is sure within
            // a part decides, so a file read in pieces ends it where the whole text does: a
            // terminator more than a part on does not count when a ";" comes first.
            size_t end = labelEnd(i + 2);
            if (end != std::string_view::npos && end - i >= kLong)
                end = std::min(end, text.find(';', i + 2));
            if (end == std::string_view::npos) {
                if (!last && n - i < kLong)
                    return i;
                end = std::min(text.find(';', i + 2), n);
            }
            if (!body(i, end, Inside::kText, false))
                return i;
            i = end + 1;
            continue;
        }
        if (mnemonic == "DT" || mnemonic == "SM") {
            if (i + 2 >= n && !last)
                return i;
            // One character of parameter, whatever it is; ";" or none means the default.
            const bool given = i + 2 < n && text[i + 2] != ';' && !IsSeparator(text[i + 2]);
            if (mnemonic == "DT")
                state.terminator = given ? text[i + 2] : kETX;
            const size_t end = given ? i + 3 : i + 2;
            visit(text.substr(i, end - i), false, false);
            i = end;
            continue;
        }
        if (mnemonic == "PE") {
            // Encoded data takes letters and line ends as digits.
            const size_t end = std::min({text.find(';', i + 2), text.find(kEsc, i + 2), n});
            if (!body(i, end, Inside::kEncoded, false))
                return i;
            i = end;
            continue;
        }
        if (mnemonic == "CO") {
            // A comment in quotes.
            size_t j = i + 2;
            while (j < n && IsBlank(text[j]))
                ++j;
            const bool quoted = j < n && text[j] == '"';
            if (quoted)
                j = std::min(text.find('"', j + 1), n);
            if (j >= n && !last) {
                if (!quoted || n - i < kLong)
                    return i;
                state.inside = Inside::kComment;
                return n;
            }
            i = std::min(j + 1, n);
            continue;
        }
        const size_t end = paramsEnd(i + 2);
        if (!body(i, end, Inside::kParameters, false))
            return i;
        i = end;
    }
    return n;
}

// Decimal numbers of one term: blank, a number, no number, or one out of range.
enum class Term { kBlank, kNumber, kNoNumber, kOutOfRange };

Term ReadTerm(std::string_view term, double& value) {
    term = TrimBlanks(term);
    if (term.empty())
        return Term::kBlank;
    size_t used = 0;
    switch (platform::ParseDecimalPrefix(term, value, used)) {
    case platform::DecimalParse::Ok:
        return Term::kNumber;
    case platform::DecimalParse::OutOfRange:
        value = term.front() == '-' ? -1e300 : 1e300;
        return Term::kOutOfRange;
    case platform::DecimalParse::None:
        break;
    }
    return Term::kNoNumber;
}

void RemoveLineBreaksWhenAsked(std::string& text) {
    if (text.find(';') != std::string::npos && QvGetSetAppParam(L"Remove HPGL CRLF", 0) != 0)
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == kETX; });
}

} // namespace

int CImportHPGL::ConvertPoint(double value, double resolution, int* errors) {
    double r = value * 1000.0 / resolution;
    r += r < 0 ? -0.49 : 0.49;
    if (!std::isfinite(r) || r > double(kMaxCoordinate) || r < -double(kMaxCoordinate)) {
        if (errors)
            ++*errors;
        return r < 0 ? int(-kMaxCoordinate) : int(kMaxCoordinate);
    }
    return int(r);
}

size_t CImportHPGL::FindTerm(std::string_view text, size_t start) {
    size_t at = text.find(',', start);
    if (at == std::string_view::npos)
        at = text.find(' ', start);
    return at == std::string_view::npos ? text.size() : at;
}

bool CImportHPGL::IsContinuation(std::string_view piece) {
    if (piece.empty())
        return false;
    const char c = piece.front();
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ',';
}

int CImportHPGL::SearchHpglCmdDict(std::string_view text) {
    for (const CommandRow& row : kCommands)
        if (text.find(row.mnemonic) != std::string_view::npos)
            return row.code;
    return kNoCommand;
}

int CImportHPGL::CommandCode(std::string_view command) {
    if (command.size() < 2)
        return kNoCommand;
    return TwoLetterCodes()[size_t(uint8_t(command[0])) << 8 | uint8_t(command[1])];
}

void CImportHPGL::BuildHpglArray(std::string& text, std::vector<std::string_view>& commands) {
    commands.clear();
    RemoveLineBreaksWhenAsked(text);
    SplitState state;
    Split(
        text, [&](std::string_view command, bool, bool) { commands.push_back(command); }, state);
}

size_t CImportHPGL::GetHPGLcommands(CHpglPlotter& plotter, std::string_view text, SplitState& state,
                                    bool last) {
    return Split(
        text,
        [&](std::string_view piece, bool continued, bool more) {
            if (!plotter.OutOfMemory())
                plotter.Run(piece, continued ? kNoCommand : CommandCode(piece), continued, more);
        },
        state, last);
}

bool CImportHPGL::ReadsAsHpgl(std::string_view head) {
    bool commands = false, foreign = false;
    SplitState state;
    Split(
        head,
        [&](std::string_view piece, bool, bool) {
            if (CommandCode(piece) != kNoCommand)
                commands = true;
            else if (!commands || !IsContinuation(piece))
                foreign = true;
        },
        state, false);
    return commands && !foreign;
}

int CImportHPGL::BuildPointArray(std::string_view params, std::vector<double>& out) {
    int faults = 0;
    size_t start = 0;
    while (start < params.size()) {
        const size_t end = FindTerm(params, start);
        double v = 0;
        switch (ReadTerm(params.substr(start, end - start), v)) {
        case Term::kBlank:
            break;
        case Term::kNumber:
            out.push_back(v);
            break;
        case Term::kOutOfRange:
            out.push_back(v);
            ++faults;
            break;
        case Term::kNoNumber:
            // No number is made up for it: a stray character draws no line to the origin.
            if (params.substr(start, end - start).find_first_not_of(" \t:") !=
                std::string_view::npos)
                ++faults;
            break;
        }
        start = end + 1;
    }
    return faults;
}

int CImportHPGL::AddHPGLPoints(std::vector<CSb>& points, CSplineItem* item) {
    const int count = int(points.size());
    for (CSb& p : points)
        item->Vect(p);
    points.clear();
    return count;
}

namespace {

// What a feed of commands gives back: whether the text was a printer job, and a read error.
struct FeedResult {
    bool printerJob = false;
    bool failed = false;
    CString error;
};

// Draws into the page what feed runs on the plotter it is given.
template <class Feed>
int DrawPlot(CDesignPage* page, const CString& path, UINT kind, CArticleList* list, int* errors,
             SImportResult* result, Feed&& feed) {
    SImportResult unused;
    SImportResult& out = FnResultOr(result, unused);
    (void)kRegisteredAtLoad;
    if (errors)
        *errors = 0;
    if (!page)
        return 0;
    CImportWaitCursor wait;
    CImportGroup group(page, kind);
    FnShowImportingStatus(path);
    // What the display drew before (the window, the status text) may have left the vector
    // unit slow for the plot's arithmetic.
    platform::ClearUpperVectorState();
    double resolution = QvGetSetAppParam(L"Hpgl Import Res", CImportHPGL::kDefaultResolution);
    if (!(resolution > 0))
        resolution = CImportHPGL::kDefaultResolution;
    CImportGroup::EnsureStyles(page, CImportGroup::kMinStyles);
    CHpglPlotter plotter(group, resolution);
    const FeedResult fed = feed(plotter);
    plotter.Finish();
    if (plotter.OutOfMemory() || fed.failed) {
        // Half a drawing is no import: what was made goes again, and no undo step is left.
        plotter.DiscardMade();
        group.End(list);
        FnShowIdleStatus();
        if (fed.failed)
            FnTellImport(result, fed.error, MB_OK | MB_ICONEXCLAMATION);
        else
            out.reason = kImportNeedsMemory;
        return 0;
    }
    page->UpdateAllViews(nullptr);
    page->RecalcExtents(0);
    FnShowIdleStatus();
    // A file that drew nothing is no design: the caller then says so, and why.
    const int added = group.Added() > 0 ? 1 : 0;
    const CString notes = plotter.Notes();
    if (!added) {
        CString reason = fed.printerJob
                             ? L"The printer job holds no HP-GL/2 drawing that can be imported."
                             : L"The file holds no HP-GL strokes that can be imported.";
        if (!notes.IsEmpty())
            reason += L"\n" + notes;
        out.reason = reason;
    }
    // The import road says that the file had errors, before anything else it says.
    if (errors)
        *errors = plotter.Errors();
    if (plotter.Errors() > 0)
        out.Errors(CImportHPGL::IDS_HPGL_ERROR,
                   L"Commands left out or read in part: " + plotter.FaultedCommands() + L".");
    // What the file holds and the design does not: the import road tells it, so nobody cuts
    // half a drawing unawares.
    if (added && !notes.IsEmpty())
        out.leftOut = notes;
    group.End(list);
    FnShowIdleStatus();
    return added;
}

// Reads up to chunk more bytes onto the end of text; false at the file's end.
bool ReadMore(CFile* file, std::string& text, size_t chunk) {
    const size_t old = text.size();
    text.resize(old + chunk);
    const UINT got = file->Read(text.data() + old, UINT(chunk));
    text.resize(old + got);
    return got > 0;
}

} // namespace

int CImportHPGL::ImportHPGLDesign(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                                  CArticleList* list, SImportResult* result) {
    return ImportHPGLStream(view, page, file, kind, list, kReadChunk, nullptr, result);
}

int CImportHPGL::ImportHPGLStream(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                                  CArticleList* list, size_t chunk, int* errors,
                                  SImportResult* result) {
    SImportResult unused;
    SImportResult& out = FnResultOr(result, unused);
    const CString path = file ? file->GetFilePath() : CString();
    ULONGLONG length = 0;
    try {
        length = file ? file->GetLength() : 0;
    } catch (const CException&) {
        // The read below says what is wrong with the file.
    }
    // A printer job is unwrapped, and line ends taken out when asked, on the whole text: such a
    // file is held whole while it is drawn, and one larger than the system can still give is
    // refused before a byte of it is read. Any other is read and drawn a piece at a time.
    std::string text;
    bool whole = !file || chunk == 0 || length > CImportGroup::kMaxFileBytes ||
                 QvGetSetAppParam(L"Remove HPGL CRLF", 0) != 0;
    if (!whole) {
        try {
            ReadMore(file, text, chunk);
            whole = FnStartsPcl(text);
        } catch (const CException&) {
            whole = true;
        }
        if (whole) {
            text.clear();
            try {
                file->SeekToBegin();
            } catch (const CException&) {
                // The read below says what is wrong with the file.
            }
        }
    }
    if (whole) {
        if (length > FnImportMemoryRoom()) {
            if (file)
                file->Abort();
            out.reason = kImportNeedsMemory;
            return 0;
        }
        CString error;
        const bool read = FnReadImportFile(file, text, error);
        if (file)
            file->Abort();
        if (!read) {
            FnTellImport(result, error, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        return ImportHPGLText(view, page, text, path, kind, list, errors, result);
    }
    const int added = DrawPlot(page, path, kind, list, errors, result, [&](CHpglPlotter& plotter) {
        FeedResult fed;
        SplitState state;
        uint64_t total = text.size();
        try {
            for (bool more = true; more;) {
                const size_t used = GetHPGLcommands(plotter, text, state, false);
                // What is left is the start of a command that runs on into the next piece.
                text.erase(0, used);
                const size_t before = text.size();
                more = ReadMore(file, text, chunk);
                total += text.size() - before;
                if (total > CImportGroup::kMaxFileBytes) {
                    // The length it told was not all there is: the limit holds all the same.
                    fed.failed = true;
                    fed.error = L"The file is too large to import (over 1 GiB).";
                    return fed;
                }
            }
        } catch (const CException& e) {
            fed.failed = true;
            fed.error = e.GetMessageText();
            return fed;
        }
        GetHPGLcommands(plotter, text, state, true);
        return fed;
    });
    file->Abort();
    return added;
}

int CImportHPGL::ImportHPGLText(CDesignView*, CDesignPage* page, std::string& text,
                                const CString& path, UINT kind, CArticleList* list, int* errors,
                                SImportResult* result) {
    return DrawPlot(page, path, kind, list, errors, result, [&](CHpglPlotter& plotter) {
        FeedResult fed;
        fed.printerJob = FnStripPclWrapper(text);
        RemoveLineBreaksWhenAsked(text);
        SplitState state;
        GetHPGLcommands(plotter, text, state, true);
        // As big as the points it made: its room goes before the undo records are
        // written.
        std::string().swap(text);
        return fed;
    });
}
