// The tab control of the window model as a row of Qt tabs over a framed panel (the pages of a
// property sheet lie on the panel). The model holds the tabs and the current one; a click on a tab,
// or Ctrl+Tab and Ctrl+PageDown (Ctrl+Shift+Tab and Ctrl+PageUp back) anywhere in its window,
// picks a tab in the model, which asks the parent; the row then shows what the model kept.
#pragma once

#include "platform/windowing/window.h"

#include <QWidget>

class QTabBar;

namespace platform::display {

class TabControlWidget : public QWidget {
public:
    TabControlWidget(HWND hwnd, QWidget* parent);
    // Model to widget: the tabs' texts and the current tab.
    void SyncFromModel();
    QTabBar* Bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Pick(int index);
    void Step(int step);

    HWND m_hwnd;
    QTabBar* m_bar;
};

} // namespace platform::display
