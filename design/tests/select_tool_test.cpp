#include "design/select_tool.h"

#include "design/item_echo.h"
#include "design/tests/tool_fixture.h"
#include "pivora/app_params.h"
#include "pivora/select.h"
#include "platform/graphics/surface.h"
#include "platform/windowing/cursor.h"
#include "qvutils/qv_utils.h"
#include "vector/vector_article.h"
#include "vector/vector_item.h"

#include <map>
#include <tuple>
#include <vector>

namespace {

using SelectToolTest = SelectToolHost;
using Sel = std::vector<std::pair<CArticle*, int>>;

TEST_F(SelectToolTest, ClicksSelectWithTheKeysReadAtThePress) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    CArticle* b = Box(CWindow(40000, 10000, 50000, 20000));
    CArticle* group = new CArticle;
    page->RootArticle()->AddChild(group);
    CArticle* child = Box(CWindow(10000, 60000, 20000, 70000), group);
    Box(CWindow(30000, 60000, 40000, 70000), group);

    Click(Centre(a));
    EXPECT_EQ(Selection(), (Sel{{a, 1}}));
    EXPECT_EQ(select->ReferenceHint(), 1);
    Click(Centre(b), MK_SHIFT);
    EXPECT_EQ(Selection(), (Sel{{a, 1}, {b, 1}}));
    // Clicking a selected article keeps the selection and makes it the last one.
    Click(Centre(a));
    EXPECT_EQ(Selection(), (Sel{{b, 1}, {a, 1}}));
    // Shift does not toggle off.
    Click(Centre(b), MK_SHIFT);
    EXPECT_EQ(Selection(), (Sel{{a, 1}, {b, 1}}));
    // A child selects its top-level article; with "S" the child itself; Ctrl its item.
    Click(Centre(child));
    EXPECT_EQ(Selection(), (Sel{{group, 1}}));
    // A child of an article selected as a whole is not selected on its own.
    SetKey('S', true);
    Click(Centre(child), MK_SHIFT);
    EXPECT_EQ(Selection(), (Sel{{group, 1}}));
    Click(Centre(child));
    SetKey('S', false);
    EXPECT_EQ(Selection(), (Sel{{child, 1}}));
    Click(Centre(a), MK_CONTROL);
    EXPECT_EQ(Selection(), (Sel{{a, 2}}));
    // With a selection the right button opens the menu; Escape clears.
    Mouse(WM_RBUTTONDOWN, Centre(a), MK_RBUTTON);
    Mouse(WM_RBUTTONUP, Centre(a), 0);
    EXPECT_EQ(Selection(), (Sel{{a, 2}}));
    Key(VK_ESCAPE);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(SelectToolTest, BandsSelectWhatLiesInsideAndGiveTheStartCorner) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    CArticle* b = Box(CWindow(30000, 10000, 40000, 20000));
    CArticle* c = Box(CWindow(60000, 10000, 70000, 20000));
    struct Case {
        const char* name;
        CLpoint from, to;
        bool touch;
        Sel want;
        int hint;
    };
    const Case cases[] = {
        {"from the bottom-right corner", {45000, 5000}, {5000, 25000}, false, {{a, 1}, {b, 1}}, 9},
        {"from the top-left corner", {5000, 25000}, {45000, 5000}, false, {{a, 1}, {b, 1}}, 6},
        {"right and up", {5000, 5000}, {25000, 25000}, false, {{a, 1}}, 8},
        {"left and down", {75000, 25000}, {55000, 5000}, false, {{c, 1}}, 7},
        {"touching without Q", {15000, 5000}, {35000, 25000}, false, {}, 8},
        {"touching with Q", {15000, 5000}, {35000, 25000}, true, {{a, 1}, {b, 1}}, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Mouse(WM_RBUTTONDOWN, Client(95000, 95000), MK_RBUTTON);
        SetKey('Q', k.touch);
        SetKey(VK_LBUTTON, true);
        Mouse(WM_LBUTTONDOWN, Client(k.from.x, k.from.y), MK_LBUTTON);
        EXPECT_EQ(select->BandMode(), 1);
        Mouse(WM_MOUSEMOVE, Client(k.to.x, k.to.y), MK_LBUTTON);
        SetKey(VK_LBUTTON, false);
        Mouse(WM_LBUTTONUP, Client(k.to.x, k.to.y), 0);
        SetKey('Q', false);
        EXPECT_EQ(select->BandMode(), 0);
        EXPECT_EQ(Selection(), k.want);
        EXPECT_EQ(select->ReferenceHint(), k.hint);
    }
}

TEST_F(SelectToolTest, AnArticleExactlyOnTheBandsEdgeIsInside) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    select->SetViewForLastMessage(view);
    select->SelectWithinRect(view, CRect(10000, 10000, 20000, 20000), CSelect::kSelectArticle, 1);
    EXPECT_EQ(Selection(), (Sel{{a, 1}}));
    EXPECT_EQ(select->ReferenceHint(), 8);
    page->RemoveAllObjectSelection();
    select->SelectWithinRect(view, CRect(20000, 10000, 20000, 20000), CSelect::kSelectArticle, 1);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(select->ReferenceHint(), 1); // no width
}

