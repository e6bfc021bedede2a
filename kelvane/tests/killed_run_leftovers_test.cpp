// The program killed in the middle of a save, an autosave and a recovery, each at every step of
// writing its file (a copy of this process, killed through the save hook), and then started
// again: the design file is whole, old or new; every complete recovery copy is offered; no
// temporary is left anywhere, also where nobody opens the design again.
#include "bezier/bezier_item.h"
#include "design/design_page.h"
#include "kelvane/app/auto_save.h"
#include "kelvane/tests/app_fixture.h"
#include "pivora/app_params.h"
#include "pivora/article.h"
#include "pivora/sb.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_messages.h"
#include "vector/vector_article.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::ReplaceStep;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One more square in the design.
void AddSquare(CDesignPage* page) {
    auto* item = new CBezierItem;
    for (const CLpoint& p :
         {CLpoint(0, 0), CLpoint(1000, 0), CLpoint(1000, 1000), CLpoint(0, 1000), CLpoint(0, 0)})
        item->Vect(CSb(CBezierItem::kBreak, p));
    auto* a = new CVectorArticle;
    a->Item(item);
    page->RootArticle()->AddChild(a);
    page->SetModifiedFlag(TRUE);
}

int ArticleCount(CDesignPage& page) {
    int n = 0;
    for (CTree* t = page.RootArticle()->GetFirstChild(); t; t = t->GetRsibling())
        ++n;
    return n;
}

enum class Work { Save, Autosave, Restore };

class KilledRun : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_design = box.Path("home/Designs/Logo.KDX");
        fs::create_directories(m_design.parent_path());
        // The design as saved (one square) and as edited since (two), kept as bytes.
        ASSERT_TRUE(Start({"x", "y"}));
        auto* page =
            dynamic_cast<CDesignPage*>(app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE));
        ASSERT_NE(page, nullptr);
        AddSquare(page);
        ASSERT_TRUE(page->OnSaveDocument(CString(m_design.string())));
        m_old = Bytes(m_design);
        AddSquare(page);
        ASSERT_TRUE(page->OnSaveDocument(CString(m_design.string())));
        m_new = Bytes(m_design);
        page->OnCloseDocument();
        Fresh();
    }

    // An application object that has not started.
    void Fresh() {
        Stop();
        app.reset();
        app = std::make_unique<CVanterFerolinApp>();
    }

    // The designs of the last run: the saved one, and an edited copy left for recovery.
    void Lay(bool leaveCopy) {
        for (const fs::path& folder : {m_design.parent_path(), RecoveryDir()}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        SettingsSandbox::Write(m_design.string(), m_old);
        if (leaveCopy)
            SettingsSandbox::Write((RecoveryDir() / "Logo-77.KDR").string(), m_new);
        // Saved minutes before anything of this run was written.
        fs::last_write_time(m_design, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }

    // Runs the work in a copy of this process started as the program, killed at that step of
    // its first save of a file; whether it was killed there.
    bool KilledAt(Work work, ReplaceStep step) {
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            int saves = 0;
            platform::SetDocumentSaveHook([&](ReplaceStep s) {
                if (s == ReplaceStep::TemporaryCreated)
                    ++saves;
                if (saves == 1 && s == step)
                    ::raise(SIGKILL);
            });
            boxes.SetDefault(IDYES); // the recovery offered is taken
            if (!Start({"x", "y"}))
                ::_exit(2);
            if (work != Work::Restore) {
                auto* page =
                    dynamic_cast<CDesignPage*>(app->OpenDocumentFile(CString(m_design.string())));
                if (!page)
                    ::_exit(2);
                AddSquare(page);
                if (work == Work::Save)
                    page->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
                else
                    app->MainFrame()->fnAutoSave();
            }
            ::_exit(3); // not killed
        }
        int status = 0;
        return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
               WTERMSIG(status) == SIGKILL;
    }

    // The articles of the design in the file.
    int ArticlesIn(const fs::path& file) {
        auto* page = dynamic_cast<CDesignPage*>(RUNTIME_CLASS(CDesignPage)->CreateObject());
        if (!page)
            return -1;
        page->m_bAutoDelete = FALSE;
        const int n = page->OnOpenDocument(CString(file.string())) ? ArticleCount(*page) : -1;
        delete page;
        return n;
    }

    fs::path m_design;
    std::string m_old, m_new;
};

