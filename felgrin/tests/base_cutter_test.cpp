#include "felgrin/base_cutter.h"

#include "cutter_fixture.h"
#include "felgrin/dmpl_cutter.h"

#include "platform/windowing/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BaseCutter : public CutterTest {};

// On the file port, at origin 1 so that data units divide straight into steps, sent home at the
// end of each output.
void OnTheFilePort(CBaseCutter& c) {
    c.SetPortName(L"FILE");
    c.fnSetOrigin(1);
    c.fnSetReturnToZero(1);
}

// One output of a 2 mm square at (1000, 2000), sent home at its end.
void SendSquare(CBaseCutter& c) {
    ASSERT_EQ(c.StartOutput(0, 1), 0);
    POINT start = {1000, 2000};
    ASSERT_EQ(c.PolyMoveTo(&start, 1), 0);
    POINT sides[] = {{3000, 2000}, {3000, 4000}, {1000, 4000}, {1000, 2000}};
    ASSERT_EQ(c.PolyLineTo(sides, 4), 0);
    ASSERT_EQ(c.ReturnToZero(), 0);
    c.EndOutput();
}

TEST_F(BaseCutter, SecondOutputWritesItsFirstMoveAlthoughItEqualsTheLastPoint) {
    CDMPLCutter c;
    OnTheFilePort(c);
    ASSERT_EQ(c.StartDocW(), 0);
    SendSquare(c);
    SendSquare(c);
    c.EndDoc();
    // The cutter went home in between: without the move the pen would go down at home.
    const char square[] = ",40,80,D,120,80,120,160,40,160,40,80,U,0,80,0,0";
    EXPECT_EQ(ReadFile("output.spl"),
              std::string(";:HOA,ECN,U,;:HOA,ECN,U,,U") + square + ";:HOA,ECN,U,U" + square);
}

// A dialect of its own: its tool words and points go through the base's surface, and every
// move of the base (the moves, the cuts, the way home) comes out in its words.
class CPlotterWordsCutter : public CBaseCutter {
public:
    int PenUp() override {
        return Word("PU;", [this] { return CBaseCutter::PenUp(); });
    }
    int PenDown() override {
        return Word("PD;", [this] { return CBaseCutter::PenDown(); });
    }

protected:
    int WritePoint(POINT* p) override {
        return WriteString("PA" + std::to_string(p->x) + " " + std::to_string(p->y) + ";");
    }

private:
    template <class Base> int Word(const char* word, Base base) {
        int r = WriteString(word);
        return r == 0 ? base() : r;
    }
};

TEST_F(BaseCutter, ADialectWritesItsOwnToolWordsAndPoints) {
    CPlotterWordsCutter c;
    OnTheFilePort(c);
    ASSERT_EQ(c.StartDocW(), 0);
    SendSquare(c);
    c.EndDoc();
    EXPECT_EQ(ReadFile("output.spl"), "PU;PA40 80;PD;PA120 80;PA120 160;PA40 160;PA40 80;"
                                      "PU;PA0 80;PA0 0;");
}

// The file port carries a roll as a port would: each job of the roll goes on at the end of
// "output.spl", and the next roll (a new cutter document) starts the file anew.
TEST_F(BaseCutter, TheFilePortStartsItsFileAnewForEachRoll) {
    CDMPLCutter c;
    OnTheFilePort(c);
    const char square[] = ",40,80,D,120,80,120,160,40,160,40,80,U,0,80,0,0";
    for (int roll = 0; roll < 2; ++roll) {
        ASSERT_EQ(c.StartDocW(), 0);
        for (int job = 0; job <= roll; ++job)
            SendSquare(c);
        c.EndDoc();
    }
    // The second roll's two jobs; the first roll's job is gone.
    const std::string job = std::string(";:HOA,ECN,U,U") + square;
    EXPECT_EQ(ReadFile("output.spl"), job + job);
}

TEST_F(BaseCutter, OriginsOutsideZeroToFourAreStoredAsZero) {
    struct Case {
        int given;
        int stored;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {4, 4}, {5, 0}, {1000, 0}};
    for (const Case& k : cases) {
        CDMPLCutter c;
        c.fnSetOrigin(k.given);
        EXPECT_EQ(c.fnGetiOrigin(), k.stored) << k.given;
        EXPECT_EQ(c.fnGetOrigin(), k.stored) << k.given;
    }
    // An unknown origin cuts as origin 0, not mirrored as origin 2 would.
    CDMPLCutter zero, odd;
    CWindow media(0, 0, 1000, 2000);
    zero.SetExtents(&media);
    odd.SetExtents(&media);
    zero.fnSetOrigin(0);
    odd.fnSetOrigin(7);
    POINT p = {100, 50};
    POINT a = zero.TransformPoint(&p), b = odd.TransformPoint(&p);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
}

// Messages a test window was handed.
std::vector<UINT>* g_handled = nullptr;

LRESULT NotingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_handled && msg >= WM_USER)
        g_handled->push_back(msg);
    return DefWindowProcW(h, msg, wp, lp);
}

TEST_F(BaseCutter, ProcessMessagesDispatchesWhatIsQueuedAsTheMessageLoopDoes) {
    static const bool registered = [] {
        WNDCLASSW cls{};
        cls.lpfnWndProc = NotingProc;
        cls.lpszClassName = L"CutterNotingWindow";
        return RegisterClassW(&cls) != 0;
    }();
    ASSERT_TRUE(registered);
    std::vector<UINT> handled;
    g_handled = &handled;
    HWND wnd = CreateWindowExW(0, L"CutterNotingWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    CDMPLCutter c;
    PostMessageW(wnd, WM_USER + 1, 0, 0);
    PostMessageW(wnd, WM_USER + 2, 0, 0);
    c.fnProcessMessages();
    EXPECT_EQ(handled, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    PostMessageW(wnd, WM_USER + 3, 0, 0);
    c.fnMessageLoop();
    EXPECT_EQ(handled.back(), UINT(WM_USER + 3));
    DestroyWindow(wnd);
    g_handled = nullptr;
}

} // namespace
