/*
 * Small helpers: on/off preferences cached from the host settings, a millimetre-to-inch rewrite of
 * prompts, a timed wait that can keep messages flowing, and lock files beside ".KDX" designs. Also
 * here are splitting of pipe-separated text, a fixed table of context masks, moving files into the
 * desktop trash, fixed platform answers and a loose IPv4 check. A cached preference holds -1 until
 * its first read, and QvResetPreferenceCache puts every cached preference back to that state,
 * which callers need after the settings store changes. Context masks must be added before
 * QvSetContextAllowed or QvGetContextAllowed can find them.
 */
#include "qvutils/qv_utils.h"

#include "pivora/geometry_types.h"
#include "platform/core/string_array.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "qvutils/host_services.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A preference that is fetched once and then served from value. The value -1 means not yet read,
// so a stored -1 is fetched again on each call.
struct CachedPreference {
    const wchar_t* name;
    int defaultValue;
    int value;
};

CachedPreference g_stopRescale = {L"Stop Auto Rescale", 0, -1};
CachedPreference g_resize = {L"AutoResize", 1, -1};
CachedPreference g_autoPan = {L"AutoPan", 1, -1};
CachedPreference g_largeCross = {L"Use Large Cross Hair", 0, -1};
CachedPreference g_textAuto = {L"TextAutoCutters", 1, -1};

int Get(CachedPreference& p) {
    if (p.value == -1)
        p.value = qvhost::GetAppParam(p.name, p.defaultValue);
    return p.value;
}

// Returns the previous value, reading it first if needed, and writes the new value to both the
// store and the cache.
int Set(CachedPreference& p, int v) {
    int old = Get(p);
    qvhost::SetAppParam(p.name, v);
    p.value = v;
    return old;
}

int g_locking = 1;

constexpr int kContextSlots = 10;
struct ContextSlot {
    int context;
    DWORD mask;
};
// Ten usable slots plus a sentinel whose context of -99 stops QvAddContextMask's search; a free
// slot holds -1.
ContextSlot g_contexts[kContextSlots + 1];
DWORD g_allowed = 0xFFFFFFFF;
bool g_contextsReady = false;

void EnsureContexts() {
    if (g_contextsReady)
        return;
    for (int i = 0; i < kContextSlots; ++i)
        g_contexts[i] = {-1, 0};
    g_contexts[kContextSlots] = {-99, 0};
    g_contextsReady = true;
}

bool IsDesignPath(const CString& path) {
    return path.GetLength() >= 4 && path.Right(4).CompareNoCase(L".KDX") == 0;
}

} // namespace

int QvGetStopRescaleOn() {
    return Get(g_stopRescale);
}
int QvSetStopRescaleOn(int on) {
    return Set(g_stopRescale, on);
}
int QvGetResizeOn() {
    return Get(g_resize);
}
int QvSetResizeOn(int on) {
    return Set(g_resize, on);
}
int QvGetAutoPan() {
    return Get(g_autoPan);
}
int QvSetAutoPan(int on) {
    return Set(g_autoPan, on);
}
int QvGetUseLargeCrossHair() {
    return Get(g_largeCross);
}
int QvSetUseLargeCrossHair(int on) {
    return Set(g_largeCross, on);
}
int QvGetTextAutoCutters() {
    return Get(g_textAuto);
}
int QvSetTextAutoCutters(int on) {
    return Set(g_textAuto, on);
}
int QvGetAutoPanDelay() {
    return qvhost::GetAppParam(L"AutoPanDelay", 1);
}
int QvGetInchDisplayOn() {
    return qvhost::GetAppParam(L"Display Inches", 0);
}
int QvGetSilentModeOn() {
    return qvhost::GetAppParam(L"Silent Mode", 0);
}
void QvSetSilentModeOn(int on) {
    qvhost::SetAppParam(L"Silent Mode", on);
}
int QvStandardPaletteSize() {
    return qvhost::GetAppParam(L"Standard Palette Size", 15);
}

void QvResetPreferenceCache() {
    for (CachedPreference* p : {&g_stopRescale, &g_resize, &g_autoPan, &g_largeCross, &g_textAuto})
        p->value = -1;
}

const wchar_t* QvDefaultFontName() {
    return L"DefaultFontName";
}
const wchar_t* QvDefaultDofFontName() {
    return L"DefaultDofFontName";
}

