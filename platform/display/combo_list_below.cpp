#include "platform/display/combo_list_below.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>

namespace platform::display {

namespace {

class ListBelowStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

void OpenListBelowField(QComboBox* combo) {
    // One for all combos, going with the application (the display may start again after).
    static QPointer<ListBelowStyle> style;
    if (!style) {
        style = new ListBelowStyle;
        style->setParent(qApp);
    }
    combo->setStyle(style);
}

} // namespace platform::display
