#include "maltrec/import/eps_interpreter.h"

#include "maltrec/import/eps_line_tokens.h"

#include "design/design_page.h"
#include "design/imp_palette_undo.h"
#include "pivora/scope_guard.h"
#include "spline/spline_item.h"

#include "platform/core/file.h"
#include "platform/core/read_whole_file.h"

#include <algorithm>
#include <cstdint>
#include <memory>

using eps_tokens::ForEachLineToken;
using eps_tokens::IsSpace;
using eps_tokens::LineEndFrom;
using eps_tokens::NumberRule;

namespace {

// The stop reason of a run the person cancelled.
const wchar_t* const kCancelled = L"Cancelled.";

bool IsOverSizeLimit(const CString& path) {
    CFile file;
    return file.Open(path, CFile::modeRead | CFile::shareDenyNone) &&
           file.GetLength() > CEPSInterpreter::kMaxFileSize;
}

bool Has(std::string_view line, std::string_view what) {
    return line.find(what) != std::string_view::npos;
}
// A comment line: "%" without "%%" (a lone "%" before a setup marker does not count).
bool IsPlainComment(std::string_view line) {
    return Has(line, "%") && !Has(line, "%%");
}

} // namespace

CEPSInterpreter::CEPSInterpreter(CDesignView* view, CDesignPage* page, const CString& path, int,
                                 CArticleList*)
    : m_pView(view), m_pPage(page), m_strPath(path) {}

CEPSInterpreter::~CEPSInterpreter() = default;

void CEPSInterpreter::SetTimeLimit(double seconds, std::function<double()> clock) {
    m_timeLimit = seconds;
    m_clock = std::move(clock);
}

int CEPSInterpreter::ReadFile() {
    if (!m_pPage || m_strPath.IsEmpty())
        return 0;
    std::vector<BYTE> bytes;
    // The file is held whole while it is read, so one larger than the system can still give is
    // refused before a byte of it is read. (Its size tells nothing surer: a large file may be
    // mostly comments or an image and make few paths.)
    const ULONGLONG room = FnImportMemoryRoom();
    switch (platform::ReadWholeFile(m_strPath.GetString(), std::min(kMaxFileSize, room), bytes)) {
    case platform::ReadWholeFileResult::Ok:
        if (!ReadBytes(std::move(bytes)))
            return 0;
        m_bFileFromPath = true;
        return 1;
    case platform::ReadWholeFileResult::TooLarge:
        m_strStopReason = room < kMaxFileSize && !IsOverSizeLimit(m_strPath)
                              ? kImportNeedsMemory
                              : L"The file is too large to import.";
        return 0;
    default:
        m_strStopReason = L"The file cannot be opened.";
        return 0;
    }
}

int CEPSInterpreter::ReadBytes(std::vector<BYTE> bytes) {
    if (!m_pPage)
        return 0;
    m_File = std::move(bytes);
    m_bFileFromPath = false;
    m_nPos = 0;
    return 1;
}

bool CEPSInterpreter::NextLine(std::string_view& line) {
    const size_t n = m_File.size();
    while (m_nPos < n && IsSpace(m_File[m_nPos]))
        ++m_nPos;
    if (m_nPos >= n)
        return false;
    const size_t start = m_nPos;
    m_nPos = LineEndFrom(m_File.data(), m_nPos, n);
    line = std::string_view(reinterpret_cast<const char*>(m_File.data()) + start, m_nPos - start);
    if (m_nPos < n)
        ++m_nPos; // the end byte is consumed
    return true;
}

