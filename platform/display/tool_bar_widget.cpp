/*
 * Shows an MFC-style toolbar object as Qt tool buttons, reading its buttons through CMFCToolBar's
 * accessors rather than messages. SyncFromModel keeps m_buttons and m_arrows as long as the
 * toolbar's count. It places each visible button at its layout rectangle with its face text,
 * registered command picture, check and enable state. A menu button that draws a drop-down arrow
 * gets a separate arrow button. A button hosting a live combo box is hidden so the combo's own
 * widget shows. MeasureTextsInButtonFont lets the toolbar's layout measure text in the Qt button
 * font.
 */
#include "platform/display/tool_bar_widget.h"

#include "platform/display/image_picture.h"
#include "platform/framework/mfc_tool_bar.h"
#include "platform/framework/mfc_tool_bar_combo_box_button.h"
#include "platform/framework/mfc_tool_bar_menu_button.h"
#include "platform/framework/tool_bar_button_face.h"
#include "platform/framework/tool_bar_images.h"
#include "platform/windowing/message.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QToolButton>

#include <algorithm>

namespace platform::display {

namespace {

// Width in pixels of the text in the font Qt applies to QToolButton, so the layout sizes faces as
// they will be drawn.
int ButtonTextWidth(const CString& text) {
    const QFontMetrics metrics(QApplication::font("QToolButton"));
    return metrics.horizontalAdvance(QString::fromWCharArray(text.GetString(), text.GetLength()));
}

} // namespace

void ToolBarWidget::MeasureTextsInButtonFont(bool on) {
    // When off, a null measure is installed.
    SetButtonTextMeasure(on ? ButtonTextWidth : nullptr);
}

ToolBarWidget::ToolBarWidget(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd) {
    setAutoFillBackground(true);
}

CMFCToolBar* ToolBarWidget::ModelOf(HWND hwnd) {
    // A destroyed handle, or an object that is not a CMFCToolBar, gives null.
    return IsWindow(hwnd) ? dynamic_cast<CMFCToolBar*>(CWnd::FromHandlePermanent(hwnd)) : nullptr;
}

void ToolBarWidget::SyncFromModel() {
    CMFCToolBar* bar = ModelOf(m_hwnd);
    if (!bar)
        return;
    const int n = bar->GetCount();
    // Surplus buttons and their arrows go from the end; deleting a null arrow does nothing.
    while (int(m_buttons.size()) > n) {
        delete m_buttons.back();
        m_buttons.pop_back();
        delete m_arrows.back();
        m_arrows.pop_back();
    }
    HWND h = m_hwnd;
    while (int(m_buttons.size()) < n) {
        auto* b = new QToolButton(this);
        // Toolbar buttons never take the keyboard from the view.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        const int index = int(m_buttons.size());
        // The toolbar is looked up again by handle at click time, so a click after it was
        // destroyed or lost that index is dropped.
        connect(b, &QToolButton::clicked, b, [h, index] {
            CMFCToolBar* model = ModelOf(h);
            if (!model || index >= model->GetCount())
                return;
            CWnd* owner = model->GetOwner();
            UINT id = model->GetItemID(index);
            // Only a button with a nonzero id that is not disabled posts, and only when the
            // toolbar has an owner; the notification code in the high word is 0.
            if (owner && id && !(model->GetButtonStyle(index) & TBBS_DISABLED))
                PostMessageW(owner->m_hWnd, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
        });
        m_buttons.push_back(b);
        m_arrows.push_back(nullptr);
    }
    for (int i = 0; i < n; ++i) {
        const CMFCToolBarButton* model = bar->GetButton(i);
        QToolButton* b = m_buttons[size_t(i)];
        // A button hosting a control of its own (a combo box) shows that control's widget.
        const auto* hosting = dynamic_cast<const CMFCToolBarComboBoxButton*>(model);
        const bool ownControl =
            hosting && hosting->GetComboBox() && IsWindow(hosting->GetComboBox()->m_hWnd);
        // A hidden button also hides its arrow, which stays allocated for when the button shows
        // again.
        if (!model || model->IsSeparator() || !model->IsVisible() || model->IsHidden() ||
            ownControl) {
            b->hide();
            if (m_arrows[size_t(i)])
                m_arrows[size_t(i)]->hide();
            continue;
        }
        UINT style = bar->GetButtonStyle(i);
        const CString face = ButtonFaceText(*model);
        const QString text = QString::fromWCharArray(face.GetString(), face.GetLength());
        // Text and tip are set only when the face changes, so an unchanged sync does not repaint.
        if (b->text() != text) {
            b->setText(text);
            b->setToolTip(text);
        }
        // A registered picture shows instead of the text; it is made again only when the
        // registration changes.
        ToolBarImage image;
        const bool pictured = FindCommandImage(model->m_nID, &image);
        // The key is the address of the registered pixels, so a registration with new pixels
        // rebuilds the icon, and an empty key records that the button shows text.
        const QString key = pictured ? QString::number(quintptr(image.pixels)) : QString();
        const QVariant shown = b->property("commandImage");
        // A button without the property yet always has its picture decided on its first sync.
        if (!shown.isValid() || shown.toString() != key) {
            b->setIcon(pictured ? QIcon(ImagePicture(image)) : QIcon());
            if (pictured)
                b->setIconSize(QSize(image.width, image.height));
            b->setToolButtonStyle(pictured ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
            b->setProperty("commandImage", key);
        }
        // Unchecked while still checkable, so the button is drawn raised again: a button made
        // uncheckable forgets its check without being drawn anew.
        const bool checked = (style & TBBS_CHECKED) != 0;
        const bool checkable = (style & (TBBS_CHECKBOX | TBBS_CHECKED)) != 0;
        // Example: a checked toggle whose style loses both bits is made checkable, then unchecked,
        // which redraws it raised; only after that does it become uncheckable.
        if (b->isChecked() != checked) {
            b->setCheckable(true);
            b->setChecked(checked);
        }
        if (b->isCheckable() != checkable)
            b->setCheckable(checkable);
        b->setEnabled(!(style & TBBS_DISABLED));
        // Where the layout put the button (it left room for the face and the arrow).
        const auto* menu = dynamic_cast<const CMFCToolBarMenuButton*>(model);
        const bool dropDown = menu && menu->m_bDrawDownArrow;
        const QRect place(model->m_rect.left, model->m_rect.top, model->m_rect.Width(),
                          model->m_rect.Height());
        // A drop-down button's face gives up kDropDownArrowWidth pixels on its right to the arrow
        // placed just after it.
        const QRect r = place.adjusted(0, 0, dropDown ? -kDropDownArrowWidth : 0, 0);
        if (b->geometry() != r)
            b->setGeometry(r);
        b->show();
        QToolButton*& arrow = m_arrows[size_t(i)];
        if (!dropDown) {
            // A button that no longer draws an arrow loses its arrow widget.
            delete arrow;
            arrow = nullptr;
            continue;
        }
        if (!arrow) {
            arrow = new QToolButton(this);
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->setAutoRaise(true);
            arrow->setArrowType(Qt::DownArrow);
            // The arrow captures the index, so a click drops down whatever button the toolbar
            // holds at that index at the time.
            connect(arrow, &QToolButton::clicked, arrow, [h, i] {
                if (CMFCToolBar* toolbar = ModelOf(h))
                    toolbar->DropDown(i);
            });
        }
        arrow->setEnabled(!(style & TBBS_DISABLED));
        // r.right() is the last pixel column of the face, so the arrow starts one past it.
        const QRect a(r.right() + 1, r.top(), kDropDownArrowWidth, r.height());
        if (arrow->geometry() != a)
            arrow->setGeometry(a);
        arrow->show();
    }
}

} // namespace platform::display
