// The main frame headless: the autosave timer on the injected clock, the recovery of an
// earlier run's copies at start, and what the close does with them.
#include "design/design_page.h"
#include "design/design_view.h"
#include "kelvane/app/app_resources.h"
#include "kelvane/app/auto_save.h"
#include "kelvane/tests/app_fixture.h"
#include "pivora/app_params.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_filter.h"
#include "platform/framework/mfc_tab_ctrl.h"
#include "platform/framework/palette_messages.h"
#include "platform/framework/tab_tooltip.h"
#include "platform/framework/view.h"
#include "platform/system/paths.h"
#include "platform/windowing/dialog_template.h"
#include "platform/windowing/file_dialog.h"
#include "platform/windowing/system_metrics.h"
#include "platform/windowing/termination_request.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Reads the whole file as raw bytes; a missing file yields an empty string, because the stream
// fails to open and the iterator range is empty.
std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MainFrameTest : public AppFixture {
protected:
    // A real design file left in the recovery folder under the name.
    std::filesystem::path LeaveRecoveryCopy(const std::string& name) {
        // Any name the caller gives is used as is, so tests can pick the names that recovery
        // parses at start.
        const auto path = RecoveryDir() / name;
        SaveDesign(path);
        return path;
    }
    // The first open design, or null when none is open or the first document is not a design page.
    CDesignPage* OnlyDesign() {
        POSITION pos = app->DesignTemplate()->GetFirstDocPosition();
        return pos ? dynamic_cast<CDesignPage*>(app->DesignTemplate()->GetNextDoc(pos)) : nullptr;
    }
};

TEST_F(MainFrameTest, AnIntervalOfNothingAutosavesEveryFiveMinutes) {
    // An interval of 0 is stored before start, and the frame then autosaves every five minutes.
    QvSetAppParam(L"AutoSaveInterval", 0);
    ASSERT_TRUE(Start());
    ASSERT_NE(app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE), nullptr);
    // One second short of five minutes: no copy yet.
    Advance(5 * 60000 - 1000);
    EXPECT_TRUE(kelvane::FindRecoveryFiles(RecoveryDir()).empty());
    // Two more seconds cross the five-minute mark, giving one copy for the one open design.
    Advance(2000);
    EXPECT_EQ(kelvane::FindRecoveryFiles(RecoveryDir()).size(), 1u);
}

TEST_F(MainFrameTest, AnIllegalMethodIsReportedRewrittenAndEveryDesignSaved) {
    // 3 is not a method the frame accepts; one message reports it and the stored value is
    // rewritten to kAutoSaveAll.
    QvSetAppParam(L"AutoSaveMethod", 3);
    ASSERT_TRUE(Start());
    ASSERT_NE(app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE), nullptr);
    ASSERT_NE(app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE), nullptr);
    // Called directly instead of waiting for the timer.
    app->MainFrame()->fnAutoSave();
    EXPECT_EQ(QvGetAppParam(L"AutoSaveMethod", 0), kelvane::kAutoSaveAll);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // Both designs are saved, one copy each.
    EXPECT_EQ(kelvane::FindRecoveryFiles(RecoveryDir()).size(), 2u);
}

// Copies that cannot be written fail again at every tick alike: said once, in one message for
// all designs, with the paths as the system spells them, and again only after an autosave
// worked.
TEST_F(MainFrameTest, AnAutosaveThatKeepsFailingIsSaidOnce) {
    ASSERT_TRUE(Start({"x", "y"}));
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE), nullptr);
    // A file where the folder should be: no copy can be made, even by root.
    const std::string blocked = box.Path("blocked");
    SettingsSandbox::Write(blocked, "a file");
    QvSetAppParam(L"AutoSaveDir", CString(blocked + "/Recover"));
    const auto Said = [&] { return boxes.Shown().size(); };
    size_t before = Said();
    app->MainFrame()->fnAutoSave();
    ASSERT_EQ(Said(), before + 1);
    const std::wstring text = boxes.Shown().back().text;
    EXPECT_EQ(text.find(L'\\'), std::wstring::npos) << ToUtf8(text.c_str());
    size_t failures = 0;
    // Each design's failure appears once in the single message, so two open designs give two
    // matches.
    for (size_t at = 0; (at = text.find(L"Failed to save", at)) != std::wstring::npos; ++at)
        ++failures;
    EXPECT_EQ(failures, 2u);
    // The same failure again brings no new message.
    app->MainFrame()->fnAutoSave();
    EXPECT_EQ(Said(), before + 1);
    // It works again; a later failure is said again.
    QvSetAppParam(L"AutoSaveDir", CString(RecoveryDir().string()));
    // A working autosave clears the said state without a message of its own.
    app->MainFrame()->fnAutoSave();
    EXPECT_EQ(Said(), before + 1);
    EXPECT_EQ(kelvane::FindRecoveryFiles(RecoveryDir()).size(), 2u);
    QvSetAppParam(L"AutoSaveDir", CString(blocked + "/Recover"));
    app->MainFrame()->fnAutoSave();
    // After that success, the next failure is reported again.
    EXPECT_EQ(Said(), before + 2);
}