TEST_F(SelectToolTest, AQuickClickSelectsAndMovesNothing) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    const CPoint p = Centre(a);
    SetKey(VK_LBUTTON, true);
    Mouse(WM_LBUTTONDOWN, p, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, p + CPoint(30, 0), MK_LBUTTON);
    SetKey(VK_LBUTTON, false);
    Mouse(WM_LBUTTONUP, p + CPoint(30, 0), 0);
    Advance(1000);
    EXPECT_EQ(BoxOf(a), CWindow(10000, 10000, 20000, 20000));
    EXPECT_EQ(Selection(), (Sel{{a, 1}}));
    EXPECT_EQ(page->GetUndoCount(), 0);
}

TEST_F(SelectToolTest, ABodyDragMovesTheSelectionAsOneTransaction) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    CArticle* b = Box(CWindow(30000, 10000, 40000, 20000));
    Click(Centre(a));
    Click(Centre(b), MK_SHIFT);
    const int undo = page->GetUndoCount();
    const CPoint from = Centre(a);
    const CPoint to = Client(15000 + 10000, 15000 - 5000);
    Drag(from, to);
    CPoint moved(from);
    view->ClientToDoc(moved);
    CPoint dropped(to);
    view->ClientToDoc(dropped);
    const LONG dx = dropped.x - moved.x, dy = dropped.y - moved.y;
    EXPECT_NE(dx, 0);
    EXPECT_EQ(BoxOf(a), CWindow(10000 + dx, 10000 + dy, 20000 + dx, 20000 + dy));
    EXPECT_EQ(BoxOf(b), CWindow(30000 + dx, 10000 + dy, 40000 + dx, 20000 + dy));
    EXPECT_EQ(page->GetUndoCount(), undo + 3); // a marker and two moves
    EXPECT_EQ(select->Echo(), nullptr);
    page->PerformUndoTransaction();
    EXPECT_EQ(BoxOf(a), CWindow(10000, 10000, 20000, 20000));
}

