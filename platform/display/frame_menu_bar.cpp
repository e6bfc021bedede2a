#include "platform/display/frame_menu_bar.h"

#include "platform/display/menu_item_picture.h"

#include "platform/framework/frame_wnd.h"
#include "platform/windowing/menu.h"
#include "platform/windowing/menu_bar_messages.h"
#include "platform/windowing/menu_hidden.h"
#include "platform/windowing/message.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QShortcutEvent>
#include <QStyleOptionMenuItem>

#include <vector>

namespace platform::display {

namespace {

QString ItemText(HMENU menu, int pos) {
    wchar_t buffer[256] = {};
    GetMenuStringW(menu, UINT(pos), buffer, 256, MF_BYPOSITION);
    // The platform separates the shortcut with a tab; Qt shows the same form.
    return QString::fromWCharArray(buffer);
}

// The letter after the "&" of a text, upper case; none without one.
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toUpper();
        ++i;
    }
    return QChar();
}

// Applies the model's enabled, checked and hidden states to the actions of one menu level.
void Refresh(QMenu* into, HMENU menu) {
    const QList<QAction*> actions = into->actions();
    int n = GetMenuItemCount(menu);
    for (int pos = 0; pos < n && pos < actions.size(); ++pos) {
        UINT state = GetMenuState(menu, UINT(pos), MF_BYPOSITION);
        if (state == 0xFFFFFFFF)
            continue;
        QAction* a = actions[pos];
        a->setVisible(!IsMenuItemHidden(menu, UINT(pos), MF_BYPOSITION));
        a->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
        if (!(state & MF_POPUP) && !(state & MF_SEPARATOR)) {
            a->setCheckable((state & MF_CHECKED) != 0 || a->isCheckable());
            a->setChecked((state & MF_CHECKED) != 0);
            // The collection grows as toolbars load, so the picture is looked for each time.
            const QIcon icon = MenuItemIcon(GetMenuItemID(menu, pos));
            if (icon.cacheKey() != a->icon().cacheKey())
                a->setIcon(icon);
        }
    }
}

// Whether the model's items are still the ones the actions show: the init message may have
// replaced some (the recent files in place of their placeholder).
bool SameItems(QMenu* into, HMENU menu) {
    const QList<QAction*> actions = into->actions();
    const int n = GetMenuItemCount(menu);
    if (n != actions.size())
        return false;
    for (int pos = 0; pos < n; ++pos) {
        const UINT state = GetMenuState(menu, UINT(pos), MF_BYPOSITION);
        const QAction* a = actions[pos];
        if (bool(state & MF_SEPARATOR) != a->isSeparator() ||
            bool(state & MF_POPUP) != (a->menu() != nullptr))
            return false;
        if (a->isSeparator())
            continue;
        if (a->text() != ItemText(menu, pos))
            return false;
        if (!(state & MF_POPUP) && a->data().toUInt() != GetMenuItemID(menu, pos))
            return false;
    }
    return true;
}

// Tells the menu's owner which item is highlighted (the status bar says its prompt), or that
// the menus closed.
void TellSelected(HWND owner, UINT item, UINT flags, HMENU menu) {
    if (IsWindow(owner))
        SendMessageW(owner, WM_MENUSELECT, MAKEWPARAM(WORD(item), WORD(flags)),
                     reinterpret_cast<LPARAM>(menu));
}

void TellClosed(HWND owner) {
    TellSelected(owner, 0, kMenuSelectClosed, nullptr);
}

} // namespace

