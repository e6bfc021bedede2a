#include "platform/display/tab_control_widget.h"

#include "platform/display/presenter.h"
#include "platform/graphics/gdi.h"
#include "platform/windowing/message.h"
#include "platform/windowing/tab_control.h"

#include <QPainter>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <vector>

namespace platform::display {

namespace {

// What the person did reaches the model at the next safe point, as posted input would.
void Defer(std::function<void()> act) {
    if (Presenter* p = Presenter::Instance())
        p->Defer(std::move(act));
    else
        act();
}

QString TabText(HWND hwnd, int i) {
    wchar_t buffer[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 256;
    SendMessageW(hwnd, TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    return QString::fromWCharArray(buffer);
}

} // namespace

TabControlWidget::TabControlWidget(HWND hwnd, QWidget* parent)
    : QWidget(parent), m_hwnd(hwnd), m_bar(new QTabBar(this)) {
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) { Pick(index); });
    // The keys step through the pages wherever the keyboard is in the window, as every property
    // sheet lets them.
    // Shift+Tab comes as Backtab from some keyboards and as Tab from others; Qt may take the two
    // for one key, which makes them ambiguous: either way it is one step.
    const std::vector<std::pair<QKeySequence, int>> keys = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        const int by = step;
        connect(shortcut, &QShortcut::activated, this, [this, by] { Step(by); });
        connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, by] { Step(by); });
    }
}

void TabControlWidget::Pick(int index) {
    const HWND h = m_hwnd;
    Defer([h, index] {
        if (IsWindow(h))
            SelectTab(h, index);
    });
}

void TabControlWidget::Step(int step) {
    if (!isVisible() || !isEnabled())
        return;
    const HWND h = m_hwnd;
    Defer([h, step] {
        if (IsWindow(h))
            StepTab(h, step);
    });
}

void TabControlWidget::SyncFromModel() {
    const QSignalBlocker quiet(m_bar);
    const int n = int(SendMessageW(m_hwnd, TCM_GETITEMCOUNT, 0, 0));
    while (m_bar->count() > n)
        m_bar->removeTab(m_bar->count() - 1);
    for (int i = 0; i < n; ++i) {
        const QString text = TabText(m_hwnd, i);
        if (i >= m_bar->count())
            m_bar->addTab(text);
        else if (m_bar->tabText(i) != text)
            m_bar->setTabText(i, text);
    }
    const int current = int(SendMessageW(m_hwnd, TCM_GETCURSEL, 0, 0));
    if (current >= 0 && current < n && m_bar->currentIndex() != current)
        m_bar->setCurrentIndex(current);
    const int height = m_bar->sizeHint().height();
    if (m_bar->geometry() != QRect(0, 0, width(), height)) {
        m_bar->setGeometry(0, 0, width(), height);
        update();
    }
}

void TabControlWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
}

void TabControlWidget::paintEvent(QPaintEvent*) {
    // The panel the pages lie on, joined to the current tab as the style draws it.
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_bar->size();
    frame.tabBarRect = m_bar->geometry();
    frame.selectedTabRect = m_bar->tabRect(m_bar->currentIndex());
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    frame.rect = rect().adjusted(0, std::max(0, m_bar->height() - overlap), 0, 0);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    // Inside the frame the panel has the dialogs' face, as the pages lying on it.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int inset = frame.lineWidth + 1;
    painter.fillRect(frame.rect.adjusted(inset, inset, -inset, -inset),
                     QColor(int(face & 0xFF), int((face >> 8) & 0xFF), int((face >> 16) & 0xFF)));
}

} // namespace platform::display
