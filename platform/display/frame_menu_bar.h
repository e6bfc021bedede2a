// A frame's menu bar from the window model's menus. Before a menu opens the frame updates its
// items (WM_INITMENUPOPUP, where command-UI handlers enable and check them); a chosen item
// reaches the frame as WM_COMMAND, posted like any input.
#pragma once

#include "platform/windowing/window.h"

#include <QMenuBar>

class QMenu;

namespace platform::display {

class FrameMenuBar : public QMenuBar {
public:
    FrameMenuBar(HWND frame, QWidget* parent);

    // Rebuilds the bar from the frame's current menu; false when the bar already showed its
    // menus and only their states were brought up to date.
    bool Rebuild();
    HMENU Menu() const { return m_menu; }
    // Fills a Qt menu from a model menu; commands are posted to owner unless postCommands is
    // off (then the chosen action's data is the command). Sub-menus always tell owner before
    // they open (WM_INITMENUPOPUP); the menu itself when initOnShow. Items the init message
    // changes (the recent files, for one) are shown as they are then.
    static void Fill(QMenu* into, HMENU menu, HWND owner, bool initOnShow,
                     bool postCommands = true);
    // The keyboard's turn on the bar, when the frame gives it (Alt or F10 alone, a letter with
    // Alt while the bar was hidden): key 0 highlights the first menu, or ends the turn when the
    // bar has it already; a letter opens the first menu it marks.
    void EnterFromKeyboard(wchar_t key);

protected:
    // A right button released on the bar is told to the frame (WM_NCRBUTTONUP, HTMENU).
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Alt and a letter that two menus share ("&Output", "&Options") opens the first of them;
    // the letter again, with or without Alt, moves on to the next, as the platform's menu bars
    // do.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Alt alone is the frame's to judge (it may have to show a hidden bar first): Qt's own
    // handling of it waits for EnterFromKeyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    static void AddItems(QMenu* into, HMENU menu, HWND owner, bool postCommands);
    // Opens the bar's menu, on its first item.
    void OpenFromKeyboard(QAction* menu);
    // Whether the bar shows the model's menus as they are (texts, sub-menus, commands).
    bool SameBar() const;
    // Only the menus' enabled states follow the model.
    void RefreshBar();

    HWND m_frame;
    HMENU m_menu = nullptr;
    bool m_entering = false;
};

// Shows a model popup menu at a point of the screen and returns the chosen command, 0 for none.
UINT ShowPopupMenu(HMENU menu, int x, int y, HWND owner);

} // namespace platform::display