TEST_F(MainFrameTest, ARestoredCopyOpensUnderItsDesignsNameAndGoesOnceItHasANewCopy) {
    ASSERT_TRUE(Start({"x", "y"}));
    // The copy's name is the design's name with a suffix; recovery takes "sign" from it for the
    // offer and the title.
    const auto found = LeaveRecoveryCopy("sign-1.kdr");
    const std::filesystem::path designs(box.Path("designs"));
    std::filesystem::create_directories(designs);
    // The restored design's path is placed in this folder, so its save writes a design file there.
    QvSetAppParam(L"DefaultDesignDirectory", CString(designs.string()));
    // Yes to the restore offer shown at the next start.
    boxes.SetDefault(IDYES);
    Restart({"x", "y"});
    // The offer names the design, not the copy.
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().text, L"Auto-recovery file found\nDo you want to restore file "
                                         L"sign.KDX");
    CDesignPage* page = OnlyDesign();
    ASSERT_NE(page, nullptr);
    // Its save goes to a design file, not to a name the close removes.
    EXPECT_EQ(platform::MapPath(page->GetPathName()), (designs / "sign.KDX").string());
    EXPECT_EQ(page->GetTitle(), L"sign.KDX");
    // Still modified: a restore does not count as a save.
    EXPECT_TRUE(page->IsModified());
    // The copy the design came from is gone once the new copy exists.
    EXPECT_FALSE(std::filesystem::exists(found));
    // The one copy left is the new one, named after the design.
    const auto copies = kelvane::FindRecoveryFiles(RecoveryDir());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(kelvane::RecoveryDesignName(copies[0]), "sign");
    std::vector<std::filesystem::path> left;
    for (const auto& f : std::filesystem::directory_iterator(RecoveryDir()))
        left.push_back(f.path());
    // No other files, such as leftover parts, remain in the folder beside the new copy.
    EXPECT_EQ(left, copies);
}

// A restored design saved and the program closed: it is in the design folder, and the close's
// removal of the recovery copies does not touch it. An older file of its name there is
// replaced only through the save dialog, which asks first.
TEST_F(MainFrameTest, ARestoredDesignIsSavedThroughTheDialogAndOutlivesTheClose) {
    ASSERT_TRUE(Start({"x", "y"}));
    // A copy whose design name matches the older file already in the home Designs folder.
    const auto copy = LeaveRecoveryCopy("Shop Sign-16725.KDR");
    const auto design = box.Path("home/Designs/Shop Sign.KDX");
    SettingsSandbox::Write(design, "the older version");
    // Saved before the edits the copy holds.
    std::filesystem::last_write_time(design, std::filesystem::last_write_time(copy) -
                                                 std::chrono::minutes(5));
    boxes.SetDefault(IDYES);
    Restart({"x", "y"});
    CDesignPage* page = OnlyDesign();
    ASSERT_NE(page, nullptr);
    int dialogs = 0;
    int answer = IDCANCEL;
    // Ends each file dialog with the current answer; dialogs with other ids are left alone.
    platform::ScopedDialogResponder dialog([&](HWND dlg, UINT id) {
        if (id != platform::kFileDialogId)
            return;
        ++dialogs;
        EndDialog(dlg, answer);
    });
    // With the dialog cancelled, nothing is written and the design stays modified.
    page->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Bytes(design), "the older version");
    EXPECT_TRUE(page->IsModified());
    // Saved under the name the dialog proposes, after the question whether to replace it.
    answer = IDOK;
    const size_t asked = boxes.Shown().size();
    page->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(boxes.Shown().size(), asked + 1);
    EXPECT_NE(boxes.Shown().back().text.find(L"already exists"), std::wstring::npos);
    EXPECT_FALSE(page->IsModified());
    const std::string saved = Bytes(design);
    EXPECT_NE(saved, "the older version");
    // Once saved, Save writes its own file without asking.
    page->SetModifiedFlag(TRUE);
    page->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(page->IsModified());
    // The close returns 0, leaves the saved file as written, and removes every recovery copy.
    EXPECT_EQ(CloseProgram(), 0);
    EXPECT_EQ(Bytes(design), saved);
    EXPECT_TRUE(kelvane::FindRecoveryFiles(RecoveryDir()).empty());
}

