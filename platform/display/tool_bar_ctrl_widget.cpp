/*
 * Mirrors a window-model toolbar control as Qt tool buttons. SyncFromModel trims or grows its
 * button list to the model's count. It then reads each button and its rectangle by message, hides
 * whatever the model gives no button or rectangle for, and refreshes tip, picture and label only
 * when the command id changes. m_buttons, m_commands and m_labels always have the same length and
 * share indexes. A click hands the press to the Presenter's Defer when there is one, and otherwise
 * presses at once.
 */
#include "platform/display/tool_bar_ctrl_widget.h"

#include "platform/display/image_picture.h"
#include "platform/display/presenter.h"
#include "platform/framework/tool_bar_images.h"
#include "platform/windowing/message.h"
#include "platform/windowing/tool_bar_control.h"

#include <QFontMetrics>
#include <QIcon>
#include <QToolButton>

namespace platform::display {

ToolBarCtrlWidget::ToolBarCtrlWidget(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd) {
    setAutoFillBackground(true);
}

// Indexes outside 0 to size - 1, negative ones included, give null.
QToolButton* ToolBarCtrlWidget::Button(int index) const {
    return index >= 0 && size_t(index) < m_buttons.size() ? m_buttons[size_t(index)] : nullptr;
}

void ToolBarCtrlWidget::SyncFromModel() {
    // Once the model window is gone, the buttons stay as last synced.
    if (!IsWindow(m_hwnd))
        return;
    const int n = int(SendMessageW(m_hwnd, TB_BUTTONCOUNT, 0, 0));
    // Extra buttons are removed from the end, and the parallel vectors shrink with them so the
    // indexes still match.
    while (int(m_buttons.size()) > n) {
        delete m_buttons.back();
        m_buttons.pop_back();
        m_commands.pop_back();
        m_labels.pop_back();
    }
    const bool flat = (GetWindowLongPtrW(m_hwnd, GWL_STYLE) & TBSTYLE_FLAT) != 0;
    HWND h = m_hwnd;
    while (int(m_buttons.size()) < n) {
        auto* b = new QToolButton(this);
        // Toolbar buttons never take the keyboard from the view.
        b->setFocusPolicy(Qt::NoFocus);
        const int index = int(m_buttons.size());
        // The click captures the handle and index rather than the widget, so the press is dropped
        // when the model window has been destroyed by the time it runs.
        connect(b, &QToolButton::clicked, b, [h, index] {
            auto press = [h, index] {
                if (IsWindow(h))
                    ClickToolBarButton(h, index);
            };
            if (Presenter* p = Presenter::Instance())
                p->Defer(press);
            else
                press();
        });
        m_buttons.push_back(b);
        // Marks a button whose tip and picture have not been fetched yet.
        m_commands.push_back(-1);
        m_labels.emplace_back();
    }
    for (int i = 0; i < n; ++i) {
        QToolButton* b = m_buttons[size_t(i)];
        TBBUTTON model{};
        RECT r{0, 0, 0, 0};
        // A button is hidden when the model cannot return it or its rectangle, or when it is a
        // separator.
        if (!SendMessageW(m_hwnd, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&model)) ||
            (model.fsStyle & TBSTYLE_SEP) ||
            !SendMessageW(m_hwnd, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r))) {
            b->hide();
            continue;
        }
        // Setting it repaints the button even when it stays: each sync would paint again.
        if (b->autoRaise() != flat)
            b->setAutoRaise(flat);
        // Tip, picture and label are fetched once per command id, so unchanged ids skip the model
        // queries and the icon rebuild.
        if (m_commands[size_t(i)] != model.idCommand) {
            m_commands[size_t(i)] = model.idCommand;
            const std::wstring tip = ToolBarButtonTip(m_hwnd, i);
            b->setToolTip(QString::fromStdWString(tip));
            UINT strip = 0;
            int image = 0;
            ToolBarImage picture;
            // Without a registered strip image, for example index 5 in a two-image strip, the
            // button shows text instead.
            if (ToolBarButtonImage(m_hwnd, i, &strip, &image) &&
                FindStripImage(strip, image, &picture)) {
                b->setIcon(QIcon(ImagePicture(picture)));
                b->setIconSize(QSize(picture.width, picture.height));
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            } else {
                m_labels[size_t(i)] =
                    tip.empty() ? QString::number(model.idCommand) : QString::fromStdWString(tip);
                b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            }
        }
        // A button the model reports checked is made checkable even without TBSTYLE_CHECK, so Qt
        // can show the check.
        const bool check = (model.fsStyle & TBSTYLE_CHECK) || (model.fsState & TBSTATE_CHECKED);
        b->setCheckable(check);
        b->setChecked((model.fsState & TBSTATE_CHECKED) != 0);
        b->setEnabled((model.fsState & TBSTATE_ENABLED) != 0);
        const QRect g(r.left, r.top, r.right - r.left, r.bottom - r.top);
        // Geometry, like autoRaise, is set only on change, which keeps unchanged syncs from
        // repainting.
        if (b->geometry() != g)
            b->setGeometry(g);
        if (b->toolButtonStyle() == Qt::ToolButtonTextOnly) {
            // A button without a picture names itself with as much of its name as its place in
            // the row holds: centred and clipped, only the middle of a long name would show.
            constexpr int kMargin = 6;
            const QString& label = m_labels[size_t(i)];
            qsizetype shown = label.size();
            // Drops one character at a time from the end until the prefix fits the width less 6
            // pixels, keeping at least one; in a 23-pixel button "Tip 44" must fit 17 pixels.
            while (shown > 1 &&
                   b->fontMetrics().horizontalAdvance(label.left(shown)) > g.width() - kMargin)
                --shown;
            b->setText(label.left(shown));
        }
        b->show();
    }
}

} // namespace platform::display
