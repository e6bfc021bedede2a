/*
 * Turns the text of a cutter job, in one of two dialects, into pen articles of an import group.
 * ReadSpool and ReadOquen cut the text into lines with NextLine, hand each line to SpoolLine or
 * OquenLine, and stop early when the progress dialog is cancelled. Points go into the open spline
 * item m_pItem. StartPen closes that item and opens a new article, and every new article is
 * remembered so RemoveEmptyArticles can delete the empty ones at the end. m_current keeps the last
 * point from one line to the next. m_pos is shared, because SpoolLine also moves it when a SET
 * command was split across lines.
 */
#include "maltrec/import/cutter_job_reader.h"

#include "design/design_page.h"
#include "felgrin/dmpl_cutter.h"
#include "pivora/app_params.h"
#include "pivora/percentage_dlg.h"
#include "spline/spline_item.h"
#include "vector/vector_article.h"

#include "platform/framework/wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Point modes passed to CSb: an arc's end point gets kCorner and its middle point gets kSmooth.
constexpr DWORD kCorner = 0x200;
constexpr DWORD kSmooth = 0;
constexpr char kESC = 0x1B;
constexpr double kDegToRad = 0.017453292;
// Bound on every parsed integer and coordinate; sums and scales of a few such values still fit in
// int64, and the bounded value fits in int.
constexpr int64_t kMaxCoordinate = 1000000000;
// The words of the cutter's dialect this reader knows (felgrin/dmpl_cutter.h); a SET command may
// also come after ESC or an "L".
constexpr char kPenUp = DMPL_PEN_UP[0];
constexpr char kPenDown = DMPL_PEN_DOWN[0];
// Holding the tail lets SpoolLine match the SET letters after whichever first character it met.
constexpr std::string_view kSetTail = std::string_view(DMPL_SET).substr(1);
// The progress dialog moves once per this share of the file.
constexpr size_t kProgressSteps = 200;

// Bounding first means the narrowing to int can never overflow.
int Clamp(int64_t v) {
    return int(std::clamp<int64_t>(v, -kMaxCoordinate, kMaxCoordinate));
}

// Clamping first keeps the product with 1000 at most 1e12, well inside int64; the division
// truncates toward zero.
int64_t ToData(int64_t v) {
    return std::clamp<int64_t>(v, -kMaxCoordinate, kMaxCoordinate) * 1000 /
           CCutterJobReader::kUnitsPerMm;
}

// Only ASCII white space is tested, whatever the locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The integer at i (0 when there is none), i moved past it; clamped so that sums and scales
// of a few of them cannot overflow.
int64_t Integer(std::string_view s, size_t& i) {
    int64_t v = 0;
    bool overflow = false;
    // The overflow flag is not needed, because a saturated value is clamped like any other.
    if (!FnParseSaturating(s, i, v, overflow))
        return 0;
    return std::clamp<int64_t>(v, -kMaxCoordinate, kMaxCoordinate);
}

// The text from i up to the first of the stops (or the end); i moves to that stop.
std::string_view Token(std::string_view s, size_t& i, std::string_view stops) {
    // The stop character is not consumed, so the caller must step over it; the result is empty
    // when i already sits on a stop.
    const size_t start = i;
    while (i < s.size() && stops.find(s[i]) == std::string_view::npos)
        ++i;
    return s.substr(start, i - start);
}

// strtod needs a terminated string, hence the copy. Text with no number gives 0, and an infinite
// or NaN result is also turned into 0.
double Real(std::string_view token) {
    std::string t(Trim(token));
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    return std::isfinite(v) ? v : 0.0;
}

// Each byte goes through uint8_t so a negative char is still a valid argument to toupper.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(uint8_t(a[i])) != std::toupper(uint8_t(b[i])))
            return false;
    return true;
}

} // namespace

