#include "platform/display/colour_picker.h"

#include "display_fixture.h"
#include "platform/windowing/colour_dialog.h"
#include "platform/windowing/dialog_template.h"

#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using ColourPickerTest = DisplayTest;

// The colour dialog run from `colour`, which holds the answer after OK.
BOOL Choose(COLORREF* colour) {
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.rgbResult = *colour;
    cc.Flags = CC_RGBINIT;
    const BOOL chosen = ChooseColorW(&cc);
    *colour = cc.rgbResult;
    return chosen;
}

// The person picks a colour in the picker and presses OK or Cancel.
TEST_F(ColourPickerTest, TheColourPickedIsTheDialogsAnswerOnOk) {
    struct Case {
        int button;
        BOOL chosen;
        COLORREF result;
    } cases[] = {{IDOK, TRUE, RGB(10, 200, 30)}, {IDCANCEL, FALSE, RGB(1, 2, 3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QColor shownAtFirst;
        bool fits = false;
        platform::ScopedDialogResponder r([&](HWND h, UINT id) {
            ASSERT_EQ(id, platform::kColourDialogId);
            Pump();
            auto* picker = Widget(h)->findChild<QColorDialog*>();
            ASSERT_NE(picker, nullptr);
            shownAtFirst = picker->currentColor();
            Pump(); // the grown dialog and its moved buttons reach the screen
            QWidget* ok = Widget(GetDlgItem(h, IDOK));
            fits = ok && ok->isVisible() && Widget(h)->rect().contains(picker->geometry()) &&
                   Widget(h)->rect().contains(ok->geometry()) &&
                   ok->geometry().top() > picker->geometry().bottom();
            picker->setCurrentColor(QColor(10, 200, 30));
            if (c.button == IDOK)
                Widget(h)->grab().save(QString::fromUtf8(TEST_BINARY_DIR) +
                                       QStringLiteral("/colour_picker.png"));
            auto* button = qobject_cast<QPushButton*>(Widget(GetDlgItem(h, c.button)));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        COLORREF result = RGB(1, 2, 3);
        EXPECT_EQ(Choose(&result), c.chosen);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(shownAtFirst, QColor(1, 2, 3));
        EXPECT_TRUE(fits);
    }
}

// With the keyboard in one of the picker's fields, Escape is the dialog's Cancel and Return its
// OK, as anywhere else in a dialog; the picker is part of the dialog, not one of its own.
TEST_F(ColourPickerTest, EscapeAndReturnInThePickersFieldsEndTheDialog) {
    struct Case {
        Qt::Key key;
        bool onButton; // the picker's own "Pick Screen Color", else its red field
        BOOL chosen;
        COLORREF result;
    } cases[] = {{Qt::Key_Escape, false, FALSE, RGB(1, 2, 3)},
                 {Qt::Key_Return, false, TRUE, RGB(10, 200, 30)},
                 {Qt::Key_Escape, true, FALSE, RGB(1, 2, 3)},
                 {Qt::Key_Return, true, TRUE, RGB(10, 200, 30)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.onButton ? " on a button" : " in a field"));
        bool ended = false, pickerShown = false;
        platform::ScopedDialogResponder r([&](HWND h, UINT) {
            Pump();
            auto* picker = Widget(h)->findChild<QColorDialog*>();
            ASSERT_NE(picker, nullptr);
            picker->setCurrentColor(QColor(10, 200, 30));
            QApplication::setActiveWindow(Widget(h));
            // The red field: Return takes what it shows, which is the colour's own red.
            QWidget* field = nullptr;
            for (QSpinBox* f : picker->findChildren<QSpinBox*>())
                if (!field && f->value() == 10)
                    field = f;
            if (c.onButton)
                field = picker->findChild<QPushButton*>();
            ASSERT_NE(field, nullptr);
            field->setFocus();
            Pump();
            // Tab or a click took the keyboard into the picker: it stays there.
            EXPECT_TRUE(field->hasFocus());
            QTest::keyClick(field, c.key);
            Pump();
            ended = platform::IsDialogEnded(h);
            pickerShown = picker->isVisible();
            if (!ended)
                EndDialog(h, IDCANCEL);
        });
        COLORREF result = RGB(1, 2, 3);
        EXPECT_EQ(Choose(&result), c.chosen);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(ended) << "the dialog is still open";
        EXPECT_TRUE(pickerShown || ended) << "the picker went, its dialog stays";
    }
}

} // namespace