// Each "mm" that has digits or dots just before it is rewritten in inches, at 25.4 mm to the inch.
// For example, "Gap 25.4mm" takes start back to the '2', so the piece "25.4mm" becomes "1.00in".
// An "mm" with no number before it is left as it is, and the search continues after it.
void QvConvertDisplayPrompt(CString& text) {
    int at = text.Find(L"mm");
    while (at >= 0) {
        int start = at;
        while (start > 0 &&
               ((text[start - 1] >= L'0' && text[start - 1] <= L'9') || text[start - 1] == L'.'))
            --start;
        int next = at + 2;
        if (start < at) {
            CString piece = text.Mid(start, at - start + 2);
            double mm = std::wcstod(text.Mid(start, at - start).GetString(), nullptr);
            CString inches;
            inches.Format(L"%.2fin", fnDoublePrecision(mm * 0.03937007874015748, 2, true));
            // Replace changes every copy of the same piece at once, so a repeated value is
            // converted in a single pass.
            text.Replace(piece, inches);
            // Go on after the replacement of this occurrence.
            next = start + inches.GetLength();
        }
        // The search stops once next reaches the end, so Find is never given a start past the
        // text.
        at = next < text.GetLength() ? text.Find(L"mm", next) : -1;
    }
}

// Waits at least ms milliseconds. With pump set, messages are pumped before each check and each
// sleep is at most 10 ms: a 25 ms wait sleeps 10, 10 and 5 ms and pumps four times. Without pump,
// the whole remainder is slept at once. A wait of 0 still pumps once.
void fnQvWaitTimer(DWORD ms, bool pump) {
    ULONGLONG start = GetTickCount64();
    for (;;) {
        if (pump)
            qvhost::PumpMessages();
        ULONGLONG elapsed = GetTickCount64() - start;
        if (elapsed >= ms)
            break;
        // Short slices so messages are seen promptly.
        ULONGLONG left = ms - elapsed;
        Sleep(DWORD(pump && left > 10 ? 10 : left));
    }
}

int FNEnableLocking(int on) {
    int old = g_locking;
    g_locking = on;
    return old;
}

// Changes "X.KDX", in any case, to "X.LOC" in place; for example "plan.kdx" becomes "plan.LOC".
// Any other name is left unchanged and gives 0.
int FNGetLockFileName(CString& path) {
    if (!IsDesignPath(path))
        return 0;
    path = path.Left(path.GetLength() - 4) + L".LOC";
    return 1;
}

// Returns 1 when locking is off, the name is not a design, or no lock file exists. It returns 0
// only when the lock exists but cannot be opened read-write or cannot be unlinked.
int FNUnLockFile(CString designPath) {
    if (!g_locking || !FNGetLockFileName(designPath))
        return 1;
    std::string lock = platform::MapPath(designPath);
    int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 1 : 0;
    ::close(fd);
    return ::unlink(lock.c_str()) == 0 ? 1 : 0;
}