TEST_F(MainFrameTest, ADamagedCopyThatDoesNotOpenIsKeptUnderItsName) {
    ASSERT_TRUE(Start({"x", "y"}));
    const auto damaged = RecoveryDir() / "broken.KDR";
    // Text that is not a design, so opening it fails.
    SettingsSandbox::Write(damaged.string(), "not a design at all");
    boxes.SetDefault(IDYES);
    Restart({"x", "y"});
    // Nothing is opened, the copy is kept byte for byte, and no design file is made beside it.
    EXPECT_EQ(DesignCount(), 0);
    EXPECT_EQ(Bytes(damaged), "not a design at all");
    EXPECT_FALSE(std::filesystem::exists(RecoveryDir() / "broken.KDX"));
}

TEST_F(MainFrameTest, ACopyNotRestoredStaysAndTheCloseRemovesCopiesOnlyWhenItGoesThrough) {
    ASSERT_TRUE(Start({"x", "y"}));
    const auto left = LeaveRecoveryCopy("old.KDR");
    // No to the restore offer: the copy stays.
    boxes.SetDefault(IDNO);
    Restart({"x", "y"});
    EXPECT_EQ(DesignCount(), 0);
    ASSERT_TRUE(std::filesystem::exists(left));
    // A modified design whose save question is cancelled keeps the program and the copies.
    CDocument* doc = app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE);
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);
    // Cancel on the save question stops the close.
    boxes.SetDefault(IDCANCEL);
    HWND frame = app->MainFrame()->m_hWnd;
    ::SendMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(frame));
    EXPECT_TRUE(std::filesystem::exists(left));
    // Not saved: the close goes through and the copies go.
    boxes.SetDefault(IDNO);
    ::SendMessageW(frame, WM_CLOSE, 0, 0);
    // With No, the close goes through, the frame is destroyed, and the copy left from before goes
    // with it.
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_FALSE(std::filesystem::exists(left));
}

TEST_F(MainFrameTest, ACopyWrittenBeforeItsDesignWasLastSavedGoesWithoutAQuestion) {
    const std::filesystem::path designs(box.Path("designs"));
    std::filesystem::create_directories(designs);
    QvSetAppParam(L"DefaultDesignDirectory", CString(designs.string()));
    const std::filesystem::path design = designs / "Shop Sign-7.KDX";
    const CString path(design.string());
    // Runs twice, once saving after the copy and once changing the design after the save; each
    // round ends by clearing the copies for the next.
    for (bool savedAfterTheCopy : {true, false}) {
        SCOPED_TRACE(savedAfterTheCopy ? "saved after the copy" : "changed after the save");
        ASSERT_TRUE(Start({"x", "y"}));
        CDocument* doc = app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE);
        ASSERT_NE(doc, nullptr);
        // Saved first so the design has a path its copy can be matched against.
        ASSERT_TRUE(doc->OnSaveDocument(path));
        doc->SetModifiedFlag(TRUE);
        app->MainFrame()->fnAutoSave();
        if (savedAfterTheCopy) {
            ASSERT_TRUE(doc->OnSaveDocument(path));
        }
        const auto copies = kelvane::FindRecoveryFiles(RecoveryDir());
        ASSERT_EQ(copies.size(), 1u);
        // The autosave timer and the operator's save lie minutes apart, not within one tick of
        // the file clock as here.
        const auto saved = std::filesystem::last_write_time(design);
        // The copy's time is set five minutes before or after the design's, so the comparison at
        // start does not hinge on both falling in one clock tick.
        std::filesystem::last_write_time(copies[0], savedAfterTheCopy
                                                        ? saved - std::chrono::minutes(5)
                                                        : saved + std::chrono::minutes(5));
        // Killed: no close removes the copy.
        boxes.SetDefault(IDYES);
        const size_t asked = boxes.Shown().size();
        Restart({"x", "y"});
        // Copy older than the save: removed with no question and nothing opened.
        if (savedAfterTheCopy) {
            EXPECT_EQ(boxes.Shown().size(), asked);
            EXPECT_EQ(DesignCount(), 0);
            EXPECT_FALSE(std::filesystem::exists(copies[0]));
        } else {
            ASSERT_EQ(boxes.Shown().size(), asked + 1);
            EXPECT_EQ(boxes.Shown().back().text.rfind(L"Auto-recovery file found", 0), 0u);
            EXPECT_EQ(DesignCount(), 1);
        }
        // A fresh app object for the next round, which must start with no copies.
        Stop();
        app.reset();
        app = std::make_unique<CVanterFerolinApp>();
        for (const auto& f : kelvane::FindRecoveryFiles(RecoveryDir()))
            std::filesystem::remove(f);
    }
}

