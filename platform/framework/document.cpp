#include "platform/framework/document.h"
#include "platform/framework/win_app.h"

#include "platform/core/file_writer.h"
#include "platform/core/mem_file.h"
#include "platform/core/replace_file.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/frame_messages.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "platform/system/paths.h"
#include "platform/system/system_memory.h"
#include "platform/windowing/message_box.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {

constexpr ULONGLONG kMaxDocumentBytes = 1ull << 30;
ULONGLONG g_maxDocumentBytes = kMaxDocumentBytes;
// The buffer of a save: a record's length is patched in it unless the record began before it.
constexpr int kSaveBufferBytes = 1 << 20;
// The buffer of an open: large enough that a design's file is read in few calls, small enough
// to stay in the cache the parsing uses.
constexpr int kOpenBufferBytes = 256 << 10;

std::function<void(platform::ReplaceStep)>& SaveHook() {
    static std::function<void(platform::ReplaceStep)> hook;
    return hook;
}

} // namespace

namespace platform {

void SetDocumentSaveHook(std::function<void(ReplaceStep)> hook) {
    SaveHook() = std::move(hook);
}

void SetDocumentSizeLimit(ULONGLONG bytes) {
    g_maxDocumentBytes = bytes ? bytes : kMaxDocumentBytes;
}

} // namespace platform

CDocument::CDocument() = default;

CDocument::~CDocument() {
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
    // A design closed, or an import discarded, leaves its paths' memory free in small pieces.
    platform::GiveBackFreeMemory();
}

void CDocument::SetTitle(const wchar_t* title) {
    m_strTitle = title ? title : L"";
}