struct CCutterJobReader::Spool {
    bool relative = false;
    bool down = false;
    int pen = 1;
    int previousPen = -1;
    int64_t iValue = 0;
    bool xFlag = false, yFlag = false, bothAxes = false, singleAxis = false;
    bool afterB = false;
    bool arcNext = false;
    bool feedOffsets = false;
    int64_t xOffset = 0, yOffset = 0;
    int conveyor = 1;
    int rotaryScale = kDefaultRotaryScale;

    int Shifted(int p) const { return CImportGroup::ClampPen(int64_t(p) + (iValue ? 4 : 0)); }
};

CCutterJobReader::CCutterJobReader(CDesignView* view, CImportGroup& group, std::string_view text,
                                   const CString& path)
    : m_pView(view), m_group(group), m_text(text), m_strPath(path) {}

// The reader owns the progress window and destroys it here.
CCutterJobReader::~CCutterJobReader() {
    if (m_pProgress) {
        m_pProgress->DestroyWindow();
        delete m_pProgress;
    }
}

// Blank line ends are skipped first. The line then runs to the next line end or pen letter; its
// first character is always taken, even when it is a pen letter. So "A10,20" followed by a
// pen-down letter, "30,40" and a pen-up letter splits into three lines, each pen command at the
// start of its own line.
bool CCutterJobReader::NextLine(std::string_view text, size_t& pos, std::string_view& line) {
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
        ++pos;
    if (pos >= text.size())
        return false;
    const size_t start = pos++;
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n' && text[pos] != kPenDown &&
           text[pos] != kPenUp)
        ++pos;
    line = Trim(text.substr(start, pos - start));
    return true;
}

void CCutterJobReader::OpenProgress(const wchar_t* title) {
    m_pProgress = new CPercentageDlg(0, CPercentageDlg::IDD_PERCENTAGE);
    // If the window cannot be created, reading goes on without a dialog.
    if (!m_pProgress->Create(AfxGetMainWnd())) {
        delete m_pProgress;
        m_pProgress = nullptr;
        return;
    }
    m_pProgress->SetReadout(title, 0);
    m_pProgress->SetRange(0, int(std::min<size_t>(m_text.size(), INT32_MAX)));
}

bool CCutterJobReader::Progress() {
    if (!m_pProgress)
        return true;
    // The bar moves only after m_pos has advanced by size/200+1 bytes; for a 10,000-byte file that
    // is every 51 bytes. The cancel check still runs on every call.
    if (m_pos - m_lastProgress >= m_text.size() / kProgressSteps + 1) {
        m_lastProgress = m_pos;
        m_pProgress->SetPos(int(std::min<size_t>(m_pos, INT32_MAX)));
    }
    return !m_pProgress->HasCancelled();
}

// Ending the open item first means at most one item is open at any time.
CSplineItem* CCutterJobReader::StartPen(int pen) {
    EndItem();
    m_pItem = m_group.NewPenArticle(pen, &m_pArticle);
    m_articles.push_back(m_pArticle);
    return m_pItem;
}

void CCutterJobReader::Append(const CLpoint& p, DWORD mode) {
    // Points that arrive with no open item are dropped.
    if (m_pItem)
        m_pItem->Vect(CSb(mode, p));
}

void CCutterJobReader::EndItem() {
    CImportGroup::FinishItem(m_pItem);
    m_pItem = nullptr;
}

// A single point is nothing to cut, so it is removed from the still open item.
void CCutterJobReader::DropLonePoint() {
    if (m_pItem && m_pItem->VectCount() == 1)
        m_pItem->DelVect(0, 1);
}

void CCutterJobReader::RemoveEmptyArticles() {
    // Pen changes and lone points leave articles with nothing to cut: no one wants them.
    for (CVectorArticle* a : m_articles) {
        auto* item = DynamicDowncast<CSplineItem>(a->GetItem());
        if (item && item->VectCount() == 0) {
            // Articles whose item is not a spline item are kept and counted.
            m_group.DeleteArticle(a);
        } else {
            ++m_nKept;
        }
    }
    // Clearing the list stops a second call from deleting or counting an article twice.
    m_articles.clear();
    m_pArticle = nullptr;
}

