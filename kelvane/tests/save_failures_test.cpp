// Saves that cannot be written: a file-size limit (its signal at its default: the program
// must not die of it), a full disk, a read-only design folder, and autosaves into a full
// recovery folder. Each keeps the previous file whole, leaves no temporary, and is said once
// with its cause and the paths as the system spells them. The disks are small file systems of
// a copy of this process, in a mount namespace of its own.
#include "bezier/bezier_item.h"
#include "design/design_page.h"
#include "kelvane/app/auto_save.h"
#include "kelvane/tests/app_fixture.h"
#include "pivora/article.h"
#include "pivora/sb.h"
#include "platform/framework/frame_messages.h"
#include "vector/vector_article.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kCannotMount = 77;
constexpr const char* kDiskSize = "size=1m";
constexpr rlim_t kFileSizeLimit = 4096;
constexpr int kSquares = 200; // a design well above the file-size limit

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

void AddSquare(CDesignPage* page, int at) {
    auto* item = new CBezierItem;
    for (const CLpoint& p : {CLpoint(at, 0), CLpoint(at + 1000, 0), CLpoint(at + 1000, 1000),
                             CLpoint(at, 1000), CLpoint(at, 0)})
        item->Vect(CSb(CBezierItem::kBreak, p));
    auto* a = new CVectorArticle;
    a->Item(item);
    page->RootArticle()->AddChild(a);
    page->SetModifiedFlag(TRUE);
}

bool WriteText(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t n = ::write(fd, text, std::strlen(text));
    ::close(fd);
    return n == ssize_t(std::strlen(text));
}

// Mounts of this process's own: as root a new mount namespace, else one inside a user
// namespace where this user is root.
bool PrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string uid = "0 " + std::to_string(::getuid()) + " 1";
        const std::string gid = "0 " + std::to_string(::getgid()) + " 1";
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", uid.c_str()) ||
            !WriteText("/proc/self/gid_map", gid.c_str()))
            return false;
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool SmallDisk(const fs::path& at, unsigned long flags = 0) {
    return ::mount("tmpfs", at.c_str(), "tmpfs", flags, kDiskSize) == 0;
}

// Fills the disk that holds the folder to its last byte.
void Fill(const fs::path& folder) {
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    std::vector<char> block(64 * 1024, 'x');
    for (size_t size = block.size(); size > 0;) {
        if (::write(fd, block.data(), size) < 0)
            size /= 2;
    }
    ::close(fd);
}

class SaveFailures : public AppFixture {
protected:
    // What was said since the count was taken.
    std::vector<std::wstring> SaidSince(size_t count) const {
        std::vector<std::wstring> said;
        for (size_t i = count; i < boxes.Shown().size(); ++i)
            said.push_back(boxes.Shown()[i].text);
        return said;
    }
    // One message, naming the cause, with no path spelt with backslashes.
    void ExpectSaidOnce(size_t count, const std::wstring& cause) {
        const auto said = SaidSince(count);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(cause), std::wstring::npos) << ToUtf8(said[0].c_str());
        EXPECT_EQ(said[0].find(L'\\'), std::wstring::npos) << ToUtf8(said[0].c_str());
    }

    // Everything in a copy of this process: the mounts live only there. Its failures are
    // reported as it runs; the exit code tells whether there were any.
    void RunOnSmallDisks() {
        const fs::path designs = box.Path("home/Designs");
        fs::create_directories(designs);
        if (!PrivateMounts() || !SmallDisk(designs) || !SmallDisk(RecoveryDir()))
            ::_exit(kCannotMount);
        ASSERT_TRUE(Start({"x", "y"}));
        const fs::path design = designs / "Logo.KDX";
        {
            auto* page =
                dynamic_cast<CDesignPage*>(app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE));
            ASSERT_NE(page, nullptr);
            for (int i = 0; i < kSquares; ++i)
                AddSquare(page, i * 2000);
            ASSERT_TRUE(page->OnSaveDocument(CString(design.string())));
            page->OnCloseDocument();
        }
        const std::string old = Bytes(design);
        ASSERT_GT(old.size(), kFileSizeLimit);
        auto* page = dynamic_cast<CDesignPage*>(app->OpenDocumentFile(CString(design.string())));
        ASSERT_NE(page, nullptr);
        AddSquare(page, -2000);
        app->MainFrame()->fnAutoSave();
        const auto copies = kelvane::FindRecoveryFiles(RecoveryDir());
        ASSERT_EQ(copies.size(), 1u);
        const std::string copy = Bytes(copies[0]);
        const auto Save = [&] { page->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr); };
        // A file that cannot be written is saved through the save dialog; this is the save
        // that follows when its own name is chosen there.
        const auto SaveAsItself = [&] { page->DoSave(CString(design.string())); };

        const struct {
            const char* what;
            std::function<void()> save, before, after;
            std::wstring cause;
            std::vector<std::string> left;
        } cases[] = {
            {"file-size limit",
             Save,
             [] {
                 const rlimit limit{kFileSizeLimit, RLIM_INFINITY};
                 ::setrlimit(RLIMIT_FSIZE, &limit);
             },
             [] {
                 const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
                 ::setrlimit(RLIMIT_FSIZE, &none);
             },
             L"too large for the file system or for the file size limit",
             {"Logo.KDX"}},
            {"full disk",
             Save,
             [&] { Fill(designs); },
             [&] { fs::remove(designs / "filler"); },
             L"disk full",
             {"Logo.KDX", "filler"}},
            {"read-only folder",
             SaveAsItself,
             [&] { SmallDisk(designs, MS_REMOUNT | MS_RDONLY); },
             [&] { SmallDisk(designs, MS_REMOUNT); },
             L"read-only",
             {"Logo.KDX"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const size_t count = boxes.Shown().size();
            c.before();
            c.save();
            const std::vector<std::string> left = Names(designs);
            c.after();
            ExpectSaidOnce(count, c.cause);
            EXPECT_EQ(left, c.left);
            EXPECT_EQ(Bytes(design), old);
            EXPECT_TRUE(page->IsModified());
        }

        // Autosaves into a full recovery folder: said once, the earlier copy kept whole.
        SCOPED_TRACE("full recovery folder");
        Fill(RecoveryDir());
        const size_t count = boxes.Shown().size();
        app->MainFrame()->fnAutoSave();
        app->MainFrame()->fnAutoSave();
        ExpectSaidOnce(count, L"disk full");
        EXPECT_EQ(Names(RecoveryDir()),
                  (std::vector<std::string>{copies[0].filename().string(), "filler"}));
        EXPECT_EQ(Bytes(copies[0]), copy);
    }
};

TEST_F(SaveFailures, KeepThePreviousFileLeaveNoTemporaryAndAreSaidOnceWithTheirCause) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RunOnSmallDisks();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == kCannotMount)
        GTEST_SKIP() << "no small file systems can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failures above, in the copy of the test";
}

} // namespace
