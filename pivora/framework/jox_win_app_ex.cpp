/*
 * The application object maps each context index to a document template and an industry number,
 * registering each template with the framework as it is added; JoxGetApp and GetDocTemplate look
 * templates up in that table. It owns the application font from construction to destruction and
 * works out the program folder from the module's own path. NumChangeContexts counts the usable
 * contexts once and caches the count until AddDocTemplate clears it.
 */
#include "pivora/jox_win_app_ex.h"

#include "outside/joxthemes/application_font.h"
#include "pivora/jox_doc_template.h"
#include "pivora/jox_frame_wnd.h"
#include "platform/core/exceptions.h"
#include "platform/system/module.h"

IMPLEMENT_DYNAMIC(CJoxWinAppEx, CWinAppEx)

namespace {
constexpr DWORD kMaxPath = 260;
} // namespace

CJoxWinAppEx* JoxGetApp() {
    // Null when the running application object is of another class.
    return dynamic_cast<CJoxWinAppEx*>(AfxGetApp());
}

CJoxDocTemplate* GetDocTemplate(int context) {
    CJoxWinAppEx* app = JoxGetApp();
    return app ? app->DocTemplateForContext(context) : nullptr;
}

CJoxWinAppEx::CJoxWinAppEx() : CWinAppEx(TRUE), m_pAppFont(new CApplicationFont()) {}

CJoxWinAppEx::~CJoxWinAppEx() {
    m_ContextTable.RemoveAll();
    delete m_pAppFont;
}

CFont* CJoxWinAppEx::AppFont() {
    return m_pAppFont->GetFont();
}

CString CJoxWinAppEx::AppPathOf(const CString& programFile, bool withSlash) {
    // Paths of this system use "\", the file system "/": either ends the folder.
    const int cut = std::max(programFile.ReverseFind(L'\\'), programFile.ReverseFind(L'/'));
    // Example: "dir\prog.exe" gives "dir\" with the slash and "dir" without; a name with no
    // separator comes back whole.
    if (cut < 0)
        return programFile;
    return programFile.Left(withSlash ? cut + 1 : cut);
}

CString CJoxWinAppEx::AppPath(bool withSlash) {
    wchar_t buffer[kMaxPath + 1] = {};
    DWORD n = GetModuleFileNameW(nullptr, buffer, kMaxPath);
    // n is the number of characters written, at most kMaxPath, so the string stops there even when
    // the path was cut.
    return AppPathOf(CString(std::wstring(buffer, std::min(n, kMaxPath)).c_str()), withSlash);
}

void CJoxWinAppEx::AddDocTemplate(int context, CJoxDocTemplate* tmpl, int industry) {
    // Contexts outside the table throw; -1 marks the cached count as stale.
    if (context < 0 || context >= ContextCount())
        AfxThrowInvalidArgException();
    CWinAppEx::AddDocTemplate(tmpl);
    TDocTemplateInfo info{tmpl, industry};
    m_ContextTable.SetAt(context, info);
    m_nNumChangeContexts = -1;
}

int CJoxWinAppEx::IndustryForContext(int context) const {
    // Negative contexts have no entry and give 0.
    if (context < 0)
        return 0;
    return m_ContextTable.GetAt(context).nIndustry;
}

CJoxDocTemplate* CJoxWinAppEx::DocTemplateForContext(int context) const {
    if (context < 0)
        return nullptr;
    return m_ContextTable.GetAt(context).pTemplate;
}

int CJoxWinAppEx::NumChangeContexts() {
    if (m_nNumChangeContexts >= 0)
        return m_nNumChangeContexts;
    int count = 0;
    if (GetDocTemplateCount() > 0) {
        for (int i = 0; i < ContextCount(); ++i) {
            const TDocTemplateInfo& info = m_ContextTable.GetAt(i);
            CString name;
            // A context counts only when its template is set, claims that context, has a nonzero
            // industry and a nonempty new-file name; with no templates registered the count is 0.
            if (info.pTemplate && info.nIndustry != 0 && info.pTemplate->HasContext(i) &&
                info.pTemplate->GetDocString(name, CDocTemplate::fileNewName) && !name.IsEmpty())
                ++count;
        }
    }
    m_nNumChangeContexts = count;
    return count;
}

CJoxFrameWnd* CJoxWinAppEx::GetMainWnd() {
    return dynamic_cast<CJoxFrameWnd*>(CWinAppEx::GetMainWnd());
}