TEST_F(SelectToolTest, AHandleDragScalesAndARightPressCancelsIt) {
    CArticle* a = Box(CWindow(20000, 20000, 40000, 40000));
    Click(Centre(a));
    const CPoint right = Client(40000, 30000);
    // Cancelled: nothing changes.
    SetKey(VK_LBUTTON, true);
    Mouse(WM_LBUTTONDOWN, right, MK_LBUTTON);
    ASSERT_NE(select->Echo(), nullptr);
    Mouse(WM_MOUSEMOVE, Client(60000, 30000), MK_LBUTTON);
    Mouse(WM_RBUTTONDOWN, Client(60000, 30000), MK_LBUTTON | MK_RBUTTON);
    SetKey(VK_LBUTTON, false);
    Mouse(WM_LBUTTONUP, Client(60000, 30000), 0);
    EXPECT_EQ(BoxOf(a), CWindow(20000, 20000, 40000, 40000));
    EXPECT_EQ(page->GetUndoCount(), 0);
    // Dragged to twice the width: the right edge follows the pointer.
    SetKey(VK_LBUTTON, true);
    Mouse(WM_LBUTTONDOWN, right, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, Client(60000, 35000), MK_LBUTTON);
    EXPECT_EQ(Pane(1).Left(7), CString(L"Width: "));
    SetKey(VK_LBUTTON, false);
    Mouse(WM_LBUTTONUP, Client(60000, 35000), 0);
    CPoint edge = Client(60000, 35000);
    view->ClientToDoc(edge);
    const CWindow w = BoxOf(a);
    EXPECT_EQ(w.x1, 20000);
    EXPECT_NEAR(w.x2, edge.x, 1);
    EXPECT_EQ(w.y1, 20000);
    EXPECT_EQ(w.y2, 40000);
}

TEST_F(SelectToolTest, ShiftPressedAndReleasedDuringADragSwitchesTheConstraint) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    Click(Centre(a));
    SetKey(VK_LBUTTON, true);
    Mouse(WM_LBUTTONDOWN, Centre(a), MK_LBUTTON);
    Advance(CSelectTool::kDragStartMs);
    ASSERT_NE(select->Echo(), nullptr);
    Mouse(WM_MOUSEMOVE, Centre(a) + CPoint(40, 10), MK_LBUTTON);
    const CMat2d free = select->m_Transform;
    EXPECT_NE(free.m7, 0.0);
    SetKey(VK_SHIFT, true);
    Key(VK_SHIFT);
    EXPECT_NE(select->m_Transform.m6, 0.0);
    EXPECT_EQ(select->m_Transform.m7, 0.0);
    SetKey(VK_SHIFT, false);
    Key(VK_SHIFT, true);
    EXPECT_EQ(select->m_Transform, free);
    Mouse(WM_RBUTTONDOWN, Centre(a), MK_RBUTTON);
    SetKey(VK_LBUTTON, false);
}

TEST_F(SelectToolTest, NudgesRepeatAndTheirTransactions) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    Click(Centre(a));
    Key(VK_RIGHT);
    EXPECT_EQ(BoxOf(a), CWindow(11000, 10000, 21000, 20000));
    Key(VK_UP);
    EXPECT_EQ(BoxOf(a), CWindow(11000, 11000, 21000, 21000));
    EXPECT_EQ(page->GetUndoCount(), 4);
    // Factor 0: a transaction that moves nothing.
    QvSetAppParam(L"Nudge Selection Factor", 0);
    Key(VK_LEFT);
    EXPECT_EQ(BoxOf(a), CWindow(11000, 11000, 21000, 21000));
    EXPECT_EQ(page->GetUndoCount(), 6);
    // A negative factor is taken as 0, a huge one as the data range.
    QvSetAppParam(L"Nudge Selection Factor", -5000);
    Key(VK_LEFT);
    EXPECT_EQ(BoxOf(a).x1, 11000);
    // With page flag 4 a nudge that would leave the page is dropped.
    QvSetAppParam(L"Nudge Selection Factor", 90000);
    page->SetFlags(4);
    const int undo = page->GetUndoCount();
    Key(VK_RIGHT);
    EXPECT_EQ(page->GetUndoCount(), undo);
    EXPECT_EQ(BoxOf(a).x1, 11000);
    page->ClrFlags(4);
    // "T" before any drag applies the identity but records a transaction.
    const int before = page->GetUndoCount();
    Key('T');
    EXPECT_EQ(BoxOf(a), CWindow(11000, 11000, 21000, 21000));
    EXPECT_EQ(page->GetUndoCount(), before + 2);
}

TEST_F(SelectToolTest, NudgingNothingSaysSo) {
    Key(VK_RIGHT);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, std::wstring(L"There are no objects selected."));
}