TEST_F(KilledRun, EveryFileIsWholeEveryCopyOfferedAndNoTemporaryLeft) {
    const struct {
        Work work;
        ReplaceStep step;
        bool designNew; // the design file holds the edit
        size_t offered; // complete recovery copies at the next start
    } cases[] = {
        {Work::Save, ReplaceStep::TemporaryCreated, false, 0},
        {Work::Save, ReplaceStep::TemporaryWritten, false, 0},
        {Work::Save, ReplaceStep::ReadyToRename, false, 0},
        {Work::Save, ReplaceStep::Renamed, true, 0},
        {Work::Autosave, ReplaceStep::TemporaryCreated, false, 0},
        {Work::Autosave, ReplaceStep::TemporaryWritten, false, 0},
        {Work::Autosave, ReplaceStep::ReadyToRename, false, 0},
        {Work::Autosave, ReplaceStep::Renamed, false, 1},
        // The copy being restored stays until the design's new copy is complete.
        {Work::Restore, ReplaceStep::TemporaryCreated, false, 1},
        {Work::Restore, ReplaceStep::TemporaryWritten, false, 1},
        {Work::Restore, ReplaceStep::ReadyToRename, false, 1},
        {Work::Restore, ReplaceStep::Renamed, false, 2},
    };
    const char* works[] = {"save", "autosave", "restore"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(works[int(c.work)]) + " killed at step " +
                     std::to_string(int(c.step)));
        Lay(c.work == Work::Restore);
        ASSERT_TRUE(KilledAt(c.work, c.step));

        // The next start, its offers declined to count them.
        boxes.SetDefault(IDNO);
        const size_t before = boxes.Shown().size();
        ASSERT_TRUE(Start({"x", "y"}));
        size_t offered = 0;
        for (size_t i = before; i < boxes.Shown().size(); ++i)
            offered += boxes.Shown()[i].text.rfind(L"Auto-recovery file found", 0) == 0;
        EXPECT_EQ(offered, c.offered);

        // Nothing but the design beside it, nothing but copies in the recovery folder.
        EXPECT_EQ(Names(m_design.parent_path()), std::vector<std::string>{"Logo.KDX"});
        const auto copies = kelvane::FindRecoveryFiles(RecoveryDir());
        EXPECT_EQ(copies.size(), c.offered);
        EXPECT_EQ(Names(RecoveryDir()).size(), copies.size());
        // Whole: the old file as it was, or the new one with the edit.
        if (c.designNew)
            EXPECT_EQ(ArticlesIn(m_design), 2);
        else
            EXPECT_EQ(Bytes(m_design), m_old);
        for (const fs::path& copy : copies)
            EXPECT_EQ(ArticlesIn(copy), 2) << copy;
        Fresh();
    }
}

// A killed import leaves the EPS file it converted the PDF or Illustrator file into; the next
// start removes it. What another program left there to be imported stays.
TEST_F(KilledRun, WhatAKilledImportConvertedGoesAtTheNextStart) {
    const fs::path temp = box.Path("home/Temp");
    fs::create_directories(temp);
    SettingsSandbox::Write((temp / "drawing.EPS").string(), "%!PS-Adobe-3.0 EPSF-3.0\n");
    SettingsSandbox::Write((temp / "Import.AI").string(), "%!PS-Adobe-3.0\n");
    ASSERT_TRUE(Start({"x", "y"}));
    EXPECT_EQ(Names(temp), std::vector<std::string>{"Import.AI"});
}

} // namespace
