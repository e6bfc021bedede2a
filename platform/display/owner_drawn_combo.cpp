#include "platform/display/owner_drawn_combo.h"

#include "platform/display/key_map.h"
#include "platform/windowing/message.h"
#include "platform/windowing/owner_draw.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStylePainter>

namespace platform::display {

namespace {

QImage RowPicture(HWND hwnd, int row, UINT state, QSize size) {
    std::vector<uint32_t> pixels = DrawOwnerDrawnRow(hwnd, row, state, size.width(), size.height());
    if (pixels.empty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        const uint32_t* from = pixels.data() + size_t(y) * size_t(size.width());
        for (int x = 0; x < size.width(); ++x)
            line[x] = from[x] | 0xFF000000u;
    }
    return picture;
}

// The open list's rows, drawn by the owner.
class OwnerDrawnRows : public QAbstractItemDelegate {
public:
    OwnerDrawnRows(HWND hwnd, QObject* parent) : QAbstractItemDelegate(parent), m_hwnd(hwnd) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        UINT state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if (!(option.state & QStyle::State_Enabled))
            state |= ODS_DISABLED;
        const QImage row = RowPicture(m_hwnd, index.row(), state, option.rect.size());
        if (!row.isNull())
            painter->drawImage(option.rect.topLeft(), row);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int measured = MeasureOwnerDrawnRow(m_hwnd, index.row());
        return QSize(option.rect.width(),
                     measured > 0 ? measured : option.fontMetrics.height() + 2);
    }

private:
    HWND m_hwnd;
};

} // namespace

OwnerDrawnCombo::OwnerDrawnCombo(HWND hwnd, QWidget* parent) : QComboBox(parent), m_hwnd(hwnd) {
    setItemDelegate(new OwnerDrawnRows(hwnd, this));
}

void OwnerDrawnCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and the arrow are the style's; what the field shows is the owner's.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    UINT state = ODS_COMBOBOXEDIT;
    if (hasFocus())
        state |= ODS_SELECTED | ODS_FOCUS;
    if (!isEnabled())
        state |= ODS_DISABLED;
    const QImage row = RowPicture(m_hwnd, currentIndex(), state, field.size());
    if (!row.isNull())
        painter.drawImage(field.topLeft(), row);
}

void OwnerDrawnCombo::keyPressEvent(QKeyEvent* event) {
    if (!PassToModel(event, true))
        QComboBox::keyPressEvent(event);
}

void OwnerDrawnCombo::keyReleaseEvent(QKeyEvent* event) {
    if (!PassToModel(event, false))
        QComboBox::keyReleaseEvent(event);
}

bool OwnerDrawnCombo::PassToModel(QKeyEvent* event, bool down) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    const bool command =
        ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key != Qt::Key_Control) ||
        key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter ||
        (key >= Qt::Key_F1 && key <= Qt::Key_F24);
    const int vk = command && IsWindow(m_hwnd) ? VirtualKeyFromQt(key, mods) : 0;
    if (!vk)
        return false;
    SetKeyDown(VK_SHIFT, (mods & Qt::ShiftModifier) != 0);
    SetKeyDown(VK_CONTROL, (mods & Qt::ControlModifier) != 0);
    SetKeyDown(vk, down);
    // Repeat count 1; bit 30 the previous state, bit 31 set on release.
    DWORD flags = 1;
    if (event->isAutoRepeat() || !down)
        flags |= 1u << 30;
    if (!down)
        flags |= 1u << 31;
    PostInputMessage(m_hwnd, down ? WM_KEYDOWN : WM_KEYUP, WPARAM(vk), LPARAM(flags));
    event->accept();
    return true;
}

} // namespace platform::display
