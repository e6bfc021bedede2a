/*
 * Runs a file open or save dialog through the platform layer and keeps what was chosen. DoModal
 * copies the flags, title, folder, file name, filters and optional check button into a
 * platform::FileDialogState, runs platform::RunFileDialog, then writes back the filter index, the
 * check state and the chosen paths. When saving, it may add the default extension and ask before
 * replacing an existing file. The getters read the stored paths, which stay empty after any
 * cancel.
 */
#include "platform/framework/file_dialog.h"

#include "platform/core/path_map.h"
#include "platform/windowing/message_box.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// The text after the last separator of either kind.
CString NamePart(const CString& path) {
    // ReverseFind gives -1 when a separator is missing, so with neither present cut + 1 is 0 and
    // the whole text is returned; "a/b\c.txt" gives "c.txt".
    const int cut = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return path.Mid(cut + 1);
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags,
                         LPCWSTR filter, CWnd* parent)
    : CDialog(platform::kFileDialogId, parent), m_bOpenFileDialog(openFileDialog),
      m_strDefExt(defaultExt ? defaultExt : L""), m_strFileName(fileName ? fileName : L"") {
    m_ofn.Flags = flags | OFN_EXPLORER;
    // The pointer is taken from the member copy, so it stays valid for as long as the dialog does.
    m_ofn.lpstrDefExt = defaultExt ? m_strDefExt.GetString() : nullptr;
    if (filter) {
        m_strFilter = filter;
        // A filter such as "Text|*.txt|All|*.*||" becomes NUL-separated name and pattern pairs,
        // which is the form later handed to ParseFilterPairs.
        wchar_t* p = m_strFilter.GetBuffer();
        for (; *p; ++p)
            if (*p == L'|')
                *p = 0;
        m_ofn.lpstrFilter = m_strFilter.GetString();
    }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
    // OnInitDone runs before the state is built, so a derived dialog can still change m_ofn or the
    // check button at that point.
    OnInitDone();
    platform::FileDialogState state;
    state.open = m_bOpenFileDialog != FALSE;
    state.multiSelect = (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
    if (m_ofn.lpstrTitle)
        state.title = m_ofn.lpstrTitle;
    if (m_ofn.lpstrInitialDir)
        state.folder = m_ofn.lpstrInitialDir;
    state.fileName = m_strFileName.GetString();
    state.filters = platform::ParseFilterPairs(m_ofn.lpstrFilter);
    // nFilterIndex is 1-based, so 0 is treated as the first filter.
    state.filterIndex = int(m_ofn.nFilterIndex ? m_ofn.nFilterIndex : 1);
    state.checkId = m_nCheckId;
    state.checkText = m_strCheckText.GetString();
    state.checked = m_bChecked != FALSE;
    state.checkHidden = m_bCheckHidden != FALSE;

    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    // Paths are cleared before the dialog runs, so a cancel leaves GetPathName and the iteration
    // with nothing.
    m_paths.clear();
    if (!platform::RunFileDialog(owner, state))
        return IDCANCEL;
    m_ofn.nFilterIndex = DWORD(state.filterIndex);
    m_bChecked = state.checked ? TRUE : FALSE;
    for (const std::wstring& path : state.chosen)
        m_paths.emplace_back(path.c_str());
    if (!m_bOpenFileDialog) {
        CString& path = m_paths.front();
        // Only the name part is checked for a dot, so "v1.2/report" with default extension "txt"
        // still becomes "v1.2/report.txt".
        if (!m_strDefExt.IsEmpty() && NamePart(path).Find(L'.') < 0)
            path += L"." + m_strDefExt;
        // The file a save writes is the one the path maps to, which may be a name of another
        // case (see MapPath): that file is asked about, and once confirmed it is the one named.
        if ((m_ofn.Flags & OFN_OVERWRITEPROMPT) && platform::PathExists(path)) {
            const CString written = platform::NativePath(path);
            const CString question = written + L" already exists.\nDo you want to replace it?";
            if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
                m_paths.clear();
                return IDCANCEL;
            }
            path = written;
        }
    }
    // A nonzero OnFileNameOK rejects the choice: the paths are dropped and the call returns
    // IDCANCEL.
    if (OnFileNameOK()) {
        m_paths.clear();
        return IDCANCEL;
    }
    return IDOK;
}

void CFileDialog::AddCheckButton(int id, const CString& label, BOOL checked) {
    m_nCheckId = id;
    m_strCheckText = label;
    m_bChecked = checked;
}

void CFileDialog::SetCheckButtonState(int id, BOOL checked) {
    if (id == m_nCheckId)
        m_bChecked = checked;
}

BOOL CFileDialog::GetCheckButtonState(int id) const {
    return id == m_nCheckId && m_bChecked;
}

void CFileDialog::HideCheckButton(int id, BOOL hide) {
    if (id == m_nCheckId)
        m_bCheckHidden = hide;
}

CString CFileDialog::GetPathName(int index) const {
    if (index < 0 || index >= int(m_paths.size()))
        return CString();
    return m_paths[size_t(index)];
}

POSITION CFileDialog::GetStartPosition() const {
    // A POSITION holds the 1-based index of the next path, so 1 stands for the first path and
    // nullptr means there is nothing more.
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(intptr_t(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    const intptr_t at = reinterpret_cast<intptr_t>(pos);
    if (at < 1 || at > intptr_t(m_paths.size())) {
        pos = nullptr;
        return CString();
    }
    // With two paths, pos 1 returns paths[0] and sets pos to 2, and pos 2 returns paths[1] and
    // sets pos to nullptr.
    pos = at < intptr_t(m_paths.size()) ? reinterpret_cast<POSITION>(at + 1) : nullptr;
    return m_paths[size_t(at - 1)];
}

CString CFileDialog::GetFileName() const {
    return NamePart(GetPathName(0));
}

CString CFileDialog::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    // "a.tar.gz" gives "a.tar", and a name with no dot is returned whole.
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFileExt() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    // "a.tar.gz" gives "gz", and a name with no dot gives an empty extension.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}