TEST_F(SelectToolTest, SelectAllInvertAndDeleteThroughCommands) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    CArticle* b = Box(CWindow(30000, 10000, 40000, 20000));
    Click(Centre(a));
    EXPECT_EQ(Update(CSelectTool::ID_EDIT_CLEAR)->enabled, 1);
    Command(CSelectTool::ID_SELECT_ALL);
    EXPECT_EQ(Selection(), (Sel{{a, 1}, {b, 1}}));
    Key(VK_ESCAPE);
    Click(Centre(a));
    Command(CSelectTool::ID_INVERT_SELECTION);
    EXPECT_EQ(Selection(), (Sel{{b, 1}}));
    Command(CSelectTool::ID_EDIT_CLEAR);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(page->RootArticle()->GetFirstChild(), a);
    EXPECT_EQ(a->GetRsibling(), nullptr);
    EXPECT_EQ(Update(CSelectTool::ID_EDIT_CLEAR)->enabled, 0);
}

TEST_F(SelectToolTest, ThePromptNamesTheSelectionAndItsSize) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 25000));
    CArticle* b = Box(CWindow(30000, 10000, 40000, 20000));
    Pump();
    EXPECT_EQ(Pane(1), CString(L" "));
    Click(Centre(a));
    Pump();
    EXPECT_EQ(Pane(1), CString(L"An Object  Width: 10.00mm Height: 15.00mm"));
    a->fnSaveString(L"Morvell Name", L"Star", 0);
    b->fnSaveString(L"Morvell Name", L"Star", 0);
    Click(Centre(b), MK_SHIFT);
    Pump();
    EXPECT_EQ(Pane(1), CString(L"2 x Star  Width: 30.00mm Height: 15.00mm"));
    b->fnSaveString(L"Morvell Name", L"Moon", 0);
    Command(CDesignTool::ID_SELECTION_CHANGED);
    EXPECT_EQ(Pane(1), CString(L"2 Objects  Width: 30.00mm Height: 15.00mm"));
}

TEST_F(SelectToolTest, TabSkipsHitsDeletedSinceTheClick) {
    CArticle* a = Box(CWindow(10000, 10000, 30000, 30000));
    CArticle* b = Box(CWindow(12000, 12000, 28000, 28000));
    CArticle* c = Box(CWindow(14000, 14000, 26000, 26000));
    Click(Client(20000, 20000));
    ASSERT_EQ(page->HitList().GetCount(), 3);
    CArticle* first = Selection().at(0).first;
    // Delete the next hit behind the tool's back.
    CArticle* next = first == a ? b : (first == b ? c : a);
    (void)next;
    page->RemoveAllObjectSelection();
    page->DeleteArticle(b, 0, 1);
    page->AddObjectSelection(first == b ? a : first, 1, 1);
    Key(VK_TAB);
    Key(VK_TAB, true);
    Key(VK_TAB);
    Key(VK_TAB, true);
    for (auto& [article, mode] : Selection())
        EXPECT_TRUE(article == a || article == c);
}

TEST_F(SelectToolTest, SelectionOutlinesAndHandlesComeInXorPairs) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    platform::RecordingSurface& rec = Record();
    Click(Centre(a));
    Key(VK_ESCAPE);
    // Each handle square is inverted once to show and once to hide.
    std::map<std::tuple<int, int, int, int>, int> squares;
    for (const platform::RecordedCall& c : rec.Calls())
        if (c.op == platform::GdiOp::PatBlt && c.rasterOp == PATINVERT)
            ++squares[{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}];
    EXPECT_EQ(squares.size(), 9u);
    for (auto& [rect, n] : squares)
        EXPECT_EQ(n % 2, 0) << rec.Dump();
}

} // namespace