namespace {

// The bar can be worked by the keyboard, as on the platform, whatever the desktop's style says;
// the menu the keyboard is on is highlighted even before it opens (some styles mark only an
// open one).
class AltNavigation : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() &&
            (item->state & State_Selected)) {
            QStyleOptionMenuItem marked = *item;
            marked.state |= State_Sunken;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

FrameMenuBar::FrameMenuBar(HWND frame, QWidget* parent) : QMenuBar(parent), m_frame(frame) {
    setNativeMenuBar(false);
    auto* style = new AltNavigation;
    style->setParent(this);
    setStyle(style);
}

bool FrameMenuBar::Rebuild() {
    const HMENU menu = GetMenu(m_frame);
    // A change inside a menu (its items enabled or checked while it opens) leaves the bar as it
    // is: a menu open now stays open, and its place on the bar stays known.
    if (menu && menu == m_menu && SameBar()) {
        RefreshBar();
        return false;
    }
    clear();
    for (QMenu* sub : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    m_menu = menu;
    if (!m_menu)
        return true;
    int n = GetMenuItemCount(m_menu);
    for (int pos = 0; pos < n; ++pos) {
        UINT state = GetMenuState(m_menu, UINT(pos), MF_BYPOSITION);
        if (state & MF_SEPARATOR)
            continue;
        if (state & MF_POPUP) {
            HMENU popup = GetSubMenu(m_menu, pos);
            QMenu* sub = addMenu(ItemText(m_menu, pos));
            sub->menuAction()->setData(QVariant::fromValue(quintptr(popup)));
            Fill(sub, popup, m_frame, true);
            sub->menuAction()->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            HWND frame = m_frame;
            connect(sub, &QMenu::aboutToHide, this, [frame] { TellClosed(frame); });
        } else {
            QAction* a = addAction(ItemText(m_menu, pos));
            UINT id = GetMenuItemID(m_menu, pos);
            a->setData(id);
            HWND frame = m_frame;
            connect(a, &QAction::triggered, this, [frame, id] {
                if (IsWindow(frame))
                    PostMessageW(frame, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
            });
        }
    }
    return true;
}

bool FrameMenuBar::SameBar() const {
    const QList<QAction*> shown = actions();
    qsizetype next = 0;
    const int n = GetMenuItemCount(m_menu);
    for (int pos = 0; pos < n; ++pos) {
        const UINT state = GetMenuState(m_menu, UINT(pos), MF_BYPOSITION);
        if (state & MF_SEPARATOR)
            continue;
        if (next >= shown.size())
            return false;
        const QAction* a = shown[next++];
        if (a->text() != ItemText(m_menu, pos) || bool(state & MF_POPUP) != (a->menu() != nullptr))
            return false;
        const QVariant expected = (state & MF_POPUP)
                                      ? QVariant::fromValue(quintptr(GetSubMenu(m_menu, pos)))
                                      : QVariant(GetMenuItemID(m_menu, pos));
        if (a->data() != expected)
            return false;
    }
    return next == shown.size();
}

void FrameMenuBar::RefreshBar() {
    const QList<QAction*> shown = actions();
    qsizetype next = 0;
    const int n = GetMenuItemCount(m_menu);
    for (int pos = 0; pos < n && next < shown.size(); ++pos) {
        const UINT state = GetMenuState(m_menu, UINT(pos), MF_BYPOSITION);
        if (state & MF_SEPARATOR)
            continue;
        shown[next++]->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
    }
}

void FrameMenuBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && IsWindow(m_frame)) {
        const QPoint at = event->globalPosition().toPoint();
        PostMessageW(m_frame, WM_NCRBUTTONUP, HTMENU, MAKELPARAM(WORD(at.x()), WORD(at.y())));
        event->accept();
        return;
    }
    QMenuBar::mouseReleaseEvent(event);
}

bool FrameMenuBar::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        for (QAction* a : actions()) {
            if (!a->menu() || !a->isVisible() || !a->isEnabled() ||
                QKeySequence::mnemonic(a->text()) != key)
                continue;
            OpenFromKeyboard(a);
            event->accept();
            return true;
        }
    }
    return QMenuBar::event(event);
}

void FrameMenuBar::keyPressEvent(QKeyEvent* event) {
    // A letter reaches the bar while it is worked by the keyboard (after Alt alone), or from an
    // open menu none of whose items has it. It opens the bar's menu with that letter; when more
    // than one menu has it, the one after the menu now current, round the bar.
    QAction* current = activeAction();
    const QString text = event->text();
    if (current && text.size() == 1 &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QList<QAction*> sharing;
        for (QAction* a : actions())
            if (a->menu() && a->isVisible() && a->isEnabled() &&
                Mnemonic(a->text()) == text.at(0).toUpper())
                sharing << a;
        const bool open = current->menu() && current->menu()->isVisible();
        const qsizetype at = sharing.indexOf(current);
        QAction* next = nullptr;
        if (!sharing.isEmpty() && !open)
            next = sharing[at < 0 ? 0 : (at + 1) % sharing.size()];
        else if (sharing.size() > 1 && at >= 0)
            next = sharing[(at + 1) % sharing.size()];
        if (next) {
            OpenFromKeyboard(next);
            event->accept();
            return;
        }
    }
    QMenuBar::keyPressEvent(event);
}

