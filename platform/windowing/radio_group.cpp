#include "platform/windowing/radio_group.h"

#include "platform/windowing/controls.h"
#include "platform/windowing/message.h"
#include "platform/windowing/window_internal.h"

#include <algorithm>
#include <cwctype>

namespace {

bool IsButton(HWND w) {
    static const std::wstring kButton = WC_BUTTON;
    return w->className.size() == kButton.size() &&
           std::equal(kButton.begin(), kButton.end(), w->className.begin(),
                      [](wchar_t a, wchar_t b) {
                          return std::towlower(wint_t(a)) == std::towlower(wint_t(b));
                      });
}

bool IsRadio(HWND w) {
    DWORD kind = w->style & BS_TYPEMASK;
    return IsButton(w) && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

} // namespace

namespace platform {

std::vector<HWND> RadioGroupOf(HWND button) {
    HWND w = detail::Window(button);
    if (!w || !w->parent)
        return {};
    const std::vector<HWND>& all = w->parent->children;
    auto at = std::find(all.begin(), all.end(), w);
    if (at == all.end())
        return {};
    auto first = at;
    while (first != all.begin() && !((*first)->style & WS_GROUP))
        --first;
    auto last = at + 1;
    while (last != all.end() && !((*last)->style & WS_GROUP))
        ++last;
    std::vector<HWND> group;
    for (auto it = first; it != last; ++it)
        if (IsRadio(*it))
            group.push_back(*it);
    return group;
}

HWND StepRadioGroup(HWND button, UINT key) {
    int step = 0;
    if (key == VK_DOWN || key == VK_RIGHT)
        step = 1;
    else if (key == VK_UP || key == VK_LEFT)
        step = -1;
    HWND w = detail::Window(button);
    if (!step || !w)
        return nullptr;
    const std::vector<HWND> group = RadioGroupOf(w);
    auto at = std::find(group.begin(), group.end(), w);
    if (at == group.end())
        return nullptr;
    const int n = int(group.size());
    const int from = int(at - group.begin());
    for (int i = 1; i < n; ++i) {
        HWND next = group[size_t(((from + step * i) % n + n) % n)];
        // A hidden button is passed over, unless the whole group is hidden (not shown yet).
        if ((next->style & WS_DISABLED) || ((w->style & WS_VISIBLE) && !(next->style & WS_VISIBLE)))
            continue;
        SetFocus(next);
        if ((next->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageW(next, BM_CLICK, 0, 0);
        return next;
    }
    return w;
}

HWND RadioGroupTabStop(HWND button) {
    HWND first = nullptr;
    for (HWND b : RadioGroupOf(button)) {
        if ((b->style & WS_DISABLED) || !(b->style & WS_VISIBLE))
            continue;
        if (b->check == BST_CHECKED)
            return b;
        if (!first)
            first = b;
    }
    return first;
}

int GetCheckedRadioButton(HWND dialog, int first, int last) {
    HWND d = detail::Window(dialog);
    if (!d)
        return 0;
    for (HWND c : d->children)
        if (c->id >= first && c->id <= last && IsRadio(c) && c->check == BST_CHECKED)
            return c->id;
    return 0;
}

} // namespace platform

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    HWND d = platform::detail::Window(dialog);
    if (!d)
        return FALSE;
    std::vector<HWND> range;
    for (HWND c : d->children)
        if (c->id >= first && c->id <= last)
            range.push_back(c);
    for (HWND c : range)
        if (platform::detail::Window(c))
            SendMessageW(c, BM_SETCHECK, c->id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