bool CEPSInterpreter::Poll(unsigned weight) {
    if (m_bStopped)
        return true;
    auto cancel = [this] {
        m_strStopReason = kCancelled;
        m_bStopped = true;
        return true;
    };
    // The helpers fitting paths are held while the program is let in where it may read the
    // paths: the check, or a paint of the page.
    const bool fitting = m_FitAhead.Running();
    if (m_cancel) {
        CEpsFitHold held(m_FitAhead, fitting);
        if (m_cancel())
            return cancel();
    }
    // The clock and the memory are asked every 1024 lines or tokens.
    const unsigned before = m_nPollCount;
    m_nPollCount += weight;
    if ((before >> 10) != (m_nPollCount >> 10)) {
        if (m_clock && m_clock() - m_startTime > m_timeLimit) {
            m_strStopReason = L"The import took too long and was stopped.";
            m_bStopped = true;
            return true;
        }
        if (!m_MemoryWatch.Enough()) {
            m_strStopReason = kImportNeedsMemory;
            m_bStopped = m_bOutOfMemory = true;
            return true;
        }
    }
    // Moving the bar lets the program paint, which reads only the pages it shows.
    if (m_Progress.Due(m_bExecuting ? m_nToken : m_nPos)) {
        CEpsFitHold held(m_FitAhead,
                         fitting && (m_pView || m_pPage->GetFirstViewPosition() != nullptr));
        if (StepProgress())
            return cancel();
    }
    return false;
}

bool CEPSInterpreter::StepProgress() {
    // Bytes read while reading, tokens run while executing.
    return m_bExecuting ? m_Progress.Step(m_nToken, m_Tokens.size())
                        : m_Progress.Step(m_nPos, m_File.size());
}

std::vector<std::string> CEPSInterpreter::TokenizeLine(std::string_view line) {
    std::vector<std::string> out;
    ForEachLineToken(line, [&](std::string_view t) { out.emplace_back(t); });
    return out;
}

bool CEPSInterpreter::ParseNumber(std::string_view token, float& value, bool& outOfRange) {
    return NumberRule(token, value, outOfRange);
}

void CEPSInterpreter::BuildKeywordMap() {
    m_Vocabulary.Clear();
    for (const Keyword& k : KeywordTable())
        m_Vocabulary.Set(k.text, k.action);
    if (m_nCreator == kCreatorQuickPDF) {
        for (const Keyword& k : PdfKeywordTable())
            m_Vocabulary.Set(k.text, k.action);
    } else {
        for (const Keyword& k : PlainKeywordTable())
            m_Vocabulary.Set(k.text, k.action);
    }
    // Images are no paths, whoever draws them.
    for (const char* image : {"image", "imagemask", "colorimage"})
        m_Vocabulary.Set(image, kForeignImage);
    m_Builtin = m_Vocabulary;
}

bool CEPSInterpreter::AddLineTokens(std::string_view line) {
    bool literal = false;
    // "/name 72 def" takes its number off the stack: 1 after the name, 2 after the number too.
    int numberDefinition = 0;
    auto emit = [&](std::string_view t) {
        if (t[0] == '/') {
            literal = true;
            numberDefinition = 1;
            return;
        }
        float v = 0.0f;
        bool bad = false;
        if (NumberRule(t, v, bad)) {
            m_Tokens.push_back(bad ? kBadNumber : kNumber);
            if (!bad)
                m_Numbers.push_back(v);
            numberDefinition = numberDefinition == 1 && !bad ? 2 : 0;
            return;
        }
        const bool defined = numberDefinition == 2;
        numberDefinition = 0;
        int16_t code = m_Vocabulary.Find(t);
        if (code == kNoKeyword) {
            if (defined && t == "def" && !m_Tokens.empty() && m_Tokens.back() == kNumber) {
                m_Tokens.pop_back();
                m_Numbers.pop_back();
                return;
            }
            if (m_Procs.empty())
                return;
            code = Resolve(t, 0);
            if (code == kNoKeyword)
                return;
        }
        if (code >= 0 && code < kMacroBase && !m_bPlacementOnly) {
            m_Tokens.push_back(int8_t(code));
            if (IsMaker(int8_t(code)))
                ++m_nMakers;
            return;
        }
        EmitCode(code);
    };
    return ForEachLineToken(line, emit) || literal;
}