// An import's copy, its design saved under a name of its own since (the copy follows the name
// and is noted with the saved file): the next start after a kill drops it without a question.
// A copy not restored is kept, and the person is told where it lies.
TEST_F(MainFrameTest, AnImportsCopyGoesOnceItsDesignIsSavedAndOneNotRestoredIsSaidToStay) {
    const std::filesystem::path designs(box.Path("designs"));
    std::filesystem::create_directories(designs);
    QvSetAppParam(L"DefaultDesignDirectory", CString(designs.string()));
    const std::string plot = box.Path("Sign.plt");
    SettingsSandbox::Write(plot, "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;");
    // Imports the plot and writes a copy at once; returns the document, or null if the import
    // failed.
    const auto ImportAndAutosave = [&] {
        CDocument* page = app->OpenDocumentFile(CString(plot));
        app->MainFrame()->fnAutoSave();
        return page;
    };
    ASSERT_TRUE(Start({"x", "y"}));
    CDocument* page = ImportAndAutosave();
    ASSERT_NE(page, nullptr);
    auto copies = kelvane::FindRecoveryFiles(RecoveryDir());
    ASSERT_EQ(copies.size(), 1u);
    // The save comes minutes after the copy, not within one tick of the file clock as here.
    std::filesystem::last_write_time(copies[0], std::filesystem::file_time_type::clock::now() -
                                                    std::chrono::minutes(5));
    // Saved under a new name after the copy's backdated time; the copy follows that name.
    ASSERT_TRUE(page->DoSave(CString((designs / "Banner.KDX").string())));
    size_t said = boxes.Shown().size();
    // A restart with no close stands for a kill: no question, no design, no copy.
    Restart({"x", "y"});
    EXPECT_EQ(boxes.Shown().size(), said);
    EXPECT_EQ(DesignCount(), 0);
    EXPECT_TRUE(kelvane::FindRecoveryFiles(RecoveryDir()).empty());

    ASSERT_NE(ImportAndAutosave(), nullptr);
    copies = kelvane::FindRecoveryFiles(RecoveryDir());
    ASSERT_EQ(copies.size(), 1u);
    boxes.SetDefault(IDNO);
    said = boxes.Shown().size();
    Restart({"x", "y"});
    // Two messages: the restore offer, then one naming the kept copy's path.
    ASSERT_EQ(boxes.Shown().size(), said + 2);
    EXPECT_NE(boxes.Shown().back().text.find(CString(copies[0].string()).GetString()),
              std::wstring::npos);
    EXPECT_TRUE(std::filesystem::exists(copies[0]));
    EXPECT_EQ(DesignCount(), 0);
}

TEST_F(MainFrameTest, PartsOfCopiesThatAKilledAutosaveLeftGoAtTheNextStart) {
    ASSERT_TRUE(Start({"x", "y"}));
    Stop();
    const auto left = RecoveryDir() / ".Sign-4243.KDR.a1B2c3";
    const auto held = RecoveryDir() / ".Logo-17.KDR.x9Y8z7"; // a running autosave's
    const auto other = RecoveryDir() / ".notes.txt.q1w2e3";
    for (const auto& p : {left, held, other})
        SettingsSandbox::Write(p.string(), "part of a copy");
    // An exclusive flock on one part stands for an autosave still writing it, so start must leave
    // that part alone.
    const int lock = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    Restart({"x", "y"});
    // The unlocked part of a copy goes; the locked part and the part not belonging to a copy stay.
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_TRUE(std::filesystem::exists(other));
    ::close(lock);
}

