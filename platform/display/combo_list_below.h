// Combo boxes open their list below the field, as the platform's do: Qt's own look lays the
// open list over the field, centred on the chosen row, so that a list of one row covers the
// field and its arrow and looks as if nothing opened.
#pragma once

class QComboBox;

namespace platform::display {

void OpenListBelowField(QComboBox* combo);

} // namespace platform::display
