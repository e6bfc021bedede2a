// An EPS import as the program runs it: one undo step, its progress dialog and Cancel, a file
// too big for the memory, and a design stored again after a reload.
#include "eps_fixture.h"
#include "pivora/tests/archive_round_trip.h"

#include "maltrec/import/import_eps.h"
#include "maltrec/import/import_memory.h"
#include "maltrec/import_result.h"
#include "pivora/percentage_dlg.h"
#include "vector/vector_style_pb.h"

#include "platform/core/archive.h"
#include "platform/core/mem_file.h"
#include "platform/display/display.h"
#include "platform/framework/wnd.h"
#include "platform/system/system_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(EpsRun, AnImportIsOneUndoStepThatRestoresThePageExactly) {
    auto page = NewPage();
    page->fnInitParamBlocks();
    auto run = [&](const std::string& body) {
        CEPSInterpreter eps(nullptr, page.get(), L"test.eps");
        const std::string text = std::string(kHeader) + body + "\n%%EOF\n";
        EXPECT_EQ(1, eps.ReadBytes(std::vector<BYTE>(text.begin(), text.end())));
        return eps.Run();
    };
    // The page holds a design; the new artwork lies left of it, so the shift to the origin
    // moves the old articles too.
    ASSERT_EQ(0, run("0 0 m 10 0 l S"));
    page->ClearUndoTransactions();
    const std::vector<BYTE> before = StoreBody(*page);
    ASSERT_EQ(0, run("0 1 0 XA -20 -10 m 0 -10 l S u 0 0 m 0 10 10 10 10 0 c S 5 5 m 5 9 l S U"));
    const std::vector<BYTE> imported = StoreBody(*page);
    ASSERT_NE(before, imported);

    ASSERT_TRUE(page->PerformUndoTransaction());
    EXPECT_EQ(0, page->GetUndoCount());
    EXPECT_EQ(before, StoreBody(*page));
    ASSERT_TRUE(page->PerformRedoTransaction());
    EXPECT_EQ(imported, StoreBody(*page));
}

std::string ManyLines(int paths) {
    std::string text = kHeader;
    for (int i = 0; i < paths; ++i)
        text += "0 0 m " + std::to_string(10 + i) + " 0 l S\n";
    return text + "%%EOF\n";
}

int ProgressPos(CPercentageDlg& dlg) {
    return int(SendDlgItemMessageW(dlg.m_hWnd, CPercentageDlg::IDC_PROGRESS, PBM_GETPOS, 0, 0));
}

CString Readout(CPercentageDlg& dlg) {
    CString text;
    dlg.GetDlgItemText(CPercentageDlg::IDC_READOUT_0, text);
    return text;
}