bool FrameMenuBar::eventFilter(QObject* watched, QEvent* event) {
    if (!m_entering && event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Alt || key == Qt::Key_Meta)
            return false;
    }
    return QMenuBar::eventFilter(watched, event);
}

void FrameMenuBar::keyReleaseEvent(QKeyEvent* event) {
    // The release played by EnterFromKeyboard is the bar's alone.
    if (m_entering) {
        event->accept();
        return;
    }
    QMenuBar::keyReleaseEvent(event);
}

void FrameMenuBar::EnterFromKeyboard(wchar_t key) {
    if (!isVisible() || QApplication::activePopupWidget())
        return;
    if (key) {
        const QChar letter = QChar(char16_t(key)).toUpper();
        for (QAction* a : actions())
            if (a->menu() && a->isVisible() && a->isEnabled() && Mnemonic(a->text()) == letter) {
                OpenFromKeyboard(a);
                return;
            }
        return;
    }
    // Qt hands its bar to the keyboard when Alt goes up alone (and takes it back the same way);
    // that is played to it here.
    m_entering = true;
    // Qt reports the event's modifiers as they are after the key (Alt held), which for the
    // Alt key itself some versions derive from the state before it.
    const Qt::KeyboardModifiers before =
        QKeyEvent(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier).modifiers() ==
                Qt::AltModifier
            ? Qt::AltModifier
            : Qt::NoModifier;
    QKeyEvent held(QEvent::ShortcutOverride, Qt::Key_Alt, before);
    QCoreApplication::sendEvent(window(), &held);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &up);
    m_entering = false;
}

void FrameMenuBar::OpenFromKeyboard(QAction* menu) {
    setActiveAction(menu);
    // Opened from the keyboard, the menu starts on its first item.
    for (QAction* item : menu->menu()->actions())
        if (!item->isSeparator() && item->isVisible()) {
            menu->menu()->setActiveAction(item);
            break;
        }
}

void FrameMenuBar::Fill(QMenu* into, HMENU menu, HWND owner, bool initOnShow, bool postCommands) {
    AddItems(into, menu, owner, postCommands);
    if (initOnShow)
        QObject::connect(into, &QMenu::aboutToShow, into, [into, menu, owner, postCommands] {
            if (!IsMenu(menu) || !IsWindow(owner))
                return;
            SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
            if (!IsMenu(menu))
                return;
            if (SameItems(into, menu))
                Refresh(into, menu);
            else
                AddItems(into, menu, owner, postCommands);
        });
}

void FrameMenuBar::AddItems(QMenu* into, HMENU menu, HWND owner, bool postCommands) {
    for (QAction* a : into->actions())
        if (QMenu* sub = a->menu(); sub && sub->parent() == into)
            sub->deleteLater();
    into->clear();
    int n = GetMenuItemCount(menu);
    for (int pos = 0; pos < n; ++pos) {
        UINT state = GetMenuState(menu, UINT(pos), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            into->addSeparator();
        } else if (state & MF_POPUP) {
            QMenu* sub = into->addMenu(ItemText(menu, pos));
            Fill(sub, GetSubMenu(menu, pos), owner, true, postCommands);
            QObject::connect(sub->menuAction(), &QAction::hovered, into, [owner, pos, menu] {
                TellSelected(owner, UINT(pos), MF_POPUP | MF_HILITE, menu);
            });
        } else {
            QAction* a = into->addAction(ItemText(menu, pos));
            UINT id = GetMenuItemID(menu, pos);
            a->setData(id);
            QObject::connect(a, &QAction::hovered, into,
                             [owner, id, menu] { TellSelected(owner, id, MF_HILITE, menu); });
            if (postCommands)
                QObject::connect(a, &QAction::triggered, into, [owner, id] {
                    if (IsWindow(owner))
                        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
                });
        }
    }
    Refresh(into, menu);
}

UINT ShowPopupMenu(HMENU menu, int x, int y, HWND owner) {
    if (!IsMenu(menu))
        return 0;
    if (IsWindow(owner))
        SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    QMenu popup;
    // Choices are returned rather than posted, from sub-menus too; the model posts them when
    // asked to.
    FrameMenuBar::Fill(&popup, menu, owner, false, false);
    QAction* a = popup.exec(QPoint(x, y));
    TellClosed(owner);
    UINT chosen = a && a->data().isValid() ? a->data().toUInt() : 0;
    return chosen == 0xFFFFFFFF ? 0 : chosen;
}

} // namespace platform::display