// Spool ------------------------------------------------------------------------------------------

void CCutterJobReader::ReadSpool(bool progress) {
    if (progress)
        OpenProgress(L"Read Cutter SPL File");
    FnShowImportingStatus(m_strPath);
    Spool s;
    // The conveyor setting and the rotary scale are only used by F commands.
    s.conveyor = QvGetSetAppParam(L"ImportSPL Conveyor", 1);
    s.rotaryScale = QvGetSetAppParam(L"LMS Rotary Scale", kDefaultRotaryScale);
    std::string_view line;
    while (NextLine(m_text, m_pos, line)) {
        if (!line.starts_with("Abort"))
            SpoolLine(line, s);
        if (!Progress())
            break;
    }
    // DropLonePoint must run before EndItem, because it only looks at the item that is still open.
    DropLonePoint();
    EndItem();
    RemoveEmptyArticles();
    FnShowIdleStatus();
}

// The line is walked one character at a time. Every case moves i forward or returns, and the
// default goes to SpoolPair, which always advances.
void CCutterJobReader::SpoolLine(std::string_view line, Spool& s) {
    size_t i = 0;
    auto skipComma = [&] {
        if (i < line.size() && line[i] == ',')
            ++i;
    };
    auto skipTo = [&](std::string_view stops) { Token(line, i, stops); };
    while (i < line.size()) {
        const char c = line[i];
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        switch (c) {
        case kESC:
        case 'L':
        case DMPL_SET[0]:
            if (line.substr(i + 1, kSetTail.size()) == kSetTail) {
                // A SET line that does not end in '.' was split at a pen letter by NextLine. The
                // rest of the command is read straight from m_pos up to a comma or line end and
                // then skipped. Any rest other than "UT OFF." puts the current point back at the
                // origin.
                if (line.back() != '.') {
                    // The command was cut before a "D" or "U": its rest follows unsplit.
                    size_t j = m_pos;
                    while (j < m_text.size() && m_text[j] != ',' && m_text[j] != '\r' &&
                           m_text[j] != '\n')
                        ++j;
                    const std::string_view rest = Trim(m_text.substr(m_pos, j - m_pos));
                    m_pos = j;
                    if (!EqualsNoCase(rest, "UT OFF."))
                        m_current = CLpoint(0, 0);
                }
                // Nothing after a SET command on the same line is read.
                return;
            }
            ++i;
            skipTo(",");
            break;
        case ' ':
        case DMPL_SEPARATOR[0]:
        case '.':
        case ':':
        case ';':
        case DMPL_DESELECT[0]:
        case 'Q':
            ++i;
            break;
        case 'A':
            s.relative = false;
            ++i;
            break;
        case 'R':
            s.relative = true;
            ++i;
            break;
        case kPenDown:
            s.down = true;
            ++i;
            skipComma();
            break;
        case kPenUp:
            s.down = false;
            ++i;
            skipComma();
            if (m_pItem && m_pItem->VectCount() == 1) {
                if (s.iValue)
                    m_group.SetPen(m_pArticle, int64_t(s.pen) + 3);
                else
                    m_pItem->DelVect(0, 1);
            } else if (m_pItem && m_pItem->VectCount() > 1) {
                EndItem();
            }
            s.xFlag = s.yFlag = s.singleAxis = false;
            break;
        case 'P':
        case 'p': {
            // "PW" and lower-case "p" carry a pen number; any other "P" command is skipped up to
            // the next comma.
            const bool pw = c == 'P' && next == 'W';
            if (c == 'P' && !pw) {
                ++i;
                skipTo(",");
                s.bothAxes = false;
                break;
            }
            i += pw ? 2 : 1;
            const int64_t n = Integer(line, i);
            // For example, n = 8 gives kPenBase - 2, clamped into range.
            s.pen = CImportGroup::ClampPen(kPenBase - n / 4);
            if (m_pArticle) {
                auto* item = DynamicDowncast<CSplineItem>(m_pArticle->GetItem());
                // An item that already holds a line moves to a new article starting at m_current,
                // so the earlier line keeps its old pen.
                if (item && item->VectCount() > 1) {
                    StartPen(s.pen);
                    Append(m_current);
                }
                m_group.SetPen(m_pArticle, s.pen);
            }
            if (c == 'P') {
                s.bothAxes = false;
            } else {
                s.bothAxes = true;
                s.singleAxis = false;
            }
            break;
        }
        case 'd':
            s.down = true;
            ++i;
            // A new pen-1 article is started unless the open item is still empty.
            if (!m_pItem || m_pItem->VectCount() > 0)
                StartPen(1);
            Append(m_current);
            break;
        case 'u':
            s.down = true;
            ++i;
            // Right after a B command, only the open article's pen changes to the knife; otherwise
            // a new knife article begins at the current point.
            if (s.afterB && m_pArticle) {
                m_group.SetPen(m_pArticle, kKnifePen);
            } else {
                StartPen(kKnifePen);
                Append(m_current);
            }
            s.afterB = false;
            break;
        case 'B':
            ++i;
            s.xFlag = s.yFlag = false;
            // The letters up to a space set the flags that SpoolPair uses to decide which
            // coordinates a pair holds. bothAxes is never cleared here, so it persists.
            for (; i < line.size() && line[i] != ' '; ++i) {
                if (line[i] == 'X')
                    s.xFlag = true;
                else if (line[i] == 'Y')
                    s.yFlag = true;
                else if (line[i] == 'B')
                    s.bothAxes = true;
            }
            s.singleAxis = !s.bothAxes;
            s.afterB = true;
            break;
        case 'C':
            // "CA" makes the next pair an arc centre; any other 'C' is read as a plain pair.
            if (next == 'A') {
                s.arcNext = true;
                i += 2;
            } else {
                SpoolPair(line, i, s, false);
            }
            break;
        case 'E':
            if (next == 'S') {
                i += line.substr(i + 2, 1) == "B" ? 3 : 2;
                s.singleAxis = s.yFlag = false;
            } else if (line.substr(i).starts_with(DMPL_STEPS_METRIC)) {
                i += std::size(DMPL_STEPS_METRIC) - 1;
            } else if (line.substr(i).starts_with(DMPL_EXTENTS)) {
                i += std::size(DMPL_EXTENTS) - 1;
            } else if (next == 'N') {
                skipTo(",");
            } else if (next == 'P' || next == 'Q') {
                // Once set, the flag sends every later F value in this file to the y offset.
                s.feedOffsets = true;
                i += 2;
                skipTo(",");
            } else {
                ++i;
            }
            break;
        case 'F': {
            i += next == 'R' ? 2 : 1;
            int64_t v = Integer(line, i);
            skipTo(",");
            // For example, with conveyor 1 and v = 500, the value becomes 100 and yOffset drops by
            // 100. In relative mode the current y also moves by the value times rotaryScale/1000.
            if (s.feedOffsets) {
                if (s.conveyor == 1 || s.relative)
                    v /= 5;
                if (v > kFeedLimit || v < -kFeedLimit)
                    v /= 2;
                s.yOffset = std::clamp<int64_t>(s.yOffset - v, -kMaxCoordinate, kMaxCoordinate);
                if (s.relative)
                    m_current.y = Clamp(
                        int64_t(std::clamp(m_current.y + double(ToData(v)) * s.rotaryScale / 1000,
                                           -double(kMaxCoordinate), double(kMaxCoordinate))));
            } else {
                s.xOffset = std::clamp<int64_t>(s.xOffset + v, -kMaxCoordinate, kMaxCoordinate);
            }
            break;
        }
        case 'H':
            i += line.substr(i).starts_with(DMPL_HOME) ? std::size(DMPL_HOME) - 1 : 1;
            break;
        case 'I':
            ++i;
            s.iValue = Integer(line, i);
            break;
        case 'V':
            ++i;
            skipTo(", ");
            break;
        default:
            SpoolPair(line, i, s, s.arcNext);
            s.arcNext = false;
            break;
        }
    }
}