int CEPSInterpreter::Sniff() {
    std::string_view line;
    while (NextLine(line)) {
        if (Poll())
            return kRunCancelled;
        if (Has(line, "%!PS-Adobe")) {
            m_nFileType = Has(line, "EPSF") ? kTypeEPS : kTypePostScript;
            return kRunOk;
        }
        if (Has(line, "%PDF")) {
            m_nFileType = kTypePDF;
            m_strStopReason = L"The file is a PDF document, not EPS or PostScript.";
            return kRunPDF;
        }
    }
    m_nFileType = kTypeUnknown;
    m_strStopReason = L"The file does not begin as an EPS or PostScript file does "
                      L"(\"%!PS-Adobe\").";
    return kRunFailed;
}

int CEPSInterpreter::ReadHeader(bool& setupEnded) {
    setupEnded = false;
    std::string_view line;
    for (size_t start = m_nPos; NextLine(line); start = m_nPos) {
        if (Poll())
            return kRunCancelled;
        // Without "%%EndComments" the header ends at the first line that is no comment; that
        // line is the body's.
        if (line.front() != '%') {
            m_nPos = start;
            return kRunOk;
        }
        if (IsPlainComment(line))
            continue;
        if (Has(line, "%%Creator")) {
            if (Has(line, "Adobe Illustrator"))
                m_nCreator = kCreatorIllustrator;
            else if (Has(line, "Corel"))
                m_nCreator = kCreatorCorel;
            else if (Has(line, "Quick PDF Library"))
                m_nCreator = kCreatorQuickPDF;
            else if (Has(line, "Serif Affinity"))
                m_nCreator = kCreatorSerif;
            else
                m_nCreator = kCreatorOther;
        } else if (Has(line, "%%EndComments")) {
            return kRunOk;
        } else if (Has(line, "%%EndSetup")) {
            setupEnded = true;
            return kRunOk;
        }
    }
    m_strStopReason = L"The file ends within its header: it holds no drawing.";
    return kRunFailed;
}

int CEPSInterpreter::SkipSetup(bool setupEnded) {
    std::string_view line;
    m_bNoSetup = false;
    if (m_nCreator == kCreatorQuickPDF) {
        while (NextLine(line)) {
            if (Poll())
                return kRunCancelled;
            if (Has(line, "%%DebenuPDFLibrary-End"))
                break;
        }
    } else if (!setupEnded && m_nCreator != kCreatorSerif) {
        // Only a file that has a setup has one skipped: without one, the drawing starts
        // where the header ends. No line holding the mark is a plain comment.
        const std::string_view rest(reinterpret_cast<const char*>(m_File.data()) + m_nPos,
                                    m_File.size() - m_nPos);
        if (rest.find("%%EndSetup") == std::string_view::npos) {
            m_bNoSetup = true;
            return kRunOk;
        }
        // The prolog and setup are not run, but the file's own procedures are learnt, and
        // other writers' are read for how they place the drawing.
        m_bLearnOnly = true;
        m_bPlacementOnly = true;
        while (NextLine(line)) {
            if (Poll())
                return kRunCancelled;
            if (Has(line, "%%EndSetup"))
                break;
            const bool inProcedure = m_Def.depth > 0;
            ScanDefinitions(line);
            if (m_nCreator == kCreatorOther && !inProcedure)
                AddLineTokens(line);
        }
        if (m_nCreator == kCreatorOther)
            EmitKind(kClearOperands);
        m_bLearnOnly = false;
        m_bPlacementOnly = false;
        m_Def = DefinitionScan();
    }
    return kRunOk;
}

