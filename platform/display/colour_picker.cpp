#include "platform/display/colour_picker.h"

#include "platform/windowing/colour_dialog.h"
#include "platform/windowing/controls.h"
#include "platform/windowing/message.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace platform::display {

namespace {

constexpr int kGap = 6;

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The top of the dialog's buttons in its client area.
int ButtonsTop(HWND dialog) {
    int top = -1;
    for (int id : {IDOK, IDCANCEL}) {
        HWND b = GetDlgItem(dialog, id);
        if (!b)
            continue;
        RECT r;
        GetWindowRect(b, &r);
        POINT p{r.left, r.top};
        ScreenToClient(dialog, &p);
        top = top < 0 ? p.y : std::min<int>(top, p.y);
    }
    return top;
}

// The picker is a dialog of Qt's own, shown as a part of ours: Escape would hide it and Return
// do nothing. Both go on to the dialog around it, which ends with Cancel or its default button.
class DialogKeys : public QObject {
public:
    DialogKeys(HWND dialog, QObject* parent) : QObject(parent), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        int vk = 0;
        if (key->key() == Qt::Key_Escape)
            vk = VK_ESCAPE;
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            vk = VK_RETURN;
        if (!vk)
            return false;
        if (IsWindow(m_dialog))
            PostInputMessage(m_dialog, WM_KEYDOWN, WPARAM(vk), 1);
        return true;
    }

private:
    HWND m_dialog;
};

} // namespace

void AttachColourPicker(HWND dialog, QWidget* widget) {
    auto* picker = new QColorDialog(widget);
    picker->setObjectName(QStringLiteral("colourPicker"));
    picker->setWindowFlags(Qt::Widget);
    picker->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    picker->setCurrentColor(ToQColor(GetDialogColour(dialog)));
    picker->installEventFilter(new DialogKeys(dialog, picker));
    // Its own buttons ("Pick Screen Color") are pressed with Space; Return is the dialog's.
    for (QPushButton* b : picker->findChildren<QPushButton*>())
        b->setAutoDefault(false);
    QObject::connect(picker, &QColorDialog::currentColorChanged, picker, [dialog](const QColor& c) {
        if (IsWindow(dialog))
            SetDialogColour(dialog, RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue())));
    });
    // The dialog grows to the picker's size, its buttons moved down and right to stay below it.
    const QSize need = picker->sizeHint();
    RECT client;
    GetClientRect(dialog, &client);
    const int top = std::max(0, ButtonsTop(dialog));
    const int dx = std::max(0, need.width() - int(client.right));
    const int dy = std::max(0, need.height() + kGap - top);
    if (dx || dy) {
        RECT outer;
        GetWindowRect(dialog, &outer);
        SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left + dx,
                     outer.bottom - outer.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (int id : {IDOK, IDCANCEL}) {
            HWND b = GetDlgItem(dialog, id);
            if (!b)
                continue;
            RECT r;
            GetWindowRect(b, &r);
            POINT p{r.left, r.top};
            ScreenToClient(dialog, &p);
            SetWindowPos(b, nullptr, p.x + dx, p.y + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    GetClientRect(dialog, &client);
    picker->setGeometry(0, 0, int(client.right), std::max(0, ButtonsTop(dialog) - kGap));
    picker->show();
}

} // namespace platform::display