// A command as the menu sends it, and whether its menu item shows checked.
void Command(CMainFrame* frame, UINT id) {
    ::SendMessageW(frame->m_hWnd, WM_COMMAND, id, 0);
}
// Records the last SetCheck; -1 means the handler set no check.
struct CheckUI : CCmdUI {
    int check = -1;
    void SetCheck(int c) override { check = c; }
};
// Runs the frame's update handler through CN_UPDATE_COMMAND_UI and returns the check it set, or -1
// if none.
int Checked(CMainFrame* frame, UINT id) {
    CheckUI ui;
    ui.m_nID = id;
    frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui.check;
}

TEST_F(MainFrameTest, SilentModeAndInchesToggleAndShowChecked) {
    ASSERT_TRUE(Start({"x", "y"}));
    CMainFrame* frame = app->MainFrame();
    // Both start unchecked and go on, then off, with one command each.
    for (UINT id : {kelvane::ID_SILENT_MODE, kelvane::ID_DISPLAY_INCHES}) {
        EXPECT_EQ(Checked(frame, id), 0) << id;
        Command(frame, id);
        EXPECT_EQ(Checked(frame, id), 1) << id;
        Command(frame, id);
        EXPECT_EQ(Checked(frame, id), 0) << id;
    }
}

TEST_F(MainFrameTest, HelpOpensTheHelpFileAndSaysWhenItCannot) {
    const std::string bin = box.Path("bin"), seen = box.Path("seen");
    // A script named xdg-open writes the path it is given into seen, so the test can read what the
    // program asked to open.
    SettingsSandbox::Write(bin + "/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + seen + "'\n");
    // Made executable for the owner so the shell runs it.
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // PATH holds only bin, so this script is the one found.
    box.Set("PATH", bin);
    ASSERT_TRUE(Start({"x", "y"}));
    const std::string help = box.Path("home/HELP/help_en.pdf");
    // Not there: the message names the file by its real path.
    Command(app->MainFrame(), kelvane::ID_HELP_FINDER);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find(CString::FromUtf8(help).GetString()), std::wstring::npos)
        << CString(boxes.Shown()[0].text.c_str()).ToUtf8();
    EXPECT_FALSE(std::filesystem::exists(seen));

    // The guide that comes with the program, until the home folder holds one of its own.
    const std::string shipped = box.Path("program/HELP/help_en.pdf");
    SettingsSandbox::Write(shipped, "%PDF-1.4\n");
    // Only the program's guide exists, so it is the one opened.
    Command(app->MainFrame(), kelvane::ID_HELP_FINDER);
    EXPECT_EQ(Bytes(seen), shipped);
    SettingsSandbox::Write(help, "%PDF-1.4\n");
    // Once the home folder has its own guide, that one is opened instead.
    Command(app->MainFrame(), kelvane::ID_HELP_FINDER);
    EXPECT_EQ(Bytes(seen), help);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    std::filesystem::remove(bin + "/xdg-open");
    // With the opener removed, opening fails and a second message names the file.
    Command(app->MainFrame(), kelvane::ID_HELP_INDEX);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_NE(boxes.Shown()[1].text.find(L"help_en.pdf"), std::wstring::npos);
}

TEST_F(MainFrameTest, CloseClosesTheActiveDesignWindow) {
    ASSERT_TRUE(Start({"x", "y"}));
    ASSERT_NE(app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE), nullptr);
    ASSERT_NE(app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE), nullptr);
    // The second design, the active one, is closed through a posted WM_CLOSE, not at once.
    Command(app->MainFrame(), kelvane::ID_CLOSE_DESIGN);
    // Only the posted close: a paint would pull in the font libraries for nothing.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE))
        ::DispatchMessageW(&msg);
    EXPECT_EQ(DesignCount(), 1);
}

