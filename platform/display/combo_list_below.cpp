#include "platform/display/combo_list_below.h"

#include <QApplication>
#include <QComboBox>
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
    // One for all combos, going with the application.
    static ListBelowStyle* style = [] {
        auto* s = new ListBelowStyle;
        s->setParent(qApp);
        return s;
    }();
    combo->setStyle(style);
}

} // namespace platform::display