// Reads a coordinate pair, or an arc centre with its sweep, and adds it to the open item or to a
// new one.
void CCutterJobReader::SpoolPair(std::string_view line, size_t& i, Spool& s, bool arc) {
    const size_t start = i;
    bool number = false;
    auto value = [&](bool read) -> int64_t {
        if (!read)
            return 0;
        // 'u' and 'd' also end a number, so a pen letter written right after a value is not
        // swallowed.
        const std::string_view t = Token(line, i, ", ud");
        if (i < line.size() && (line[i] == ',' || line[i] == ' '))
            ++i;
        size_t k = 0;
        int64_t v = 0;
        bool overflow = false;
        if (!FnParseSaturating(t, k, v, overflow))
            return 0;
        number = true;
        return std::clamp<int64_t>(v, -kMaxCoordinate, kMaxCoordinate);
    };
    // When both axes are on and only the Y flag is set, readX is false: only y is read and x stays
    // 0.
    const bool readX = s.xFlag || !((s.bothAxes && s.yFlag) || (s.singleAxis && !s.yFlag));
    const bool readY = s.yFlag || !((s.bothAxes && s.xFlag) || (s.singleAxis && !s.xFlag));
    const int64_t x = value(readX), y = value(readY);
    if (i == start)
        ++i; // nothing read: never stay on one character
    // Text without a number is no point: a command this reader does not know, such as the
    // feed and deselect ("e@") the cutter driver ends every job with, would else cut a line
    // back to the origin.
    if (!number)
        return;
    const int pen = s.Shifted(s.pen);
    if (!m_pItem)
        StartPen(pen);
    else if (s.iValue)
        m_group.SetPen(m_pArticle, pen);
    CLpoint p;
    // A relative value is converted and added to the current point. An absolute value gets its
    // offset before conversion, so x = 100 with xOffset = 50 becomes ToData(150).
    if (s.relative)
        p = CLpoint(Clamp(ToData(x) + m_current.x), Clamp(ToData(y) + m_current.y));
    else
        p = CLpoint(Clamp(ToData(x + s.xOffset)), Clamp(ToData(y + s.yOffset)));

    if (arc) {
        // The pair is the centre; the sweep in degrees follows, turning clockwise.
        const double sweep = Real(Token(line, i, ", udE"));
        if (i < line.size() && (line[i] == ',' || line[i] == ' '))
            ++i;
        // An empty item starts at the current point, so the arc begins where the knife stands.
        if (m_pItem->VectCount() == 0)
            Append(m_current);
        const double dx = double(m_current.x) - p.x, dy = double(m_current.y) - p.y;
        const double radius = std::sqrt(dx * dx + dy * dy);
        const double a0 = std::atan2(dy, dx);
        auto at = [&](double a) {
            return CLpoint(Clamp(int64_t(std::round(p.x + std::cos(a) * radius))),
                           Clamp(int64_t(std::round(p.y + std::sin(a) * radius))));
        };
        // For example, current point (1000,0), centre (0,0) and sweep 90 give a0 = 0. The middle
        // point is at -45°, about (707,-707), and the end is (0,-1000).
        Append(at(a0 - sweep / 2 * kDegToRad), kSmooth);
        m_current = at(a0 - sweep * kDegToRad);
        Append(m_current, kCorner);
    } else if (!s.down) {
        // Moving with the pen up replaces a lone point, or closes a drawn item with a new article;
        // either way p becomes the start of the next line.
        if (m_pItem->VectCount() == 1)
            m_pItem->DelVect(0, 1);
        else if (m_pItem->VectCount() > 1)
            StartPen(pen);
        Append(p);
        m_current = p;
    } else {
        Append(p);
        // A pen change or a preceding B closes the segment at p and opens a new article at the
        // same point, so later segments take the new pen.
        if ((s.previousPen >= 0 && s.pen != s.previousPen) || s.afterB) {
            StartPen(pen);
            Append(p);
        }
        m_current = p;
    }
    s.previousPen = s.pen;
    // The pen chosen by a P command therefore lasts for a single pair; later pairs use pen 1
    // unless another P comes.
    s.pen = 1;
    s.afterB = false;
}