TEST_F(MainFrameTest, BeingToldToEndAsksAboutAModifiedDesignInsteadOfLosingIt) {
    ASSERT_TRUE(Start({"x", "y"}));
    CDocument* doc = app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE);
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);
    // Maps the signal to the main window, looked up when the signal arrives.
    platform::TerminationRequest request([] {
        CWnd* main = AfxGetMainWnd();
        return main ? main->GetSafeHwnd() : nullptr;
    });
    // Cancel on the save question keeps both the design and the program.
    boxes.SetDefault(IDCANCEL);
    // SIGINT leads to a WM_CLOSE posted to the main window; dispatching it runs the usual close
    // with its save question.
    ASSERT_EQ(raise(SIGINT), 0);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE))
        ::DispatchMessageW(&msg);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(DesignCount(), 1);
    ASSERT_NE(app->MainFrame(), nullptr);
    // Cleared so tearing down does not stop at the save question.
    doc->SetModifiedFlag(FALSE);
}

TEST_F(MainFrameTest, TheMenuBarToggleAndAltAloneWithAHiddenBar) {
    ASSERT_TRUE(Start({"x", "y"}));
    CMainFrame* frame = app->MainFrame();
    // Alt pressed and released alone, handed to PreTranslateMessage as the message loop would.
    auto alt = [frame] {
        MSG down{frame->m_hWnd, WM_SYSKEYDOWN, kelvane::kKeyAlt, 0, 0, {}};
        MSG up{frame->m_hWnd, WM_SYSKEYUP, kelvane::kKeyAlt, 0, 0, {}};
        frame->PreTranslateMessage(&down);
        frame->PreTranslateMessage(&up);
    };
    EXPECT_TRUE(frame->IsMenuBarVisible());
    Command(frame, kelvane::ID_TOGGLE_MENU_BAR);
    EXPECT_FALSE(frame->IsMenuBarVisible());
    EXPECT_EQ(Checked(frame, kelvane::ID_TOGGLE_MENU_BAR), 0);
    // With the bar hidden, Alt alone brings it back, and Alt again hides it.
    alt();
    EXPECT_TRUE(frame->IsMenuBarVisible());
    alt();
    EXPECT_FALSE(frame->IsMenuBarVisible());
    // Toggled back on: the bar now stays, and Alt alone leaves it visible and checked.
    Command(frame, kelvane::ID_TOGGLE_MENU_BAR);
    alt();
    EXPECT_TRUE(frame->IsMenuBarVisible());
    EXPECT_EQ(Checked(frame, kelvane::ID_TOGGLE_MENU_BAR), 1);
}

