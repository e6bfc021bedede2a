#include "kelvane/quintar.h"

#include "platform/framework/create_context.h"
#include "platform/framework/document.h"
#include "platform/graphics/dc.h"
#include "platform/graphics/gdi_objects.h"
#include "platform/graphics/surface.h"
#include "platform/windowing/scroll_bar.h"
#include "platform/windowing/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

// A sheet twice as wide as high, and a reader that draws one placed copy: a diagonal across the
// sheet's left half.
class TileView : public ::testing::Test {
protected:
    void SetUp() override {
        m_doc.m_bAutoDelete = FALSE; // the test's, not its last view's
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, L"tiles", WS_POPUP | WS_VISIBLE,
                                     CRect(0, 0, 420, 320), nullptr, 0));
        CCreateContext context;
        context.m_pCurrentDoc = &m_doc;
        m_view = new CQuintar;
        ASSERT_TRUE(m_view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 320),
                                   &m_frame, 1, &context));
    }
    void TearDown() override {
        CQuintar::SetSheetReader({});
        m_frame.DestroyWindow();
    }
    void Read(bool holdsSheet, CQuintar::SheetExtents sheet = {0, 0, 2000000, 1000000}) {
        CQuintar::SetSheetReader(
            {[holdsSheet, sheet](CDocument*, CQuintar::SheetExtents& s) {
                 s = sheet;
                 return holdsSheet;
             },
             [this](CDocument* doc, CDC* dc, const RECT& device, const CQuintar::SheetExtents&) {
                 m_drawnFor = doc;
                 m_device = device;
                 const LONG w = device.right - device.left, h = device.bottom - device.top;
                 const CRect box(device.left + w / 8, device.top + h / 4, device.left + w / 2,
                                 device.top + h * 3 / 4);
                 dc->FillSolidRect(&box, RGB(0, 0, 255));
             }});
    }
    // Every pixel of the client area, as the window shows it now.
    std::vector<COLORREF> Shown() {
        CRect client;
        m_view->CWnd::GetClientRect(&client);
        std::vector<COLORREF> pixels;
        platform::Surface* surface = platform::GetWindowSurface(m_view->m_hWnd);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                pixels.push_back(surface->Pixel(x, y));
        return pixels;
    }
    void Redraw() {
        m_view->Invalidate(TRUE);
        m_view->UpdateWindow();
    }
    COLORREF Pixel(int x, int y) {
        m_view->Invalidate(TRUE);
        m_view->UpdateWindow();
        return platform::GetWindowSurface(m_view->m_hWnd)->Pixel(x, y);
    }

    CWnd m_frame;
    CDocument m_doc;
    CQuintar* m_view = nullptr;
    CDocument* m_drawnFor = nullptr;
    RECT m_device{};
};

TEST_F(TileView, TheSheetIsShownWholeWithItsOutlineAndWhatItHolds) {
    Read(true);
    Redraw();
    const CRect at = m_view->SheetOnClient();
    CRect client;
    m_view->CWnd::GetClientRect(&client);
    // Twice as wide as high: the width decides, the margin on both sides, centred in height.
    EXPECT_NEAR(at.left, CQuintar::kMargin, 1);
    EXPECT_NEAR(client.right - at.right, CQuintar::kMargin, 1);
    EXPECT_NEAR(at.Width(), 2 * at.Height(), 2);
    EXPECT_NEAR(at.top - client.top, client.bottom - at.bottom, 2);
    EXPECT_EQ(Pixel(5, 5), COLORREF(0xA0A0A0));          // round the sheet
    EXPECT_EQ(Pixel(at.left, at.top + 50), COLORREF(0)); // the outline
    EXPECT_EQ(Pixel(at.right - 1, at.top + 50), COLORREF(0));
    EXPECT_EQ(Pixel(at.left + 300, at.bottom - 1), COLORREF(0));
    EXPECT_EQ(Pixel(at.left + 300, at.top + 50), COLORREF(0xFFFFFF)); // the empty sheet
    EXPECT_EQ(m_drawnFor, &m_doc);
    EXPECT_EQ(CRect(m_device), at);
    EXPECT_EQ(Pixel(at.left + at.Width() / 4, at.top + at.Height() / 2), COLORREF(0xFF0000));
}