int CEPSInterpreter::ReadBody() {
    m_bPlacementOnly = false;
    bool pageSetup = false;
    // The writers whose setup is not read define nothing the body needs.
    const bool definitions = m_nCreator != kCreatorQuickPDF && m_nCreator != kCreatorSerif;
    // Without a setup: inside the prolog and resources, which only define.
    bool defining = false;
    // Other writers' prologs are read for how they place the drawing.
    const bool placing = m_nCreator == kCreatorOther;
    bool inPlacementSection = false;
    std::string_view line;
    while (NextLine(line)) {
        if (Poll())
            return kRunCancelled;
        if (m_nData == kInData) {
            // Data lines are not read, nor marks within them; what follows the data's end on
            // its line is.
            const size_t end = line.find(m_dataEnd);
            if (end == std::string_view::npos)
                continue;
            m_nData = kNoData;
            line.remove_prefix(end + m_dataEnd.size());
            if (line.empty())
                continue;
        }
        // Every marker holds "%": most body lines have none and skip the searches.
        if (line.find('%') != std::string_view::npos) {
            if (Has(line, "%%PageTrailer") || Has(line, "%%Trailer") || Has(line, "%%EOF"))
                break;
            if (Has(line, "%%BeginPageSetup"))
                pageSetup = true;
            else if (Has(line, "%%EndPageSetup"))
                pageSetup = false;
            if (m_bNoSetup) {
                if (Has(line, "%%BeginProlog") || Has(line, "%%BeginProcSet") ||
                    Has(line, "%%BeginResource"))
                    defining = true;
                else if (Has(line, "%%EndProlog") || Has(line, "%%EndProcSet") ||
                         Has(line, "%%EndResource"))
                    defining = false;
            }
        }
        if (m_nData == kNoData)
            NoteInlineData(line);
        // What the page setup draws is not kept, only how it places the drawing.
        m_bPlacementOnly = pageSetup;
        const bool placementSection = pageSetup || (defining && placing);
        if (inPlacementSection && !placementSection)
            EmitKind(kClearOperands);
        inPlacementSection = placementSection;
        const bool carried = m_Def.depth > 0 || m_Def.stringDepth > 0 || !m_Def.candidate.empty();
        if (!definitions) {
            AddLineTokens(line);
        } else if (!defining && !carried && !m_bPlacementOnly) {
            // Most lines define nothing: they are cut at once, and cut again after their
            // definitions are read only when they may hold one.
            const size_t tokens = m_Tokens.size(), numbers = m_Numbers.size();
            const size_t makers = m_nMakers;
            if (AddLineTokens(line)) {
                m_Tokens.resize(tokens);
                m_Numbers.resize(numbers);
                m_nMakers = makers;
                ScanDefinitions(line);
                AddLineTokens(line);
            }
        } else {
            // The inside of a procedure is not run, nor is anything while the file defines.
            const bool inProcedure = m_Def.depth > 0;
            ScanDefinitions(line);
            if (defining && placing && !inProcedure) {
                m_bPlacementOnly = true;
                AddLineTokens(line);
            } else if (!defining && !inProcedure) {
                AddLineTokens(line);
            }
        }
        if (m_nData == kDataAhead && DataStartsAfter(line))
            m_nData = kInData;
    }
    return kRunOk;
}

int CEPSInterpreter::Run() {
    const int prepared = Prepare();
    const int r = prepared == kRunOk ? Execute() : prepared;
    // A run a backstop stopped keeps what it made: the partial import says why the rest is
    // missing, so nobody cuts half a design unaware. The person's own cancel needs no word.
    if (r != kRunOk && m_nMadePaths > 0 && !m_bOutOfMemory && m_strStopReason != kCancelled &&
        !m_strStopReason.IsEmpty()) {
        if (!m_strLeftOut.IsEmpty())
            m_strLeftOut += L"\n";
        m_strLeftOut += m_strStopReason;
    }
    return r;
}

int CEPSInterpreter::Prepare() {
    if (!m_pPage)
        return kRunFailed;
    if (m_bFileFromPath && m_File.empty() && !ReadFile())
        return kRunFailed;
    if (m_clock)
        m_startTime = m_clock();
    m_nPos = 0;
    m_Tokens.clear();
    m_Numbers.clear();
    m_nMakers = 0;
    m_Def = DefinitionScan();
    m_Procs.clear();
    m_Dynamic.clear();
    m_Resolving.clear();
    m_Resolved.clear();
    m_Macros.clear();
    m_nResolveWords = 0;
    m_bPlacementOnly = false;
    m_bForeignDrawing = m_bForeignPathPending = m_bImage = false;
    m_bEncodedData = false;
    m_nData = kNoData;
    m_bNoSetup = m_bLearnOnly = false;
    m_strLeftOut.Empty();
    // Tokens with their separators average four bytes or more in the files met in practice:
    // room for them without copies on growth (pages never written cost nothing), up to a
    // bound that keeps a huge file from asking for a huge block at once.
    m_Tokens.reserve(std::min(m_File.size() / 4, kReservedTokens));
    m_Numbers.reserve(std::min(m_File.size() / 4, kReservedTokens));
    m_bExecuting = false;
    m_Progress.Open(kReadingFile);
    const int r = ReadPhases();
    m_Progress.Close();
    return r;
}