// Reading and executing each show a progress dialog over the disabled main window; Cancel in
// either stops the run, and the page holds one undo step of what was made, or none.
TEST(EpsProgress, EachPhaseShowsItsDialogAndItsCancelLeavesOneUndoStepOrNone) {
    platform::ResetMessageQueue();
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600),
                              nullptr, 0));
    AfxSetMainWnd(&main);
    const std::string text = ManyLines(300);
    const std::wstring reading = CEPSInterpreter::kReadingFile;
    const std::wstring executing = CEPSInterpreter::kCreatingVectorData;
    struct Case {
        const wchar_t* cancelIn;
        int result;
        std::set<std::wstring> readouts;
    } cases[] = {
        {nullptr, CEPSInterpreter::kRunOk, {reading, executing}},
        {reading.c_str(), CEPSInterpreter::kRunCancelled, {reading}},
        {executing.c_str(), CEPSInterpreter::kRunCancelled, {reading, executing}},
    };
    for (const Case& c : cases) {
        const std::wstring name = c.cancelIn ? c.cancelIn : L"no cancel";
        auto page = NewPage();
        page->fnInitParamBlocks();
        const std::vector<BYTE> before = StoreBody(*page);
        CEPSInterpreter eps(nullptr, page.get(), L"test.eps");
        std::set<std::wstring> readouts;
        int lastPos = -1;
        bool clicked = false;
        eps.SetCancelCheck([&] {
            CPercentageDlg* dlg = eps.ProgressDialog();
            if (!dlg)
                return false;
            EXPECT_TRUE(dlg->IsWindowVisible());
            EXPECT_FALSE(main.IsWindowEnabled());
            const CString shown = Readout(*dlg);
            if (shown != L"!")
                readouts.insert(shown.GetString());
            const int pos = ProgressPos(*dlg);
            EXPECT_LE(0, pos);
            EXPECT_GE(100, pos);
            if (c.cancelIn && !clicked && shown == c.cancelIn && pos >= 50) {
                SendDlgItemMessageW(dlg->m_hWnd, IDCANCEL, BM_CLICK, 0, 0);
                clicked = true;
            }
            lastPos = pos;
            return false;
        });
        ASSERT_EQ(1, eps.ReadBytes(std::vector<BYTE>(text.begin(), text.end())));
        EXPECT_EQ(c.result, eps.Run()) << name;
        EXPECT_EQ(c.readouts, readouts) << name;
        EXPECT_EQ(nullptr, eps.ProgressDialog());
        EXPECT_TRUE(main.IsWindowEnabled()) << name;
        if (!c.cancelIn) {
            EXPECT_LT(95, lastPos);
            ASSERT_TRUE(page->PerformUndoTransaction());
            EXPECT_EQ(0, page->GetUndoCount());
            EXPECT_EQ(before, StoreBody(*page));
            continue;
        }
        EXPECT_TRUE(clicked) << name;
        EXPECT_EQ(CString(L"Cancelled."), eps.StopReason());
        CArticleList list;
        page->RootArticle()->GetArticleList(&list, nullptr, nullptr);
        if (name == reading) {
            EXPECT_EQ(0, page->GetUndoCount());
            EXPECT_EQ(0, list.GetCount());
            EXPECT_EQ(before, StoreBody(*page));
            continue;
        }
        // About half of the paths were made: they stay, as one step that undo takes back whole.
        EXPECT_LT(100, list.GetCount());
        EXPECT_GT(250, list.GetCount());
        ASSERT_TRUE(page->PerformUndoTransaction());
        EXPECT_EQ(0, page->GetUndoCount());
        EXPECT_EQ(before, StoreBody(*page));
    }
    AfxSetMainWnd(nullptr);
}

// For a person to look at: the dialog while the paths are made.
TEST(EpsProgress, ScreenshotOfTheDialog) {
    int argc = 1;
    char name[] = "eps_interpreter_test";
    char* argv[] = {name, nullptr};
    if (!platform::display::Start(argc, argv))
        GTEST_SKIP() << "no display";
    {
        auto page = NewPage();
        CEPSInterpreter eps(nullptr, page.get(), L"test.eps");
        const std::string text = ManyLines(300);
        bool saved = false;
        eps.SetCancelCheck([&] {
            CPercentageDlg* dlg = eps.ProgressDialog();
            if (saved || !dlg || Readout(*dlg) != CEPSInterpreter::kCreatingVectorData ||
                ProgressPos(*dlg) < 40)
                return false;
            platform::display::Flush();
            saved = platform::display::SaveScreenshot(dlg->m_hWnd, std::string(TEST_BINARY_DIR) +
                                                                       "/eps_import_progress.png");
            return false;
        });
        ASSERT_EQ(1, eps.ReadBytes(std::vector<BYTE>(text.begin(), text.end())));
        EXPECT_EQ(0, eps.Run());
        EXPECT_TRUE(saved);
    }
    platform::display::Stop();
}

size_t TopCount(CDesignPage& page) {
    size_t n = 0;
    for (CTree* t = page.RootArticle()->GetFirstChild(); t; t = t->GetRsibling())
        ++n;
    return n;
}