// The maker's cutter files -----------------------------------------------------------------------

bool CCutterJobReader::OquenPoint(std::string_view text, size_t& i, CLpoint& p) const {
    // Two real numbers in millimetres, each ended by a comma, a space or 'P', become data units by
    // multiplying by 1000 (12.5 gives 12500). The result is false when a field is empty, for
    // example at the end of the line.
    double v[2];
    for (double& field : v) {
        const std::string_view t = Token(text, i, ", P");
        if (Trim(t).empty())
            return false;
        field = Real(t);
        if (i < text.size() && (text[i] == ',' || text[i] == ' '))
            ++i;
    }
    auto data = [](double mm) {
        const double d = mm * 1000;
        return int(std::clamp<double>(d, -double(kMaxCoordinate), double(kMaxCoordinate)));
    };
    p = CLpoint(data(v[0]), data(v[1]));
    return true;
}

void CCutterJobReader::OquenLine(std::string_view line) {
    // Lines starting "LE," or "FR(" carry no geometry for this reader.
    if (line.starts_with("LE,") || line.starts_with("FR("))
        return;
    // A "U," move closes the open item and starts a pen-1 article at the point.
    if (const size_t u = line.find("U,"); u != std::string_view::npos) {
        size_t i = u + 2;
        CLpoint p;
        EndItem();
        if (OquenPoint(line, i, p)) {
            StartPen(1);
            Append(p);
            m_current = p;
        }
        return;
    }
    const size_t d = line.find("D,");
    if (d == std::string_view::npos)
        return;
    size_t i = d + 2;
    if (i < line.size() && line[i] == 'P') {
        // Each "P" entry is one two-point line in its pen.
        while (i < line.size() && line[i] == 'P') {
            ++i;
            const int64_t pen = Integer(line, i);
            if (i < line.size() && (line[i] == ',' || line[i] == ' '))
                ++i;
            CLpoint p;
            if (!OquenPoint(line, i, p))
                break;
            if (!m_pItem) {
                // The pen gets one added and is clamped. The line runs from m_current to the point
                // and is closed at once, so the next entry starts from this point.
                StartPen(CImportGroup::ClampPen(pen + 1));
                Append(m_current);
            }
            Append(p);
            EndItem();
            m_current = p;
        }
        return;
    }
    CLpoint p;
    // The remaining points are appended to the open item, or to a new pen-1 article when none is
    // open.
    while (i < line.size() && OquenPoint(line, i, p)) {
        if (!m_pItem)
            StartPen(1);
        Append(p);
        m_current = p;
    }
}

void CCutterJobReader::ReadOquen(bool progress) {
    if (progress)
        OpenProgress(L"Read Cutter Oquen File");
    FnShowImportingStatus(m_strPath);
    std::string_view line;
    // Same loop and cleanup as ReadSpool, with the Oquen line parser.
    while (NextLine(m_text, m_pos, line)) {
        OquenLine(line);
        if (!Progress())
            break;
    }
    DropLonePoint();
    EndItem();
    RemoveEmptyArticles();
    FnShowIdleStatus();
}