// Renames the lock of second to become the lock of first. Returns 1 when there is nothing to move:
// locking is off, either name is not a design, or second's lock cannot be opened. It returns 0
// only when the rename itself fails.
int FNMoveLockFile(CString first, CString second) {
    if (!g_locking || !FNGetLockFileName(first))
        return 1;
    if (!FNGetLockFileName(second))
        return 1;
    std::string from = platform::MapPath(second);
    int fd = ::open(from.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 1;
    ::close(fd);
    return std::rename(from.c_str(), platform::MapPath(first).c_str()) == 0 ? 1 : 0;
}

// Turns each '|' into a terminator inside the string's own buffer and returns that buffer, so the
// pieces can be walked as consecutive terminated strings.
wchar_t* FNConvertPipesToNull(CString& text) {
    wchar_t* buffer = text.GetBuffer();
    for (wchar_t* p = buffer; *p; ++p) {
        if (*p == L'|')
            *p = 0;
    }
    return buffer;
}

// Ends the current piece at its first '|' and returns where the next piece begins. For "A|B", p is
// left reading "A" and the result points at "B"; a call on "B" returns null. A null start also
// gives null.
wchar_t* FNGetNextPipeTerminator(wchar_t* p) {
    if (!p)
        return nullptr;
    for (; *p; ++p) {
        if (*p == L'|') {
            *p = 0;
            return p + 1;
        }
    }
    return nullptr;
}

// Appends the two date placeholders and returns the same array; a null array is returned
// unchanged.
CStringArray* fnGetRefSearchStrings(CStringArray* array) {
    if (array) {
        array->Add(L"%Date%");
        array->Add(L"%DateUS%");
    }
    return array;
}

void QvAddContextMask(int context, int mask) {
    EnsureContexts();
    // Fills the first free slot. Once all ten slots are taken, a new mask is dropped without
    // notice. Adding a context twice uses two slots, and lookups find the first of them.
    for (int i = 0; g_contexts[i].context != -99; ++i) {
        if (g_contexts[i].context == -1) {
            g_contexts[i] = {context, DWORD(mask)};
            return;
        }
    }
}

DWORD QvGetContextMask(int context) {
    EnsureContexts();
    // The scan stops at the first context that is not positive, so a free slot ends it. A context
    // of zero or below is never found, and an unknown context gives mask 0.
    for (int i = 0; g_contexts[i].context > 0; ++i) {
        if (g_contexts[i].context == context)
            return g_contexts[i].mask;
    }
    return 0;
}

// A context of 0 forbids everything and -1 allows everything. Any other context only adds its mask
// bits to the allowed set; nothing here clears one context's bits alone.
void QvSetContextAllowed(int context) {
    if (context == 0)
        g_allowed = 0;
    else if (context == -1)
        g_allowed = 0xFFFFFFFF;
    else
        g_allowed |= QvGetContextMask(context);
}

// Returns 1 when any bit of the context's mask is allowed; an unknown context has mask 0 and so is
// never allowed.
int QvGetContextAllowed(int context) {
    return (QvGetContextMask(context) & g_allowed) ? 1 : 0;
}

void QvResetContextMasks() {
    g_contextsReady = false;
    EnsureContexts();
    g_allowed = 0xFFFFFFFF;
}

// Follows the desktop trash layout. The file goes to Trash/files and a matching .trashinfo record
// goes to Trash/info, holding the file's absolute path and local deletion time. The trash sits
// under XDG_DATA_HOME, or else ~/.local/share, or /tmp when HOME is unset. Any failure, including
// a path that is not a regular file, shows a message and returns 0.
int QvSendToRecycleBin(CString path) {
    namespace fs = std::filesystem;
    std::string file = platform::MapPath(path);
    std::error_code ec;
    bool ok = false;
    if (fs::is_regular_file(file, ec)) {
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        fs::path trash = data && *data ? fs::path(data) / "Trash"
                                       : fs::path(home ? home : "/tmp") / ".local/share/Trash";
        fs::create_directories(trash / "files", ec);
        fs::create_directories(trash / "info", ec);
        std::string name = fs::path(file).filename().string();
        fs::path target = trash / "files" / name;
        // On a name clash "a.txt" becomes "a.2.txt", then "a.3.txt", and so on, until neither the
        // file nor its record exists.
        for (int n = 2;
             fs::exists(target, ec) ||
             fs::exists(trash / "info" / (target.filename().string() + ".trashinfo"), ec);
             ++n)
            target = trash / "files" /
                     (fs::path(name).stem().string() + "." + std::to_string(n) +
                      fs::path(name).extension().string());
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
        // The record first, so an interrupted move never leaves a file nobody can restore.
        fs::path info = trash / "info" / (target.filename().string() + ".trashinfo");
        {
            std::ofstream out(info);
            out << "[Trash Info]\nPath=" << fs::absolute(file, ec).string()
                << "\nDeletionDate=" << stamp << "\n";
        }
        // A rename cannot cross file systems, so a file on another file system fails here and its
        // record is removed again.
        fs::rename(file, target, ec);
        ok = !ec;
        if (!ok)
            fs::remove(info, ec);
    }
    if (!ok) {
        CString text;
        text.Format(L"Unable to Delete File %s", path.GetString());
        qvhost::MessageBox(text, qvhost::kMbOk | qvhost::kMbIconExclamation);
        return 0;
    }
    return 1;
}

// This system reports itself as the newest platform the program knows.
int CQvUtils::GetWindowsPlatform(int& major, int& minor) {
    major = 6;
    minor = 1;
    return 2;
}
int CQvUtils::IsWindowsNT() {
    return 1;
}
int CQvUtils::IsWindows2000() {
    return 0;
}
int CQvUtils::IsWindowsXP() {
    return 0;
}
int CQvUtils::IsWindowsVista() {
    return 0;
}
bool CQvUtils::IsWindows7() {
    return true;
}

bool QvIsIPv4Address(const CString& name) {
    if (name.Find(L'\\') >= 0 || name.Find(L'/') >= 0)
        return false;
    int d1 = name.Find(L'.');
    if (d1 <= 0)
        return false;
    int d2 = name.Find(L'.', d1 + 1);
    if (d2 < 0)
        return false;
    int d3 = name.Find(L'.', d2 + 1);
    if (d3 < 0)
        return false;
    auto value = [&](int from) {
        // Leading digits as an integer; 0 when there are none. Capped so a long run of digits
        // cannot overflow.
        int v = 0;
        for (int i = from; i < name.GetLength(); ++i) {
            wchar_t c = name[i];
            if (c < L'0' || c > L'9')
                break;
            v = v * 10 + (c - L'0');
            if (v > 100000)
                v = 100000;
        }
        return v;
    };
    for (int from : {0, d1 + 1, d2 + 1, d3 + 1})
        if (value(from) > 255)
            return false;
    return true;
}