int CEPSInterpreter::ReadPhases() {
    int r = Sniff();
    if (r != kRunOk)
        return r;
    bool setupEnded = false;
    r = ReadHeader(setupEnded);
    if (r != kRunOk)
        return r;
    // The creator is known here, so the body is classified against the final keyword map as it
    // is cut: a token is kept as an action or a number, never as a copy of its text. The file's
    // own definitions are read against it too.
    BuildKeywordMap();
    r = SkipSetup(setupEnded);
    if (r != kRunOk)
        return r;
    return ReadBody();
}

int CEPSInterpreter::Execute() {
    if (!m_pPage)
        return kRunFailed;
    auto stylesBefore = std::make_unique<CImpPaletteUndo>();
    stylesBefore->SetVectorStylePB(CImpPaletteUndo::CopyPageStyles(m_pPage));
    const CWindow extentsBefore = m_pPage->Extents();
    std::vector<CArticle*> before;
    for (CTree* t = m_pPage->RootArticle()->GetFirstChild(); t; t = t->GetRsibling())
        before.push_back(static_cast<CArticle*>(t));
    // Everything run is in the tokens now: the file's room goes before the paths are made.
    if (m_bFileFromPath)
        std::vector<BYTE>().swap(m_File);
    m_bExecuting = true;
    m_nToken = 0;
    m_Progress.Open(kCreatingVectorData);
    int r = kRunOk;
    {
        CScopeGuard fitOnThrow([this] { FitMadeAfterThrow(); });
        r = MainLoop();
        // What the helpers have not fitted yet is fitted now, unless the run stops for
        // memory: then it is all taken out again.
        if (m_bOutOfMemory)
            m_FitAhead.Abandon();
        else
            m_FitAhead.Finish();
        fitOnThrow.Dismiss();
    }
    m_Progress.Close();
    // The tokens are spent: their room goes before the fits and the undo records.
    std::vector<int8_t>().swap(m_Tokens);
    std::vector<float>().swap(m_Numbers);
    // The fits take their room after the run's watch: asked once for all of them (those the
    // helpers made took theirs under it).
    for (const MadeBox& m : m_MadeBoxes) {
        if (m.fitted)
            m_nFitBytes -= m.fitBytes;
    }
    if (!m_bOutOfMemory && !FnImportMemoryAllows(m_nFitBytes)) {
        m_strStopReason = kImportNeedsMemory;
        m_bStopped = m_bOutOfMemory = true;
        r = kRunCancelled;
    }
    if (m_bOutOfMemory) {
        // Taken out unfitted.
        DiscardMade(before);
        return r;
    }
    FitMade();
    ShiftAndWriteUndo(stylesBefore.release(), extentsBefore, before);
    return r;
}

const wchar_t* CEPSInterpreter::ShortOfOperands() const {
    return m_bForeignMet ? kDrawsThroughOwn : L"An operator is short of operands.";
}

