// Switching design windows: all toolbars hidden, the window's own bound and placed, one
// layout, with all 70 slots created; and opening the undo drop-down over a long history, on
// its own and through the undo button's arrow (the popup round it made and closed).
#include "pivora/jox_view.h"
#include "toolbars/custom_tool_bar.h"
#include "toolbars/jox_toolbar_frame_wnd.h"
#include "toolbars/toolbar_registry.h"
#include "toolbars/undo_bar.h"
#include "toolbars/undo_button.h"

#include "platform/framework/mfc_popup_menu.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The one toolbar template that every slot is created from below, registered with five entries and
// passed to QvCreateToolbar for each slot.
constexpr UINT kResource = 900;

// A bare CJoxView subclass, made only so that a view exists to bind the context toolbars to.
class CBenchView : public CJoxView {
public:
    CBenchView() = default;
};

// Settings go to a private folder so that a run leaves the user's alone.
void PrivateSettings() {
    // Every benchmark here calls this, and the flag makes only one temporary folder per process;
    // the environment keeps pointing at it afterwards.
    static bool done = false;
    if (done)
        return;
    done = true;
    char pattern[] = "/tmp/kelvane-bench-toolbars-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    setenv("KELVANE_USER_HIVE", (folder + "/user.hive").c_str(), 1);
    setenv("KELVANE_MACHINE_HIVE", (folder + "/machine.hive").c_str(), 1);
    setenv("KELVANE_HOME", folder.c_str(), 1);
}

void ContextSwitch(benchmark::State& state) {
    PrivateSettings();
    platform::RegisterToolBarTemplate({kResource, 16, 15, {1001, 1002, 0, 1003, 1004}});
    auto* frame = new CJoxToolbarFrameWnd;
    frame->Create(nullptr, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1280, 900));
    AfxSetMainWnd(frame);
    // Slots 0, 3, 6 and so on get a toolbar for all contexts, the others one for context 2, the
    // context that the timed loop switches to.
    for (int slot = 0; slot < CJoxToolbarFrameWnd::kSlotCount; ++slot)
        QvCreateToolbar(slot, kResource, slot % 3 == 0 ? CCustomToolBar::kAllContexts : 2);
    auto* view = new CBenchView;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame, 1, nullptr);
    for (auto _ : state) {
        QvHideAllToolBars(TRUE);
        QvSetViewForContextToolbars(view, 2);
        // The slots are walked down from the last to slot 1, so slot 0 is never placed here. Each
        // toolbar found for context 2 gets, as its third argument, the slot placed just before it,
        // and the first one found gets kSlotCount.
        int placed = CJoxToolbarFrameWnd::kSlotCount;
        for (int slot = CJoxToolbarFrameWnd::kSlotCount - 1; slot > 0; --slot)
            if (QvGetToolBar(slot, 2)) {
                QvPlaceToolbar(slot, AFX_IDW_DOCKBAR_TOP, placed, TRUE);
                placed = slot;
            }
        frame->RecalcLayoutEx(1);
    }
    // The view goes before the frame, and the frame stops being the main window before it is
    // destroyed.
    view->DestroyWindow();
    AfxSetMainWnd(nullptr);
    frame->DestroyWindow();
}
BENCHMARK(ContextSwitch)->Unit(benchmark::kMillisecond);

CStringArray& History() {
    static CStringArray names;
    return names;
}
// Fits the callback that CUndoBar takes; both arguments are ignored, and the same static list is
// returned.
const CStringArray& HistoryOf(CJoxView*, BOOL) {
    return History();
}

void OpenUndoDropDown(benchmark::State& state) {
    PrivateSettings();
    // The list is static and shared by both undo cases, so it is emptied before the new names go
    // in: Move 0 to Move 9999 for Arg 10000.
    History().RemoveAll();
    for (int i = 0; i < state.range(0); ++i)
        History().Add(CString((L"Move " + std::to_wstring(i)).c_str()));
    CUndoBar::SetUndoTransactionNamesCallback(&HistoryOf);
    for (auto _ : state) {
        // A new bar each round, so its creation over the full history is timed again every round.
        CUndoBar bar(FALSE);
        bar.Create(nullptr, CPoint(0, 0));
        benchmark::DoNotOptimize(bar.GetList().GetCount());
        bar.DestroyWindow();
    }
    CUndoBar::SetUndoTransactionNamesCallback(nullptr);
}
BENCHMARK(OpenUndoDropDown)->Arg(10000)->Unit(benchmark::kMillisecond);

void OpenUndoButtonArrow(benchmark::State& state) {
    PrivateSettings();
    History().RemoveAll();
    for (int i = 0; i < state.range(0); ++i)
        History().Add(CString((L"Move " + std::to_wstring(i)).c_str()));
    CUndoBar::SetUndoTransactionNamesCallback(&HistoryOf);
    auto* frame = new CFrameWnd;
    frame->Create(nullptr, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1280, 900));
    auto* bar = new CMFCToolBar;
    bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 60036);
    // The undo button is the bar's only button, at index 0, which DropDown(0) opens.
    bar->InsertButton(CUndoButton(CUndoBar::ID_EDIT_UNDO, FALSE));
    for (auto _ : state) {
        bar->DropDown(0);
        // Closing the popup each round means the next DropDown starts with none open; if none is
        // active, nothing is closed.
        if (CMFCPopupMenu* popup = CMFCPopupMenu::GetActiveMenu())
            popup->CloseMenu();
    }
    delete bar;
    frame->DestroyWindow();
    CUndoBar::SetUndoTransactionNamesCallback(nullptr);
}
BENCHMARK(OpenUndoButtonArrow)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
