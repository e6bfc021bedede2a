#include "platform/windowing/tab_control.h"

#include "platform/windowing/message.h"
#include "platform/windowing/window_internal.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct TabState {
    std::vector<std::wstring> texts;
    int current = -1;
};

LRESULT TabProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

TabState& State(HWND w) {
    if (!w->controlState)
        w->controlState = std::make_shared<TabState>();
    return *static_cast<TabState*>(w->controlState.get());
}

bool InRange(const TabState& s, int i) {
    return i >= 0 && size_t(i) < s.texts.size();
}

LRESULT Notify(HWND w, UINT code) {
    HWND parent = w->parent;
    if (!parent || !platform::detail::Window(parent))
        return 0;
    NMHDR hdr{w, UINT_PTR(w->id), code};
    return SendMessageW(parent, WM_NOTIFY, WPARAM(w->id), reinterpret_cast<LPARAM>(&hdr));
}

LRESULT TabProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    HWND w = platform::detail::Window(hwnd);
    if (!w)
        return 0;
    TabState& s = State(w);
    switch (msg) {
    case TCM_GETITEMCOUNT:
        return LRESULT(s.texts.size());
    case TCM_GETCURSEL:
        return s.current;
    case TCM_SETCURSEL: {
        if (!InRange(s, int(wp)))
            return -1;
        const int previous = s.current;
        s.current = int(wp);
        return previous;
    }
    case TCM_INSERTITEMW: {
        const auto* item = reinterpret_cast<const TCITEMW*>(lp);
        if (!item || int(wp) < 0)
            return -1;
        const size_t at = std::min(size_t(int(wp)), s.texts.size());
        s.texts.insert(s.texts.begin() + ptrdiff_t(at),
                       (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : L"");
        // The first tab of an empty row is the current one; later ones leave it where it is.
        if (s.current < 0)
            s.current = 0;
        else if (int(at) <= s.current)
            ++s.current;
        return LRESULT(at);
    }
    case TCM_SETITEMW: {
        const auto* item = reinterpret_cast<const TCITEMW*>(lp);
        if (!item || !InRange(s, int(wp)))
            return FALSE;
        if ((item->mask & TCIF_TEXT) && item->pszText)
            s.texts[size_t(int(wp))] = item->pszText;
        return TRUE;
    }
    case TCM_GETITEMW: {
        auto* item = reinterpret_cast<TCITEMW*>(lp);
        if (!item || !InRange(s, int(wp)))
            return FALSE;
        if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
            const std::wstring& text = s.texts[size_t(int(wp))];
            const size_t n = std::min(text.size(), size_t(item->cchTextMax) - 1);
            std::copy(text.begin(), text.begin() + ptrdiff_t(n), item->pszText);
            item->pszText[n] = 0;
        }
        return TRUE;
    }
    case TCM_DELETEITEM: {
        if (!InRange(s, int(wp)))
            return FALSE;
        const int i = int(wp);
        s.texts.erase(s.texts.begin() + i);
        if (s.texts.empty() || i == s.current)
            s.current = -1;
        else if (i < s.current)
            --s.current;
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        s.texts.clear();
        s.current = -1;
        return TRUE;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

} // namespace

namespace platform {

bool SelectTab(HWND tabs, int index) {
    HWND w = detail::Window(tabs);
    if (!w || w->proc != TabProc || (w->style & WS_DISABLED))
        return false;
    TabState& s = State(w);
    if (!InRange(s, index) || index == s.current)
        return false;
    if (Notify(w, TCN_SELCHANGING))
        return false;
    // The parent may have gone, or emptied the row, while it was asked.
    w = detail::Window(tabs);
    if (!w || !InRange(State(w), index))
        return false;
    State(w).current = index;
    Notify(w, TCN_SELCHANGE);
    return true;
}

bool StepTab(HWND tabs, int step) {
    HWND w = detail::Window(tabs);
    if (!w || w->proc != TabProc)
        return false;
    const TabState& s = State(w);
    const int n = int(s.texts.size());
    if (n < 2)
        return false;
    const int from = s.current < 0 ? 0 : s.current;
    return SelectTab(tabs, ((from + step) % n + n) % n);
}

namespace detail {

void RegisterTabControl() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = TabProc;
    cls.lpszClassName = WC_TABCONTROL;
    RegisterClassW(&cls);
}

} // namespace detail
} // namespace platform
