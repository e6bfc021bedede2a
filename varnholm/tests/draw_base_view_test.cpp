/*
 * Tests two actions of CSorvaneView. One applies the colour toolbar's current colour to the
 * selected paths as a single undo step; the other deletes a cutter after the selection dialog and
 * a Yes/No confirmation. DrawBase opens a design whose three styles map to palette indexes 0 to 2
 * and returns the toolbar's colour box. RemoveCutter answers the dialogs through
 * ScopedDialogResponder and the host's message-box stub. It compares the in-memory cutter table
 * with what a reload from the store gives.
 */
#include "varnholm/draw_base_view.h"

#include "sorvane_host.h"

#include "felgrin/cutter_utils.h"
#include "felgrin/felgrin_utils.h"
#include "felgrin/select_cutter.h"
#include "maltrec/colour_tool_bar.h"
#include "maltrec/mfc_tool_bar_colour_box.h"
#include "toolbars/toolbar_registry.h"
#include "vector/vector_article.h"
#include "vector/vector_style_pb.h"

#include <vector>

namespace {

using V = CSorvaneView;

int StyleOf(CVectorArticle* a) {
    int style = -1;
    a->GetPaletteIndex(style);
    return style;
}

class DrawBase : public SorvaneHost {
protected:
    // A design window with three colours and its colour toolbar.
    CMFCToolBarColourBox* OpenWithColours() {
        // Returns null when the design fails to open, so callers can assert on the result.
        if (!Open())
            return nullptr;
        CVectorStylePB* styles = page->StyleTable();
        styles->fnResize(3);
        for (int i = 0; i < 3; ++i)
            styles->fnMap2VectorStyle(i)->fnSetColPalIdx(i);
        ::SendMessageW(view->m_hWnd, CDesignView::WM_CONTEXT_ACTIVATED, 0, 0);
        // The WM_CONTEXT_ACTIVATED message sent before this lookup makes the colour toolbar belong
        // to this view.
        auto* bar = dynamic_cast<CColourToolBar*>(QvGetToolBar(CColourToolBar::kSlot, 0));
        return bar ? bar->GetMFCColourList() : nullptr;
    }
};

TEST_F(DrawBase, TheToolbarsColourGoesToTheSelectedPathsAsOneUndoStep) {
    CMFCToolBarColourBox* box = OpenWithColours();
    ASSERT_NE(box, nullptr);
    CVectorArticle* plain = AddSquare(page, 0, 0);
    CVectorArticle* already = AddSquare(page, 2000, 2);
    CVectorArticle* other = AddSquare(page, 4000, 0);
    ASSERT_TRUE(plain && already && other);
    page->AddObjectSelection(plain, 1, 1);
    page->AddObjectSelection(already, 1, 1);
    // Cleared here so that the later IsModified check proves the colour change set the flag.
    page->SetModifiedFlag(FALSE);
    // Each case chooses a colour for the selection and says how many undo steps it makes.
    struct Case {
        // The cases run in order on the same squares: the first turns `plain` from 0 to 2 in one
        // step; the second finds nothing left to change and adds no step.
        int row, steps;
        std::vector<int> styles; // plain, already, other afterwards
    } cases[] = {
        {2, 1, {2, 2, 0}}, // only the path not of that colour is recorded, in one step
        {2, 0, {2, 2, 0}}, // every selected path has it already: nothing to undo
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // Undo steps are counted as the change in the number of transaction names around each
        // command.
        const INT_PTR before = page->UndoTransactionNames().GetSize();
        ASSERT_TRUE(box->SelectItem(c.row, FALSE));
        Command(V::ID_CHANGE_COLOUR);
        EXPECT_EQ(page->UndoTransactionNames().GetSize() - before, c.steps);
        EXPECT_EQ((std::vector<int>{StyleOf(plain), StyleOf(already), StyleOf(other)}), c.styles);
    }
    EXPECT_TRUE(page->IsModified());
    ASSERT_GT(page->UndoTransactionNames().GetSize(), 0);
    // The last transaction, named "Colour", is the step the first case made.
    EXPECT_EQ(page->UndoTransactionNames()[page->UndoTransactionNames().GetSize() - 1],
              CString(L"Colour"));
    // Undo puts `plain` back to 0 and leaves `already` at 2, since only `plain` was recorded in
    // that step.
    page->PerformUndoTransaction();
    EXPECT_EQ(StyleOf(plain), 0);
    EXPECT_EQ(StyleOf(already), 2);
}

// Removal: the cutter chosen in the selection dialog, after a Yes.
class RemoveCutter : public SorvaneHost {
protected:
    // Picks row `pick` (Cancel for -1) and answers the confirmation with `confirm`.
    void Run(int pick, int confirm) {
        // Sets the answer that any confirmation box shown during this run returns.
        m_boxes.SetDefault(confirm);
        platform::ScopedDialogResponder r([&](HWND h, UINT id) {
            ASSERT_EQ(id, UINT(IDD_SELECT_CUTTER));
            // A negative `pick` cancels the selection dialog, so no confirmation should follow.
            if (pick < 0) {
                ::SendDlgItemMessageW(h, IDCANCEL, BM_CLICK, 0, 0);
                return;
            }
            ::SendDlgItemMessageW(h, IDC_CUTTER_LIST, LB_SETCURSEL, WPARAM(pick), 0);
            ::SendDlgItemMessageW(h, IDOK, BM_CLICK, 0, 0);
        });
        V::FnDeleteCutter();
    }
    // Names in the order of CCutterUtils::m_oaCutters, the in-memory table.
    static std::vector<CString> Table() {
        std::vector<CString> out;
        for (INT_PTR i = 0; i < CCutterUtils::m_oaCutters.GetSize(); ++i)
            out.push_back(CCutterUtils::m_oaCutters.GetAt(i)->fnGetName());
        return out;
    }
    // What a fresh start reads back.
    static std::vector<CString> Stored() {
        // Quitting the driver and loading the devices again rereads the store, so this shows what
        // was actually persisted.
        FelgrinUtils::QuitCutterDriver();
        FelgrinUtils::LoadCutterDevices(nullptr);
        return Table();
    }
};

TEST_F(RemoveCutter, OnlyAChosenAndConfirmedCutterGoesFromTheTableAndTheStore) {
    struct Case {
        int pick, confirm;
        size_t questions;
        std::vector<CString> left;
    } cases[] = {
        {-1, IDYES, 0, {L"Left", L"Right"}},
        {1, IDNO, 1, {L"Left", L"Right"}},
        {1, IDYES, 1, {L"Left"}},
    };
    for (const Case& c : cases) {
        // pick * 10 + confirm tells the three cases apart in a failure message.
        SCOPED_TRACE(c.pick * 10 + c.confirm);
        // The store is emptied at the start of each case, so the previous case's removals cannot
        // affect this one.
        for (const CString& name : Stored())
            FelgrinUtils::DeleteFelgrinCutter(name);
        ASSERT_TRUE(Stored().empty());
        Install(L"Left");
        Install(L"Right");
        // The count of boxes shown so far, so only the boxes this run adds are counted.
        const size_t shown = m_boxes.Shown().size();
        Run(c.pick, c.confirm);
        ASSERT_EQ(m_boxes.Shown().size() - shown, c.questions);
        if (c.questions) {
            // The question names the cutter in row 1, 'Right'.
            EXPECT_NE(m_boxes.Shown().back().text.find(L"'Right'"), std::wstring::npos);
        }
        EXPECT_EQ(Table(), c.left);
        EXPECT_EQ(Stored(), c.left);
    }
}

} // namespace