void CDocument::SetPathName(const wchar_t* path, BOOL addToMRU) {
    m_strPathName = path ? path : L"";
    SetTitle(platform::FileNameOf(m_strPathName));
    // The frames that show the document name its file at once (a save under a new name changes
    // no content, so nothing else would tell them).
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CFrameWnd* frame = GetNextView(pos)->GetParentFrame();
        if (frame && ::IsWindow(frame->m_hWnd))
            frame->OnUpdateFrameTitle(TRUE);
    }
    if (addToMRU && !m_strPathName.IsEmpty())
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* view) {
    if (!view || m_viewList.Find(view))
        return;
    if (view->m_pDocument && view->m_pDocument != this)
        view->m_pDocument->RemoveView(view);
    m_viewList.AddTail(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
    POSITION pos = m_viewList.Find(view);
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    view->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    // A copy: a view told may close itself or open another.
    CPtrList views;
    views.AddTail(&m_viewList);
    for (POSITION pos = views.GetHeadPosition(); pos;) {
        auto* view = static_cast<CView*>(views.GetNext(pos));
        if (view != sender && m_viewList.Find(view))
            view->OnUpdate(sender, hint, hintObject);
    }
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // Only the commands themselves: their enabled state is the frame's or the view's to give.
    if (code == CN_COMMAND &&
        (id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS || id == ID_FILE_CLOSE)) {
        if (IsQuery(handlerInfo))
            return TRUE;
        if (id == ID_FILE_SAVE)
            OnFileSave();
        else if (id == ID_FILE_SAVE_AS)
            OnFileSaveAs();
        else
            OnFileClose();
        return TRUE;
    }
    if (CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, handlerInfo);
}

void CDocument::OnChangedViewList() {
    if (m_viewList.IsEmpty() && m_bAutoDelete)
        OnCloseDocument();
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // Closing the frames removes the views; that must not close the document a second time.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        auto* view = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        else if (::IsWindow(view->m_hWnd))
            view->DestroyWindow();
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

CFile* CDocument::GetFile(const wchar_t* fileName, UINT openFlags, CFileException* error) {
    auto* file = new CFile;
    if (!file->Open(fileName, openFlags, error)) {
        delete file;
        return nullptr;
    }
    return file;
}

void CDocument::ReleaseFile(CFile* file, BOOL abort) {
    if (!file)
        return;
    if (abort)
        file->Abort();
    else
        file->Close();
    delete file;
}

BOOL CDocument::OnOpenDocument(const wchar_t* path) {
    CFileException fe;
    CFile* file = GetFile(path, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!file) {
        ReportSaveLoadException(path, &fe, FALSE);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE); // dirty while loading
    try {
        // Pipes, devices and folders are no designs: a pipe would never end, a device such as
        // /dev/zero never stops giving bytes.
        struct stat st;
        if (::fstat(file->GetDescriptor(), &st) != 0 || !S_ISREG(st.st_mode))
            throw std::runtime_error("This is not a regular file; only files hold designs.");
        // Nothing this size is a document; refuse it before filling the memory. The archive
        // reads no further than the length found here, whatever the file grows to meanwhile.
        const ULONGLONG expected = file->GetLength();
        if (expected > g_maxDocumentBytes)
            AfxThrowArchiveException(CArchiveException::genericException, path);
        auto load = [&](CFile* from, int bufferBytes) {
            CArchive ar(from, CArchive::load | CArchive::bNoFlushOnDelete, bufferBytes);
            ar.m_pDocument = this;
            Serialize(ar);
            ar.Close();
        };
        if (expected > 0) {
            // Read through the archive's own buffer, which counts the position itself: a copy
            // of the whole file first took fresh memory page by page, a cost that grew faster
            // than the design.
            load(file, kOpenBufferBytes);
        } else {
            // Some files report no size at all: read whole, counting what comes against the
            // limit.
            CMemFile image(64 * 1024);
            std::vector<BYTE> chunk(256 * 1024);
            ULONGLONG total = 0;
            for (UINT got; (got = file->Read(chunk.data(), UINT(chunk.size()))) > 0;) {
                total += got;
                if (total > g_maxDocumentBytes)
                    AfxThrowArchiveException(CArchiveException::genericException, path);
                image.Write(chunk.data(), got);
            }
            image.SeekToBegin();
            load(&image, 4096);
        }
    } catch (const std::exception& e) {
        ReleaseFile(file, TRUE);
        // Nothing half-loaded stays behind.
        DeleteContents();
        SetModifiedFlag(FALSE);
        ReportSaveLoadException(path, &e, FALSE);
        return FALSE;
    }
    ReleaseFile(file, FALSE);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::SaveToFile(const wchar_t* path, const std::function<void()>& beforeReplace) {
    const std::string target = platform::MapPath(path);
    try {
        // The design is stored straight into the temporary that replaces the file, so a
        // failing or interrupted store leaves nothing on disk and no copy of it is held in
        // memory. Stored records patch their lengths in place: mostly in the archive's buffer,
        // which is made big enough that few reach back into the file.
        auto store = [&](int fd) {
            CFileWriter out(fd, CString(path));
            CArchive ar(&out, CArchive::store | CArchive::bNoFlushOnDelete, kSaveBufferBytes);
            ar.m_pDocument = this;
            Serialize(ar);
            ar.Close();
            return 0;
        };
        int err = platform::ReplaceFileWith(target, store, [&](platform::ReplaceStep step) {
            if (step == platform::ReplaceStep::TemporaryWritten && beforeReplace)
                beforeReplace();
            if (SaveHook())
                SaveHook()(step);
        });
        if (err)
            throw CFileException(CFileException::OsErrorToException(err), err, CString(path));
    } catch (const std::exception& e) {
        ReportSaveLoadException(path, &e, TRUE);
        return FALSE;
    }
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const wchar_t* path) {
    if (!SaveToFile(path))
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

namespace {

// Why the file at a native path cannot be replaced by a save (0 when it can): the file itself
// refuses writing (immutable, read-only mount, permissions), or its folder takes no new file.
int WhyNotWritable(const std::string& path) {
    if (::access(path.c_str(), W_OK) != 0)
        return errno;
    const std::string folder = platform::FolderOf(CString::FromUtf8(path)).ToUtf8();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
        return errno;
    return 0;
}

} // namespace

BOOL CDocument::DoFileSave() {
    // A name whose file is not there yet (a new design's fresh name) is confirmed or changed in
    // the save dialog first.
    const std::string mapped = platform::MapPath(m_strPathName);
    struct stat st {};
    if (m_strPathName.IsEmpty() || ::stat(mapped.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return DoSave(nullptr);
    // A file that cannot be written: said why before another name is asked for.
    if (const int err = WhyNotWritable(mapped)) {
        const CFileException cause(CFileException::OsErrorToException(err), err);
        CString question;
        question.Format(L"\"%s\" cannot be written: %s.\nSave it under another name?",
                        platform::NativePath(m_strPathName).GetString(),
                        CString(cause.what()).GetString());
        if (MessageBoxW(nullptr, question, L"", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return FALSE;
        return DoSave(nullptr);
    }
    return DoSave(m_strPathName.GetString());
}

BOOL CDocument::DoSave(const wchar_t* path, BOOL replace) {
    CString name(path ? path : L"");
    if (name.IsEmpty()) {
        CWinApp* app = AfxGetApp();
        name = m_strPathName;
        if (name.IsEmpty())
            name = m_strTitle;
        if (!app ||
            !app->DoPromptFileName(name, replace ? L"Save As" : L"Save a Copy As",
                                   OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE;
    }
    // The save itself never leaves a half-written file: on failure the old one stays.
    if (!OnSaveDocument(name))
        return FALSE;
    if (replace)
        SetPathName(name);
    return TRUE;
}

void CDocument::OnFileSave() {
    DoFileSave();
}

void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}

void CDocument::OnFileClose() {
    if (!SaveModified())
        return;
    OnCloseDocument();
}

BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : platform::FileNameOf(m_strPathName);
    CString prompt;
    prompt.Format(L"Save changes to %s?", name.GetString());
    switch (MessageBoxW(nullptr, prompt, L"", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

void CDocument::ReportSaveLoadException(const wchar_t* path, const std::exception* e, BOOL saving) {
    DescribeSaveLoadException(path, e, saving);
    if (CDocumentFailureToCaller* caller = CDocumentFailureToCaller::Current())
        caller->Keep(m_strLastError);
    else
        MessageBoxW(nullptr, m_strLastError, L"", MB_OK | MB_ICONEXCLAMATION);
}

void CDocument::DescribeSaveLoadException(const wchar_t* path, const std::exception* e,
                                          BOOL saving) {
    const CString name = platform::NativePath(path ? path : L"");
    CString reason;
    // The file's name as the system spells it, not as the deliverables built it.
    if (auto* fe = dynamic_cast<const CFileException*>(e)) {
        reason = CString(fe->what());
        if (!fe->m_strFileName.IsEmpty())
            reason = platform::NativePath(fe->m_strFileName) + L": " + reason;
    } else if (auto* ae = dynamic_cast<const CArchiveException*>(e)) {
        reason = CString(ae->what());
        if (!ae->m_strFileName.IsEmpty())
            reason = platform::NativePath(ae->m_strFileName) + L": " + reason;
    } else if (auto* ce = dynamic_cast<const CException*>(e)) {
        reason = ce->GetMessageText();
    } else if (dynamic_cast<const std::bad_alloc*>(e)) {
        reason = L"There is not enough memory.";
    } else if (e) {
        reason = CString(e->what());
    }
    if (saving) {
        m_strLastError.Format(L"Failed to save \"%s\"; the previous file is unchanged.",
                              name.GetString());
    } else if (dynamic_cast<const CArchiveException*>(e)) {
        m_strLastError.Format(L"Failed to open \"%s\": the file is damaged or is not a design "
                              L"file.",
                              name.GetString());
    } else {
        m_strLastError.Format(L"Failed to open \"%s\".", name.GetString());
    }
    if (!reason.IsEmpty())
        m_strLastError += L"\n" + reason;
}

namespace {

CDocumentFailureToCaller*& CurrentFailureCaller() {
    static CDocumentFailureToCaller* current = nullptr;
    return current;
}

} // namespace

CDocumentFailureToCaller::CDocumentFailureToCaller() : m_previous(CurrentFailureCaller()) {
    CurrentFailureCaller() = this;
}

CDocumentFailureToCaller::~CDocumentFailureToCaller() {
    CurrentFailureCaller() = m_previous;
}

CDocumentFailureToCaller* CDocumentFailureToCaller::Current() {
    return CurrentFailureCaller();
}

CString CDocumentFailureToCaller::TakeText() {
    CString text = m_text;
    m_text.Empty();
    return text;
}
