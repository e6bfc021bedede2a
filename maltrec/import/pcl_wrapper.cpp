#include "maltrec/pcl_wrapper.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr char kEsc = 27;
// A parameterised escape: ESC, a parameter character, an optional group character, then
// values each ended by a letter: lower case when another value follows, upper case at the end.
constexpr char kParamLow = '!', kParamHigh = '/';
constexpr char kGroupLow = '`', kGroupHigh = '~';
constexpr char kFinalLow = '@', kFinalHigh = '^';
// "ESC%#B" enters HP-GL/2, "ESC%#A" returns to PCL, "ESC%-12345X" leaves for the job language.
constexpr char kModeParam = '%';
constexpr int kUniversalExit = -12345;
// A value ended by W (or &p#X, transparent print data) is followed by that many bytes of data.
constexpr char kDataEnd = 'W';
constexpr char kTransparentGroup = 'p', kTransparentEnd = 'X';
constexpr char kReset = 'E';
// What ends a printed page: a form feed in PCL, the reset, and "ESC&l#H" (print the page, then
// take paper from a source).
constexpr char kFormFeed = '\f';
constexpr char kPageGroup = 'l', kPageEnd = 'H';
constexpr char kPageParam = '&';
// Written where a page ended, before the next HP-GL/2 part.
constexpr std::string_view kPageCommand = "PG;";

enum class Mode { kPcl, kJobLanguage, kHpgl };

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Reads the escape at text[i] (an ESC) and returns where it ends; mode becomes what it switches
// to, and page is set when it ends a page. An escape cut short ends the text.
size_t Escape(std::string_view text, size_t i, Mode& mode, bool& page) {
    const size_t n = text.size();
    if (i + 1 >= n)
        return n;
    const char param = text[i + 1];
    if (param < kParamLow || param > kParamHigh) {
        if (param == kReset) {
            mode = Mode::kPcl;
            page = true;
        }
        return i + 2;
    }
    i += 2;
    char group = 0;
    if (i < n && text[i] >= kGroupLow && text[i] <= kGroupHigh)
        group = text[i++];
    while (i < n) {
        const size_t start = i;
        while (i < n && ((text[i] >= '0' && text[i] <= '9') || text[i] == '+' || text[i] == '-' ||
                         text[i] == '.'))
            ++i;
        if (i >= n)
            return n;
        const char end = text[i++];
        const long value =
            std::strtol(std::string(text.substr(start, i - 1 - start)).c_str(), nullptr, 10);
        const char upper = Upper(end);
        if (param == kModeParam && !group) {
            if (upper == 'B')
                mode = Mode::kHpgl;
            else if (upper == 'A')
                mode = Mode::kPcl;
            else if (upper == 'X' && value == kUniversalExit)
                mode = Mode::kJobLanguage;
        }
        if (param == kPageParam && group == kPageGroup && upper == kPageEnd)
            page = true;
        if (upper == kDataEnd || (group == kTransparentGroup && upper == kTransparentEnd))
            i += size_t(std::clamp<long>(value, 0, long(n - i)));
        if (end >= kFinalLow && end <= kFinalHigh)
            return i;
        if (end < kGroupLow || end > kGroupHigh)
            return i; // not an escape's letter: it ends here
    }
    return i;
}

// A job-language line that hands the rest of the job to HP-GL/2.
bool EntersHpgl(std::string_view line) {
    std::string up(line);
    std::transform(up.begin(), up.end(), up.begin(), Upper);
    return up.find("ENTER") != std::string::npos && up.find("LANGUAGE") != std::string::npos &&
           up.find("HPGL") != std::string::npos;
}

} // namespace

bool FnStartsPcl(std::string_view head) {
    size_t i = 0;
    while (i < head.size() && IsBlank(head[i]))
        ++i;
    if (i + 1 >= head.size() || head[i] != kEsc)
        return false;
    if (head[i + 1] == kReset) {
        // A reset is followed by the job's next escape or a line end; "ESC ET" is a cutter's
        // own command.
        const size_t next = i + 2;
        return next >= head.size() || head[next] == kEsc || head[next] == '\r' ||
               head[next] == '\n';
    }
    if (head[i + 1] != kModeParam)
        return false;
    i += 2;
    if (i < head.size() && (head[i] == '-' || head[i] == '+'))
        ++i;
    while (i < head.size() && head[i] >= '0' && head[i] <= '9')
        ++i;
    if (i >= head.size())
        return true; // the head ends inside the escape
    const char end = Upper(head[i]);
    return end == 'A' || end == 'B' || end == 'X';
}

bool FnStripPclWrapper(std::string& text) {
    if (!FnStartsPcl(std::string_view(text).substr(0, 64)))
        return false;
    const std::string_view in = text;
    Mode mode = Mode::kPcl;
    size_t w = 0;
    // A page ended after HP-GL/2 was drawn: the next part starts on a new page.
    bool drawn = false, pageEnded = false;
    for (size_t r = 0; r < in.size();) {
        if (in[r] == kEsc) {
            const Mode before = mode;
            bool page = false;
            r = Escape(in, r, mode, page);
            if (before == Mode::kHpgl && mode != Mode::kHpgl)
                text[w++] = ';'; // the escape took at least two bytes: room for this one
            pageEnded = pageEnded || (page && drawn);
            continue;
        }
        switch (mode) {
        case Mode::kHpgl: {
            const size_t end = std::min(in.find(kEsc, r), in.size());
            // The escapes that left HP-GL/2, ended the page and came back took more bytes than
            // this.
            if (pageEnded && r - w >= kPageCommand.size()) {
                std::copy(kPageCommand.begin(), kPageCommand.end(), text.begin() + long(w));
                w += kPageCommand.size();
            }
            pageEnded = false;
            drawn = true;
            if (w != r) // moves toward the front only
                std::copy(in.begin() + long(r), in.begin() + long(end), text.begin() + long(w));
            w += end - r;
            r = end;
            break;
        }
        case Mode::kJobLanguage: {
            const size_t end = std::min({in.find('\n', r), in.find(kEsc, r), in.size()});
            if (EntersHpgl(in.substr(r, end - r)))
                mode = Mode::kHpgl;
            r = end < in.size() && in[end] == '\n' ? end + 1 : end;
            break;
        }
        case Mode::kPcl: {
            const size_t end = std::min(in.find(kEsc, r), in.size());
            pageEnded = pageEnded ||
                        (drawn && in.substr(r, end - r).find(kFormFeed) != std::string_view::npos);
            r = end;
            break;
        }
        }
    }
    text.resize(w);
    return true;
}