namespace {

TEST_F(SelectToolTest, ShiftArrowsGiveTheArrangeCommandsWhileTheToolIsCurrent) {
    HACCEL table = page->GetDefaultAccelerator();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table, select->GetDefaultAccelerator());
    CFrameWnd* child = view->GetParentFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetDefaultAccelerator(), table);
    std::vector<ACCEL> entries(size_t(CopyAcceleratorTableW(table, nullptr, 0)));
    CopyAcceleratorTableW(table, entries.data(), int(entries.size()));
    auto command = [&](BYTE flags, WORD key) {
        for (const ACCEL& a : entries)
            if (a.fVirt == flags && a.key == key)
                return int(a.cmd);
        return 0;
    };
    EXPECT_EQ(command(FVIRTKEY | FSHIFT, VK_LEFT), 43303);
    EXPECT_EQ(command(FVIRTKEY | FSHIFT, VK_UP), 43301);
    EXPECT_EQ(command(FVIRTKEY | FSHIFT, VK_RIGHT), 43304);
    EXPECT_EQ(command(FVIRTKEY | FSHIFT, VK_DOWN), 43302);
    EXPECT_EQ(command(FVIRTKEY | FSHIFT, VK_OEM_2), 43305);
    // A plain tool has no table of its own: the frame's keys come back.
    view->SelectDesignTool(new CDesignTool(0), 1);
    EXPECT_EQ(page->GetDefaultAccelerator(), nullptr);
}

} // namespace

namespace {

TEST_F(SelectToolTest, MovesByValuesStopAtTheDataRange) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    Click(Centre(a));
    select->MoveSelectionBy(view, 5000, -2000, false);
    EXPECT_EQ(BoxOf(a), CWindow(15000, 8000, 25000, 18000));
    select->MoveSelectionBy(view, 1000, 2000, true);
    EXPECT_EQ(BoxOf(a), CWindow(1000, 2000, 11000, 12000));
    select->MoveSelectionBy(view, 1e15, -1e15, false);
    EXPECT_EQ(BoxOf(a).x1, 1000 + CSelectTool::kDataLimit);
    EXPECT_EQ(BoxOf(a).y1, 2000 - CSelectTool::kDataLimit);
    EXPECT_EQ(page->GetUndoCount(), 6);
}

} // namespace

namespace {

// An article with a right-click menu and a default tool of its own.
class CMenuArticle : public CArticle {
public:
    explicit CMenuArticle(int menu) : m_menu(menu) {}
    int fnGetRightClickMenu() override { return m_menu; }
    int GetDefaultToolId() override { return 43052; }

private:
    int m_menu;
};

TEST_F(SelectToolTest, TheMenuIsTheArticlesWhileTheyAgreeElseTheViewsDefault) {
    auto add = [&](int menu, LONG x) {
        auto* a = new CMenuArticle(menu);
        a->Item(new CToolBoxItem(CWindow(x, 10000, x + 5000, 20000)));
        page->RootArticle()->AddChild(a);
        a->InvExtents(1);
        return a;
    };
    CArticle* a = add(500, 10000);
    CArticle* b = add(500, 20000);
    CArticle* c = add(600, 30000);
    EXPECT_EQ(select->ContextMenuID(view), 0); // nothing selected
    Click(Centre(a));
    Click(Centre(b), MK_SHIFT);
    EXPECT_EQ(select->ContextMenuID(view), 500);
    Click(Centre(c), MK_SHIFT);
    EXPECT_EQ(select->ContextMenuID(view), CArticle::m_nRightClickMenu);
    QvSetAppParam(L"Enable Right-Click Menu", 0);
    EXPECT_EQ(select->ContextMenuID(view), 0);
    // Enter posts the last selected article's default tool.
    Key(VK_RETURN);
    MSG msg;
    bool posted = false;
    while (::PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        posted = posted || LOWORD(msg.wParam) == 43052;
    EXPECT_TRUE(posted);
}

TEST_F(SelectToolTest, StepsOnlyFromASingleSelectionAndEscapeEndsABand) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    CArticle* b = Box(CWindow(30000, 10000, 40000, 20000));
    Click(Centre(a));
    SetKey(VK_CONTROL, true);
    Key(VK_RIGHT);
    EXPECT_EQ(Selection(), (Sel{{b, 1}}));
    Key(VK_LEFT);
    EXPECT_EQ(Selection(), (Sel{{a, 1}}));
    SetKey(VK_CONTROL, false);
    Click(Centre(b), MK_SHIFT);
    SetKey(VK_CONTROL, true);
    Key(VK_RIGHT);
    SetKey(VK_CONTROL, false);
    EXPECT_EQ(Selection(), (Sel{{a, 1}, {b, 1}}));
    // A band cancelled by Escape selects nothing and leaves no rectangle.
    SetKey(VK_LBUTTON, true);
    Mouse(WM_LBUTTONDOWN, Client(5000, 5000), MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, Client(45000, 25000), MK_LBUTTON);
    Key(VK_ESCAPE);
    EXPECT_EQ(select->BandMode(), 0);
    SetKey(VK_LBUTTON, false);
    Mouse(WM_LBUTTONUP, Client(45000, 25000), 0);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(SelectToolTest, ALowSelectionAfterADragShowsTheStoredWarning) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 12000));
    QvSetAppParam(L"Selector Height Warning Size", 5000);
    QvSetAppParam(L"Selector Height Warning", CString(L"Too low for the cutter"));
    Click(Centre(a));
    Drag(Client(15000, 12000), Client(25000, 12000));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, std::wstring(L"Too low for the cutter"));
    // A click that drags nothing warns of nothing.
    Click(Client(60000, 60000));
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}

} // namespace

