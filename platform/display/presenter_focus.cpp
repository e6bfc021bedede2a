// The keyboard and activation between the model's windows and their widgets: where the keyboard
// goes back to, activation on the screen, a widget that takes the keyboard, and the owners of
// top-level windows.
#include "platform/display/presenter.h"

#include "platform/windowing/message.h"
#include "platform/windowing/window.h"

#include <QApplication>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>

namespace platform::display {

HWND Presenter::KeyboardGoesBackTo(const Mirror& m) const {
    // A window that had the keyboard gives it back to the window it was opened over, whichever
    // the window manager would pick.
    QWidget* w = m.widget.data();
    if (!m.topLevel || !w || !w->isActiveWindow())
        return nullptr;
    const HWND owner = TopLevelOf(GetWindow(m.hwnd, GW_OWNER));
    return owner && owner != m.hwnd ? owner : nullptr;
}

void Presenter::ActivateOnScreen(HWND hwnd) {
    auto it = m_byWindow.find(hwnd);
    if (it == m_byWindow.end() || !it->second->widget || !it->second->widget->isVisible())
        return;
    Mirror& m = *it->second;
    // The owner was enabled again a moment ago; Qt does not activate a disabled window.
    const int enabled = IsWindowEnabled(hwnd) ? 1 : 0;
    if (enabled != m.enabled) {
        m.enabled = enabled;
        m.widget->setEnabled(enabled != 0);
    }
    m.widget->activateWindow();
}

void Presenter::FocusMoved(QWidget* now) {
    // The person moved the focus (a click, the Tab key): the model's focus follows. Not so
    // while the focus the model wants waits for its window to show.
    if (m_holdingFocus)
        return;
    // The menu bar takes the keyboard only while it is worked by the keyboard (Alt or F10
    // alone): the window's own focus stays where it is, or it would take the keyboard back at
    // once and end the menu bar's turn.
    for (QWidget* w = now; w; w = w->parentWidget())
        if (qobject_cast<QMenuBar*>(w))
            return;
    // A menu picked with the mouse closes and Qt hands the focus to the window itself: the
    // keyboard stays where the model had it inside the window (the design's view), or the
    // window's keys would no longer reach it.
    if (now && now->isWindow() && m_focus && IsWindow(m_focus) && IsWindowVisible(m_focus) &&
        !QApplication::activePopupWidget() && !QApplication::activeModalWidget()) {
        auto top = m_byWidget.find(now);
        QWidget* inside = WidgetFor(m_focus);
        if (top != m_byWidget.end() && top->second != m_focus && GetActiveWindow() == top->second &&
            TopLevelOf(m_focus) == top->second && inside && inside->isVisible()) {
            m_holdingFocus = true;
            inside->setFocus(Qt::OtherFocusReason);
            m_holdingFocus = false;
            if (!m_syncing && GetFocus() != m_focus)
                SetFocus(m_focus);
            return;
        }
    }
    for (QWidget* w = now; w; w = w->parentWidget()) {
        auto it = m_byWidget.find(w);
        if (it == m_byWidget.end())
            continue;
        // A part of Qt's own in a window (the colour dialog's picker) is no window of the
        // model: the model's focus stays where it was, or the dialog would give it to one of
        // its controls and take the keyboard out of the picker at once.
        if (w != now && w->isWindow())
            return;
        HWND hwnd = it->second;
        // Qt hands its focus on through the widgets of a window that is going (a dialog that
        // ended is hidden, then destroyed): the model's focus stays where the model put it.
        if (!IsWindowVisible(hwnd))
            return;
        m_focus = hwnd;
        if (!m_syncing && IsWindow(hwnd) && GetFocus() != hwnd)
            SetFocus(hwnd);
        return;
    }
}

void Presenter::FocusInside(HWND top) {
    HWND focus = GetFocus();
    if (!focus || TopLevelOf(focus) != top)
        return;
    QWidget* w = WidgetFor(focus);
    if (!w || !w->isVisible() || !w->isEnabled()) {
        // A window just made shows at the next sync, which gives it the focus then; till then
        // the top-level widget holds it, or Qt would pick the first control it finds (a
        // toolbar's combo box) and the model's focus would follow there.
        if (QWidget* holder = WidgetFor(top)) {
            m_holdingFocus = true;
            holder->setFocus(Qt::ActiveWindowFocusReason);
            m_holdingFocus = false;
        }
        m_focus = nullptr;
        return;
    }
    if (!w->hasFocus())
        w->setFocus(Qt::ActiveWindowFocusReason);
    m_focus = focus;
}

void Presenter::GiveActivationBack(HWND owner) {
    // A window of Qt's own closed (a message box, the file dialog): the keyboard goes back to
    // the window it was opened over, whatever the window manager picks next.
    HWND back = TopLevelOf(owner);
    if (!WidgetFor(back))
        back = TopLevelOf(GetActiveWindow());
    ActivateOnScreen(back);
}

void Presenter::OwnTopLevel(QWidget* window, HWND owner) const {
    QWidget* over = WidgetFor(TopLevelOf(owner));
    if (!over)
        over = WidgetFor(TopLevelOf(GetActiveWindow()));
    if (!over)
        over = QApplication::activeWindow();
    if (over)
        over = over->window();
    if (!over || over == window || !over->isVisible())
        return;
    window->winId();
    over->winId();
    if (window->windowHandle() && over->windowHandle())
        window->windowHandle()->setTransientParent(over->windowHandle());
}

} // namespace platform::display