int CEPSInterpreter::MainLoop() {
    m_Operands.Clear();
    m_MadeBoxes.clear();
    // Room for an article a token that paints or groups, the most files make: the row is not
    // copied as it grows, nor has it twice the room it needs at its peak. A bound keeps a
    // hostile file from asking for a huge block at once; past it the row grows as it goes.
    m_MadeBoxes.reserve(std::min(m_nMakers, kReservedArticles));
    m_nMadePaths = 0;
    m_nFitBytes = 0;
    DropPath();
    m_pParent = m_pPage->RootArticle();
    m_Appender.Clear();
    m_nGroupDepth = 0;
    m_nSwallowedGroups = 0;
    m_Gs.curX = m_Gs.curY = 0.0;
    m_Gs.hasCurrent = false;
    m_Gs.pathSaves = 0;
    m_bForeignMet = false;
    m_Gs.saves.clear();
    m_Gs.createdColours.clear();
    m_Gs.strokeColour = m_Gs.fillColour = kBlack;
    // The indices met belong to this run's table.
    m_ColourTable.Reset(kBlack, kRed);

    if (m_nMakers >= kFitAheadMakers) {
        m_FitAhead.Start([this, made = m_MadeBoxes.data()](size_t i) {
            if (!made[i].item)
                return;
            try {
                FitPath(made[i]);
                made[i].fitted = true;
            } catch (...) {
                // Left to the fits at the end, which say what went wrong.
            }
        });
    }
    const float* number = m_Numbers.data();
    // Polled every kPollTokens tokens and where the progress bar moves.
    size_t nextPoll = 0, lastPoll = 0;
    for (const int8_t kind : m_Tokens) {
        if (++m_nToken >= nextPoll) {
            if (Poll(unsigned(m_nToken - lastPoll)))
                return kRunCancelled;
            lastPoll = m_nToken;
            nextPoll = size_t(std::min<ULONGLONG>(m_nToken + kPollTokens, m_Progress.NextAt()));
        }
        if (kind == kNumber) {
            PushOperand(*number++);
            continue;
        }
        if (kind < 0) {
            switch (kind) {
            case kBadNumber:
                m_strStopReason = L"A number is out of range.";
                return kRunFailed;
            case kForeignPlacement:
                m_strStopReason = L"The file places its drawing through procedures of its own, "
                                  L"which cannot be imported.";
                return kRunFailed;
            case kForeignDrawing:
                m_bForeignDrawing = true;
                break;
            case kForeignPath:
                m_bForeignPathPending = true;
                break;
            case kForeignImage:
                m_bImage = true;
                break;
            }
            m_bForeignMet = true;
            continue;
        }
        const Action a = Action(kind);
        if (m_bForeignPathPending) {
            // A path of the file's own procedures is drawn when painted, not when dropped.
            const bool paints =
                (a >= kMarkStroked && a <= kFillStrokeCloseEnd) || a == kStroke || a == kFill;
            if (paints)
                m_bForeignDrawing = true;
            if (a == kEndPath || a == kClip || paints)
                m_bForeignPathPending = false;
        }
        const int n = OperandCount(a);
        if (m_Operands.Size() < size_t(n)) {
            m_strStopReason = ShortOfOperands();
            return kRunFailed;
        }
        for (int i = n - 1; i >= 0; --i) {
            m_Args[i] = m_Operands.Pop();
        }
        if (!RunAction(a))
            return m_bStopped ? kRunCancelled : kRunFailed;
    }
    EndPath();
    if (m_bFault)
        return kRunFailed;
    WriteStyleTable();
    if (m_nMadePaths == 0) {
        if (m_bEncodedData)
            m_strStopReason = L"The drawing is stored compressed, which cannot be imported.";
        else if (m_bForeignDrawing)
            m_strStopReason = kDrawsThroughOwn;
        else if (m_bImage)
            m_strStopReason = L"The file holds an image, which cannot be imported: only paths "
                              L"can.";
        else
            m_strStopReason = L"The file holds no paths that can be imported.";
        return kRunOk;
    }
    auto leftOut = [this](const wchar_t* what) {
        if (!m_strLeftOut.IsEmpty())
            m_strLeftOut += L"\n";
        m_strLeftOut += what;
    };
    if (m_bEncodedData)
        leftOut(L"Part of the drawing is stored compressed and was left out.");
    if (m_bForeignDrawing)
        leftOut(L"Part of the drawing is made by procedures of the file's own and was left out.");
    if (m_bImage)
        leftOut(L"An image was left out: only paths are imported.");
    return kRunOk;
}