namespace {

// A select tool with property bits, as derived tools set them.
class CPropertySelectTool : public CSelectTool {
public:
    explicit CPropertySelectTool(DWORD bits) { fnSetProperty(bits); }
};

TEST_F(SelectToolTest, PropertyBitsSwitchPartsOff) {
    CArticle* group = new CArticle;
    page->RootArticle()->AddChild(group);
    CArticle* child = Box(CWindow(10000, 10000, 20000, 20000), group);
    struct Case {
        DWORD bits;
        UINT flags;
        int key; // held during the click, 0 for none
        Sel want;
    };
    const Case cases[] = {
        {0, MK_CONTROL, 0, {{child, 2}}},
        {CSelectTool::kPropNoItemSelect, MK_CONTROL, 0, {{group, 1}}},
        {0, 0, 'S', {{child, 1}}},
        {CSelectTool::kPropNoSelfSelect, 0, 'S', {{group, 1}}},
        {CSelectTool::kPropNoSelectOnPress, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        auto* t = new CPropertySelectTool(c.bits);
        view->SelectDesignTool(t, 1);
        page->RemoveAllObjectSelection();
        if (c.key)
            SetKey(c.key, true);
        Click(Centre(child), c.flags);
        if (c.key)
            SetKey(c.key, false);
        EXPECT_EQ(Selection(), c.want);
    }
    // Bit 1: Delete does nothing.
    view->SelectDesignTool(new CPropertySelectTool(CSelectTool::kPropNoDelete), 1);
    Command(CSelectTool::ID_SELECT_ALL);
    Command(CSelectTool::ID_EDIT_CLEAR);
    EXPECT_EQ(Selection(), (Sel{{group, 1}}));
    // Bit 2: a right press that clears also brings the default tool back.
    QvSetAppParam(L"Enable Right-Click Menu", 0);
    view->SelectDesignTool(new CPropertySelectTool(CSelectTool::kPropRightClearsToDefault), 1);
    Mouse(WM_RBUTTONDOWN, Client(90000, 90000), MK_RBUTTON);
    Mouse(WM_RBUTTONUP, Client(90000, 90000), 0);
    Pump();
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(page->GetDesignTool()->GetRuntimeClass(), RUNTIME_CLASS(CSelectTool));
}

TEST_F(SelectToolTest, HeldKeysChooseTheCursor) {
    Box(CWindow(10000, 10000, 20000, 20000));
    Pointer(Client(60000, 60000));
    struct Case {
        int key;
        UINT cursor;
        int band;
    };
    const Case cases[] = {
        {VK_MENU, CSelectTool::IDC_SELECT_BAND, 1},
        {'S', CSelectTool::IDC_SELECT_SELF, 0},
        {'N', CSelectTool::IDC_SELECT_COLOUR, 0},
        {'G', CSelectTool::IDC_SELECT_GROUP, 0},
        {0, IDC_ARROW, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        if (c.key)
            SetKey(c.key, true);
        ::SetCursor(nullptr);
        Send(WM_SETCURSOR, WPARAM(view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(platform::CursorId(::GetCursor()), c.cursor);
        EXPECT_EQ(select->BandMode(), c.band);
        if (c.key)
            SetKey(c.key, false);
        Send(WM_SETCURSOR, WPARAM(view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        select->OnIdleUpdateCmdUI(view, 0, 0);
    }
}

// An article drawn beneath others (display level below 51).
class CLowArticle : public CArticle {
public:
    int GetDisplayLevel() override { return 40; }
};

TEST_F(SelectToolTest, AClickMovesALowArticleAfterItsLowNeighboursAsOneTransaction) {
    auto low = [&](LONG x) {
        auto* a = new CLowArticle;
        a->Item(new CToolBoxItem(CWindow(x, 10000, x + 5000, 20000)));
        page->RootArticle()->AddChild(a);
        a->InvExtents(1);
        return a;
    };
    CArticle* a = low(10000);
    CArticle* b = low(20000);
    CArticle* c = low(30000);
    CArticle* d = Box(CWindow(40000, 10000, 45000, 20000));
    Click(Centre(a));
    std::vector<CTree*> order;
    for (CTree* t = page->RootArticle()->GetFirstChild(); t; t = t->GetRsibling())
        order.push_back(t);
    EXPECT_EQ(order, (std::vector<CTree*>{b, c, a, d}));
    EXPECT_EQ(page->GetUndoCount(), 2);
    EXPECT_EQ(Selection(), (Sel{{a, 1}}));
    // With Shift the order stays.
    Click(Centre(b), MK_SHIFT);
    EXPECT_EQ(page->RootArticle()->GetFirstChild(), b);
}

TEST_F(SelectToolTest, TheStatusPaneIsEnabledWhileItHasText) {
    CArticle* a = Box(CWindow(10000, 10000, 20000, 20000));
    QvSetStatusText(1, L" ");
    EXPECT_EQ(Update(CDesignTool::ID_STATUS_INFO, false)->enabled, 0);
    Click(Centre(a));
    Pump();
    EXPECT_EQ(Update(CDesignTool::ID_STATUS_INFO, false)->enabled, 1);
}

} // namespace

namespace {

TEST_F(SelectToolTest, ColourGroupAndTheMiddleButtonKey) {
    CArticle* red1 = Path(CWindow(10000, 10000, 20000, 20000));
    if (!red1)
        GTEST_SKIP() << "the curve library is not linked";
    CArticle* red2 = Path(CWindow(30000, 10000, 40000, 20000));
    CArticle* blue = Path(CWindow(50000, 10000, 60000, 20000));
    static_cast<CVectorArticle*>(red1)->SetPaletteIndex(3);
    static_cast<CVectorArticle*>(red2)->SetPaletteIndex(3);
    static_cast<CVectorArticle*>(blue)->SetPaletteIndex(5);
    // "N": every top-level path of the colour.
    SetKey('N', true);
    Click(Client(15000, 10000));
    SetKey('N', false);
    EXPECT_EQ(Selection(), (Sel{{red1, 1}, {red2, 1}}));
    EXPECT_EQ(select->ReferenceHint(), 1);
    // "G": every article of the same group name.
    blue->fnSaveString(L"Group", L"Sign", 0);
    red1->fnSaveString(L"Group", L"Sign", 0);
    SetKey('G', true);
    Click(Client(55000, 10000));
    SetKey('G', false);
    EXPECT_EQ(Selection(), (Sel{{blue, 1}, {red1, 1}}));
    // "K" clicks at the pointer with Shift: adds without clearing.
    Pointer(Client(32000, 10000));
    Key('K');
    EXPECT_EQ(Selection(), (Sel{{blue, 1}, {red1, 1}, {red2, 1}}));
}

} // namespace
