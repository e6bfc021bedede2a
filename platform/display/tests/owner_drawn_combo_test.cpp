// An owner-drawn combo box shows what its owner draws, in the closed field and in every row of
// the open list, with the rows as tall as the owner measures them.
#include "platform/display/owner_drawn_combo.h"

#include "display_fixture.h"
#include "platform/graphics/gdi.h"
#include "platform/windowing/list_controls.h"
#include "platform/windowing/owner_draw.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>

namespace {

constexpr int kComboId = 4107;
constexpr int kRowHeight = 21;
constexpr COLORREF kRows[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210)};

std::vector<UINT>& DrawnStates() {
    static std::vector<UINT> states;
    return states;
}

// The owner: each row is its colour (the row's item data), with a black square at its left.
LRESULT OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = kRowHeight;
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        DrawnStates().push_back(dis->itemState);
        if (dis->itemID == UINT(-1))
            return TRUE;
        HBRUSH fill = CreateSolidBrush(COLORREF(dis->itemData));
        FillRect(dis->hDC, &dis->rcItem, fill);
        DeleteObject(fill);
        RECT mark{dis->rcItem.left + 2, dis->rcItem.top + 2, dis->rcItem.left + 8,
                  dis->rcItem.top + 8};
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        FillRect(dis->hDC, &mark, black);
        DeleteObject(black);
        return TRUE;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

QRgb Rgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

class OwnerDrawnComboTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        static const bool registered = [] {
            WNDCLASSW cls{};
            cls.lpfnWndProc = OwnerProc;
            cls.lpszClassName = L"OwnerDrawTestWindow";
            return RegisterClassW(&cls) != FALSE;
        }();
        ASSERT_TRUE(registered);
        m_owner =
            CreateWindowExW(0, L"OwnerDrawTestWindow", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            40, 30, 320, 240, nullptr, nullptr, nullptr, nullptr);
        m_windows.push_back(m_owner);
        m_combo = CreateWindowExW(
            0, WC_COMBOBOX, L"",
            WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 10, 10,
            160, 200, m_owner, reinterpret_cast<HMENU>(intptr_t(kComboId)), nullptr, nullptr);
        ASSERT_NE(m_combo, nullptr);
        for (COLORREF c : kRows) {
            const int at =
                int(SendMessageW(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Colour")));
            SendMessageW(m_combo, CB_SETITEMDATA, WPARAM(at), LPARAM(c));
        }
        SendMessageW(m_combo, CB_SETCURSEL, 1, 0);
        Pump();
        DrawnStates().clear();
    }

    HWND m_owner = nullptr, m_combo = nullptr;
};

TEST_F(OwnerDrawnComboTest, TheFieldAndEveryRowShowWhatTheOwnerDraws) {
    auto* shown = dynamic_cast<platform::display::OwnerDrawnCombo*>(Widget(m_combo));
    ASSERT_NE(shown, nullptr);
    const QImage field = shown->grab().toImage();
    field.save(QString::fromUtf8(TEST_BINARY_DIR) + QStringLiteral("/owner_drawn_field.png"));
    // The chosen row's picture fills the field, short of the frame and the arrow.
    EXPECT_EQ(field.pixel(field.width() / 3, field.height() / 2) & 0xFFFFFFu,
              Rgb(kRows[1]) & 0xFFFFFFu);
    ASSERT_FALSE(DrawnStates().empty());
    EXPECT_TRUE(DrawnStates().back() & ODS_COMBOBOXEDIT);

    shown->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = shown->view();
    ASSERT_TRUE(list->isVisible());
    const QImage rows = list->viewport()->grab().toImage();
    rows.save(QString::fromUtf8(TEST_BINARY_DIR) + QStringLiteral("/owner_drawn_rows.png"));
    for (int row = 0; row < 3; ++row) {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        EXPECT_EQ(r.height(), kRowHeight) << row;
        // Right of the black mark, past any highlight the list itself might draw.
        EXPECT_EQ(rows.pixel(r.left() + r.width() / 2, r.center().y()) & 0xFFFFFFu,
                  Rgb(kRows[row]) & 0xFFFFFFu)
            << row;
        EXPECT_EQ(rows.pixel(r.left() + 4, r.top() + 4) & 0xFFFFFFu, 0u) << row;
    }
    shown->hidePopup();
}

TEST_F(OwnerDrawnComboTest, RowsOfNoUsableSizeAreNotDrawn) {
    struct Case {
        int width, height;
    } cases[] = {{0, 15}, {120, 0}, {-5, 15}, {100000, 15}, {120, 100000}};
    for (const Case& c : cases)
        EXPECT_TRUE(platform::DrawOwnerDrawnRow(m_combo, 0, 0, c.width, c.height).empty())
            << c.width << " x " << c.height;
    EXPECT_TRUE(DrawnStates().empty());
    // A combo of its own drawing is no owner's business; a destroyed one draws blank.
    HWND plain = CreateWindowExW(0, WC_COMBOBOX, L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 100,
                                 m_owner, nullptr, nullptr, nullptr);
    EXPECT_FALSE(platform::IsOwnerDrawnCombo(plain));
    EXPECT_TRUE(platform::IsOwnerDrawnCombo(m_combo));
    EXPECT_FALSE(platform::IsOwnerDrawnCombo(m_owner));
    EXPECT_EQ(platform::MeasureOwnerDrawnRow(m_combo, 0), kRowHeight);
    DestroyWindow(plain);
    EXPECT_EQ(platform::DrawOwnerDrawnRow(plain, 0, 0, 4, 2).size(), 8u);
    EXPECT_EQ(platform::MeasureOwnerDrawnRow(plain, 0), 0);
}

} // namespace