// A file the machine has not the memory for is refused before it is read, or stopped as it
// grows, with the reason for the road and the design left as it was; when the system does not
// tell its figures, nothing is refused.
TEST(EpsMemory, AFileTheMachineCannotHoldLeavesTheDesignAsItWas) {
    using platform::SystemMemory;
    constexpr ULONGLONG kTotal = ULONGLONG(1) << 30;
    const ULONGLONG reserve = FnImportMemoryReserve(kTotal);
    ASSERT_EQ(kImportReserveFloor, reserve);
    const std::string text = ManyLines(300);
    char dir[] = "/tmp/eps_memory_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::filesystem::path file = std::filesystem::path(dir) / "big.eps";
    std::ofstream(file, std::ios::binary) << text;

    struct Case {
        const char* name;
        // Room left above the reserve at the first question, and at the later ones; none for
        // figures the system does not tell.
        std::optional<ULONGLONG> roomFirst;
        std::optional<ULONGLONG> roomLater;
        bool imports;
    } cases[] = {
        {"refused before it is read", text.size() - 1, text.size() - 1, false},
        {"stopped as it grows", ULONGLONG(1) << 20, 0, false},
        {"imported with room", ULONGLONG(1) << 20, ULONGLONG(1) << 20, true},
        {"imported when unknown", std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        auto page = NewPage();
        page->fnInitParamBlocks();
        {
            platform::ScopedSystemMemory unknown([] { return std::optional<SystemMemory>(); });
            CEPSInterpreter eps(nullptr, page.get(), L"held.eps");
            const std::string held = std::string(kHeader) + "0 0 m 10 0 l S\n%%EOF\n";
            ASSERT_EQ(1, eps.ReadBytes(std::vector<BYTE>(held.begin(), held.end())));
            ASSERT_EQ(0, eps.Run());
        }
        page->ClearUndoTransactions();
        const std::vector<BYTE> before = StoreBody(*page);
        const size_t topBefore = TopCount(*page);

        int asked = 0;
        size_t topWhenShort = 0;
        platform::ScopedSystemMemory fake([&]() -> std::optional<SystemMemory> {
            const std::optional<ULONGLONG> room = asked++ == 0 ? c.roomFirst : c.roomLater;
            if (!room)
                return std::nullopt;
            if (*room == 0)
                topWhenShort = TopCount(*page);
            return SystemMemory{reserve + *room, kTotal};
        });
        CString path = CString::FromUtf8(file.string());
        int kind = 0;
        SImportResult read;
        EXPECT_EQ(1,
                  CImportEPS::ImportEPS3File(nullptr, page.get(), nullptr, 0, path, kind, &read));
        const CString reason = read.reason;
        EXPECT_LT(0, asked) << c.name;
        if (c.imports) {
            EXPECT_TRUE(reason.IsEmpty()) << c.name;
            EXPECT_EQ(topBefore + 300, TopCount(*page)) << c.name;
            continue;
        }
        EXPECT_EQ(CString(kImportNeedsMemory), reason) << c.name;
        EXPECT_EQ(0, page->GetUndoCount()) << c.name;
        EXPECT_EQ(before, StoreBody(*page)) << c.name;
        // Stopped while it ran, the run had made paths: they are gone again.
        if (c.roomFirst != c.roomLater) {
            EXPECT_LT(topBefore, topWhenShort) << c.name;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(EpsRoundTrip, ImportedDesignStoresTheSameAfterReload) {
    auto r = Body("u 0 1 0 XA 0 0 m 0 10 10 10 10 0 c S U 0.5 g 0 0 20 20 re F");
    ASSERT_EQ(2u, r->articles.size());
    const std::vector<BYTE> first = StoreBody(*r->page);
    auto again = NewPage();
    {
        CMemFile file(first.data(), UINT(first.size()));
        CArchive ar(&file, CArchive::load);
        again->Serialize(ar);
    }
    EXPECT_EQ(first, StoreBody(*again));
    auto* pb = static_cast<CVectorStylePB*>(again->FindParam(14));
    ASSERT_NE(nullptr, pb);
    EXPECT_EQ(3, pb->fnGetSize());
    EXPECT_EQ(0x00FF00u, pb->fnGetVectStyleColour(2));
}

} // namespace
