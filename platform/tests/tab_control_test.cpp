#include "platform/windowing/tab_control.h"

#include "platform/framework/wnd.h"
#include "platform/windowing/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kTabsId = 12288;

// A parent that records the notifications and may keep the current tab.
struct Parent : CWnd {
    std::vector<UINT> heard;
    // The tab current while each notification was told.
    std::vector<int> current;
    bool keep = false;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) override {
        if (msg == WM_NOTIFY) {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
            EXPECT_EQ(int(wp), kTabsId);
            EXPECT_EQ(hdr->idFrom, UINT_PTR(kTabsId));
            heard.push_back(hdr->code);
            current.push_back(int(::SendMessageW(hdr->hwndFrom, TCM_GETCURSEL, 0, 0)));
            if (r)
                *r = hdr->code == TCN_SELCHANGING && keep ? TRUE : FALSE;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, r);
    }
};

struct TabControlTest : ::testing::Test {
    Parent parent;
    HWND tabs = nullptr;
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"p", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        tabs = CreateWindowExW(0, WC_TABCONTROL, L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                               parent.m_hWnd, reinterpret_cast<HMENU>(intptr_t(kTabsId)), nullptr,
                               nullptr);
        ASSERT_NE(tabs, nullptr);
        for (const wchar_t* text : {L"Output", L"Selection", L"Sorting"})
            Insert(int(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)), text);
    }
    void TearDown() override { parent.DestroyWindow(); }
    int Insert(int at, const wchar_t* text) {
        std::wstring copy = text;
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = copy.data();
        return int(
            SendMessageW(tabs, TCM_INSERTITEMW, WPARAM(at), reinterpret_cast<LPARAM>(&item)));
    }
    std::wstring Text(int i) {
        wchar_t buffer[6] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 6;
        return SendMessageW(tabs, TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item))
                   ? std::wstring(buffer)
                   : L"-";
    }
    int Current() { return int(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)); }
};

TEST_F(TabControlTest, TabsKeepTheirTextsAndTheFirstIsCurrent) {
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(Text(0), L"Outpu"); // cut to the buffer given
    EXPECT_EQ(Text(2), L"Sorti");
    EXPECT_EQ(Text(3), L"-");
    // A tab put before the current one leaves the same tab current.
    EXPECT_EQ(Insert(0, L"Cutter"), 0);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(SendMessageW(tabs, TCM_DELETEITEM, 0, 0), TRUE);
    EXPECT_EQ(Current(), 0);
    // Setting the current tab by message tells nobody.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 2, 0), 0);
    EXPECT_EQ(SendMessageW(tabs, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_EQ(Current(), 2);
    EXPECT_TRUE(parent.heard.empty());
}

TEST_F(TabControlTest, APickedTabAsksTheParentFirstAndTellsItAfter) {
    EXPECT_TRUE(platform::SelectTab(tabs, 1));
    EXPECT_EQ(parent.heard, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(parent.current, (std::vector<int>{0, 1}));
    // The parent keeps the tab: nothing changes and no change is told.
    parent.heard.clear();
    parent.keep = true;
    EXPECT_FALSE(platform::SelectTab(tabs, 2));
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(parent.heard, (std::vector<UINT>{TCN_SELCHANGING}));
}

TEST_F(TabControlTest, StepsGoRoundTheRow) {
    struct Case {
        int from, step, to;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{2, 1, 0}, Case{0, -1, 2}, Case{1, -1, 0}}) {
        SendMessageW(tabs, TCM_SETCURSEL, WPARAM(c.from), 0);
        EXPECT_TRUE(platform::StepTab(tabs, c.step)) << c.from << " by " << c.step;
        EXPECT_EQ(Current(), c.to) << c.from << " by " << c.step;
    }
}

TEST_F(TabControlTest, NothingIsPickedOnADisabledRowOrOutsideIt) {
    EXPECT_FALSE(platform::SelectTab(tabs, 3));
    EXPECT_FALSE(platform::SelectTab(tabs, 0)); // already current
    EnableWindow(tabs, FALSE);
    EXPECT_FALSE(platform::SelectTab(tabs, 1));
    EXPECT_FALSE(platform::StepTab(tabs, 1));
    EXPECT_FALSE(platform::SelectTab(parent.m_hWnd, 0)); // not a tab control
    SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
    EnableWindow(tabs, TRUE);
    EXPECT_EQ(Current(), -1);
    EXPECT_FALSE(platform::StepTab(tabs, 1));
    EXPECT_TRUE(parent.heard.empty());
}

} // namespace
