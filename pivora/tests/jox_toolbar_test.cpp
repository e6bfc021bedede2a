/*
 * Tests for a toolbar wrapper: whether an application parameter keeps or strips the flat style,
 * how separators are tidied around hidden buttons, and how layout waits while the bar is hidden.
 * The fixture registers one toolbar template and creates a visible frame before each test. It
 * destroys that frame afterwards. Separators reads the shown state of each separator in bar order,
 * so the tests can compare a whole row at once.
 */
#include "pivora/jox_toolbar.h"

#include "design_fixture.h"
#include "platform/framework/frame_wnd.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kBar = 800, kA = 801, kB = 802;

class JoxToolbarTest : public DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        // The tests read four separators from this template, one for each zero in the list: one
        // before kA, two between kA and kB, and one after kB.
        platform::RegisterToolBarTemplate({kBar, 16, 15, {0, kA, 0, 0, kB, 0}});
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    }
    void TearDown() override {
        frame->DestroyWindow();
        DesignTest::TearDown();
    }
    // Returns one entry per separator, in button order, holding whether it is visible. Buttons are
    // skipped.
    std::vector<BOOL> Separators(CJoxToolbar& bar) {
        std::vector<BOOL> shown;
        for (int i = 0; i < bar.GetCount(); ++i)
            if (bar.GetButton(i)->IsSeparator())
                shown.push_back(bar.GetButton(i)->IsVisible());
        return shown;
    }
    CFrameWnd* frame = nullptr;
};

// A default Create gives a flat bar that also carries CBRS_HIDE_INPLACE. Once "Flat Toolbar
// Buttons" is set to 0, a CreateEx that asks for TBSTYLE_FLAT gets only TBSTYLE_TOOLTIPS.
TEST_F(JoxToolbarTest, FlatButtonsFollowTheParameter) {
    CJoxToolbar flat;
    ASSERT_TRUE(flat.Create(frame));
    EXPECT_EQ(flat.GetToolBarStyle(), TBSTYLE_FLAT);
    EXPECT_TRUE(flat.GetBarStyle() & CBRS_HIDE_INPLACE);
    QvSetAppParam(L"Flat Toolbar Buttons", 0);
    CJoxToolbar plain;
    ASSERT_TRUE(plain.CreateEx(frame, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS));
    EXPECT_EQ(plain.GetToolBarStyle(), TBSTYLE_TOOLTIPS);
}

TEST_F(JoxToolbarTest, SeparatorsAreTidiedAroundTheVisibleButtons) {
    CJoxToolbar bar;
    ASSERT_TRUE(bar.Create(frame));
    ASSERT_TRUE(bar.LoadToolBar(kBar));
    EXPECT_EQ(bar.HideDuplicateSeparators(), 1);
    // Of the four separators, only the one right after kA is left shown.
    EXPECT_EQ(Separators(bar), (std::vector<BOOL>{FALSE, TRUE, FALSE, FALSE}));
    EXPECT_EQ(bar.HideDuplicateSeparators(), 0); // nothing left to change
    // Hiding every button between two separators hides one of them.
    EXPECT_EQ(bar.HideButton(kB, 1), 1);
    // Hiding a button that is already hidden reports no change.
    EXPECT_EQ(bar.HideButton(kB, 1), 0);
    EXPECT_EQ(bar.HideDuplicateSeparators(), 1);
    EXPECT_EQ(Separators(bar), (std::vector<BOOL>{FALSE, FALSE, FALSE, FALSE}));
    // An id that is not on the bar is reported as 0.
    EXPECT_EQ(bar.HideButton(4242, 1), 0);
}

TEST_F(JoxToolbarTest, ChangesWhileHiddenWaitForRedraw) {
    CJoxToolbar bar;
    // Without WS_VISIBLE the bar is hidden, so the hide below marks the layout as pending instead
    // of laying it out.
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | CBRS_TOP));
    ASSERT_TRUE(bar.LoadToolBar(kBar));
    EXPECT_EQ(bar.HideButton(kA, 1), 1);
    EXPECT_EQ(bar.IsLayoutPending(), 1);
    // Turning redraw on runs the pending layout.
    bar.SetRedraw(1);
    EXPECT_EQ(bar.IsLayoutPending(), 0);
    EXPECT_TRUE(bar.GetButton(1)->m_rect.IsRectEmpty()); // laid out without the hidden button
}

} // namespace
