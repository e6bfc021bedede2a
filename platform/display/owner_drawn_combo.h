// A combo box whose rows its owner draws (CBS_OWNERDRAWFIXED): the closed field and every row
// of the open list show the picture the owner draws through WM_DRAWITEM, and the list's rows
// are as tall as WM_MEASUREITEM says. The texts are kept as well, for first-letter search.
// Keys the closed list has no use for (Ctrl with a key, the function keys, Enter and Escape)
// reach the model's combo as key messages, so the program's own handling and its shortcuts
// see them as they do on the platform; Qt would take Ctrl and a letter for a search.
#pragma once

#include "platform/windowing/window.h"

#include <QComboBox>

namespace platform::display {

class OwnerDrawnCombo : public QComboBox {
public:
    OwnerDrawnCombo(HWND hwnd, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // True when the key went to the model instead.
    bool PassToModel(QKeyEvent* event, bool down);

    HWND m_hwnd;
};

} // namespace platform::display