TEST_F(MainFrameTest, TheFrameIsOfItsOwnClassAndClipsItsChildrenWithoutASunkenEdge) {
    ASSERT_TRUE(Start({"x", "y"}));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        HWND h = app->MainFrame()->m_hWnd;
        wchar_t name[64] = {};
        ::GetClassNameW(h, name, 64);
        EXPECT_EQ(std::wstring(name), CMainFrame::kWindowClass);
        const auto style = DWORD(::GetWindowLongPtrW(h, GWL_STYLE));
        // Both clip flags are set and the client edge is absent.
        EXPECT_EQ(style & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS), WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
        EXPECT_EQ(DWORD(::GetWindowLongPtrW(h, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE, 0u);
        // The next frame takes the class the first registered.
        Restart({"x", "y"});
    }
}

TEST_F(MainFrameTest, ItsContentsGoWithTheMenuBarAndTheStatusBarUnlessTheFirstToolbarStays) {
    ASSERT_TRUE(Start({"x", "y"}));
    CMainFrame* frame = app->MainFrame();
    // 1 keeps the first toolbar, so the menu bar and status bar stay; 0 takes them down.
    frame->DeleteContents(1);
    EXPECT_TRUE(frame->IsMenuBarVisible());
    EXPECT_TRUE(::IsWindow(frame->StatusBar().m_hWnd));
    frame->DeleteContents(0);
    EXPECT_FALSE(frame->IsMenuBarVisible());
    EXPECT_FALSE(::IsWindow(frame->StatusBar().m_hWnd));
    // The status bar is gone from the control bars too, not only its window.
    EXPECT_EQ(frame->GetControlBar(kelvane::ID_STATUS_BAR), nullptr);
    // A bar taken down stays down.
    frame->fnShowMenuBar(true);
    EXPECT_FALSE(frame->IsMenuBarVisible());
}

struct EnableUI : CCmdUI {
    // Stays -1 until Enable is called.
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

TEST_F(MainFrameTest, TheLockIndicatorsFollowTheirKeys) {
    ASSERT_TRUE(Start({"x", "y"}));
    CMainFrame* frame = app->MainFrame();
    struct Case {
        UINT indicator;
        int key;
    } cases[] = {{kelvane::ID_INDICATOR_CAP, 0x14},
                 {kelvane::ID_INDICATOR_NUM_LOCK, 0x90},
                 {kelvane::ID_INDICATOR_INS, 0x2D}};
    for (const Case& c : cases) {
        auto shown = [&] {
            EnableUI ui;
            ui.m_nID = c.indicator;
            frame->OnCmdMsg(c.indicator, CN_UPDATE_COMMAND_UI, &ui, nullptr);
            return ui.enabled;
        };
        const int before = shown();
        // Only a press turns the state; a second press while the key is held changes nothing, so
        // after release it has turned once.
        platform::SetKeyDown(c.key, true);
        platform::SetKeyDown(c.key, true); // held: no second turn
        platform::SetKeyDown(c.key, false);
        EXPECT_EQ(shown(), 1 - before) << c.indicator;
        // A second press and release turns it back.
        platform::SetKeyDown(c.key, true);
        platform::SetKeyDown(c.key, false);
        EXPECT_EQ(shown(), before) << c.indicator;
    }
}

TEST_F(MainFrameTest, ATabsTooltipIsItsDesignsTitleStarredWhenModified) {
    ASSERT_TRUE(Start({"x", "y"}));
    CDocument* doc = app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    CWnd* child = doc->GetNextView(pos)->GetParentFrame();
    CMFCTabCtrl* tabs = app->MainFrame()->FindTabGroup(child->m_hWnd);
    ASSERT_NE(tabs, nullptr);
    int index = -1;
    // The tab is found by comparing each tab's window with the design's frame.
    for (int i = 0; i < tabs->GetTabsNum(); ++i)
        if (tabs->GetTabWnd(i) == child)
            index = i;
    ASSERT_GE(index, 0);
    auto tip = [&] {
        // The frame fills request.text for the tab at index.
        TabToolTipRequest request{tabs->m_hWnd, index, {}};
        ::SendMessageW(app->MainFrame()->m_hWnd, WM_GET_TAB_TOOLTIP, 0,
                       reinterpret_cast<LPARAM>(&request));
        return request.text;
    };
    EXPECT_EQ(tip(), doc->GetTitle());
    doc->SetModifiedFlag(TRUE);
    // A modified design gets a trailing star.
    EXPECT_EQ(tip(), doc->GetTitle() + L"*");
    // Cleared so tearing down does not ask to save.
    doc->SetModifiedFlag(FALSE);
}

} // namespace

namespace {

TEST_F(MainFrameTest, PaletteChangesReachTheViewsWithTheActiveOneNamed) {
    ASSERT_TRUE(Start({"x", "y"}));
    CDocument* first = app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE);
    CDocument* second = app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE);
    ASSERT_TRUE(first && second);
    Pump();
    POSITION pos = first->GetFirstViewPosition();
    HWND firstView = first->GetNextView(pos)->m_hWnd;
    pos = second->GetFirstViewPosition();
    HWND active = second->GetNextView(pos)->m_hWnd;
    // The second design opened is the active view.
    ASSERT_EQ(app->MainFrame()->fnActiveView()->m_hWnd, active);
    // What each view is told, seen before the view answers it.
    std::vector<std::pair<HWND, WPARAM>> told;
    for (HWND view : {firstView, active})
        platform::AddMessageFilter(view, [&](HWND h, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
            if (msg == CDesignView::WM_REALISE_PALETTE)
                told.emplace_back(h, wp);
            return false;
        });
    HWND frame = app->MainFrame()->m_hWnd;
    ::SendMessageW(frame, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(frame), 0);
    const auto activeWp = reinterpret_cast<WPARAM>(active);
    EXPECT_EQ(told.size(), 2u);
    for (const auto& [view, wp] : told)
        EXPECT_EQ(wp, activeWp);

    told.clear();
    // WM_QUERYNEWPALETTE returns TRUE and tells only the active view.
    EXPECT_EQ(::SendMessageW(frame, WM_QUERYNEWPALETTE, 0, 0), TRUE);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, active);
}

} // namespace