// A roll 50 m long is shown whole at first; the wheel's steps zoom about the pointer, within
// bounds, and whatever the zoom or the scroll, the window shows what a redraw draws.
TEST_F(TileView, ARollIsShownWholeZoomsAndScrollsAndEqualsItsRedraw) {
    Read(true, {0, 0, 1000000, 50000000});
    Redraw();
    CRect client;
    m_view->CWnd::GetClientRect(&client);
    const CRect whole = m_view->SheetOnClient();
    EXPECT_GE(whole.top, client.top + CQuintar::kMargin - 1);
    EXPECT_LE(whole.bottom, client.bottom - CQuintar::kMargin + 1);
    EXPECT_GT(whole.Width(), 0);

    const CPoint at(whole.CenterPoint().x, whole.bottom - 20);
    const LPARAM screenPoint = [&] {
        POINT p{at.x, at.y};
        ::ClientToScreen(m_view->m_hWnd, &p);
        return MAKELPARAM(WORD(p.x), WORD(p.y));
    }();
    for (int i = 0; i < 6; ++i)
        m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(120)), screenPoint);
    m_view->UpdateWindow();
    const CRect closer = m_view->SheetOnClient();
    // Six steps of three halves: about 11 times, the point under the pointer kept.
    EXPECT_NEAR(double(closer.Height()) / whole.Height(), 11.39, 0.5);
    const double along = double(at.y - whole.top) / whole.Height();
    EXPECT_NEAR(closer.top + along * closer.Height(), at.y, 2);
    std::vector<COLORREF> zoomed = Shown();
    Redraw();
    EXPECT_EQ(Shown(), zoomed) << "the zoomed view is not its redraw";

    // Scrolled a line and a page: the pixels moved are the pixels drawn.
    for (UINT code : {UINT(SB_LINEUP), UINT(SB_PAGEUP), UINT(SB_LINERIGHT)}) {
        m_view->SendMessage(code == SB_LINERIGHT ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, 0), 0);
        m_view->UpdateWindow();
        const std::vector<COLORREF> scrolled = Shown();
        Redraw();
        EXPECT_EQ(Shown(), scrolled) << "scrolled by " << code;
    }

    // Back out, and no further than a few sheets wide.
    for (int i = 0; i < 20; ++i)
        m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), screenPoint);
    m_view->UpdateWindow();
    const CRect far = m_view->SheetOnClient();
    EXPECT_LT(far.Height(), whole.Height());
    EXPECT_GT(far.Height() * CQuintar::kMaxZoomOut * 3 / 2, whole.Height() - 2 * CQuintar::kMargin);
    // The program's zoom commands: in; at a scale, where a screen pixel shows a millimetre at
    // 100 %, so the 1 m wide roll is 1000 pixels wide at 100 % and 250 at 25 %; and to fit,
    // where it shows whole again.
    constexpr UINT kIn = 101, kOut = 102, kFit = 103, k100 = 104, k25 = 105;
    CQuintar::SetZoomCommands({kIn, kOut, {kFit}, {{k100, 1}, {k25, 0.25}}, [] { return 1000.0; }});
    EXPECT_TRUE(m_view->OnCmdMsg(kFit, CN_COMMAND, nullptr, &m_view)); // offered
    EXPECT_FALSE(m_view->OnCmdMsg(106, CN_COMMAND, nullptr, &m_view));
    m_view->SendMessage(WM_COMMAND, kIn, 0);
    EXPECT_GT(m_view->SheetOnClient().Height(), far.Height());
    m_view->SendMessage(WM_COMMAND, k100, 0);
    EXPECT_NEAR(m_view->SheetOnClient().Width(), 1000, 2);
    m_view->SendMessage(WM_COMMAND, k25, 0);
    EXPECT_NEAR(m_view->SheetOnClient().Width(), 250, 2);
    m_view->SendMessage(WM_COMMAND, kFit, 0);
    m_view->UpdateWindow();
    EXPECT_EQ(m_view->SheetOnClient(), whole);
    CQuintar::SetZoomCommands({});
}

TEST_F(TileView, WithoutASheetTheWindowIsAnEmptyPage) {
    EXPECT_EQ(Pixel(5, 5), COLORREF(0xFFFFFF)); // no reader
    Read(false);
    EXPECT_EQ(Pixel(5, 5), COLORREF(0xFFFFFF));
    EXPECT_EQ(Pixel(210, 160), COLORREF(0xFFFFFF));
    EXPECT_EQ(m_drawnFor, nullptr);
}

} // namespace
