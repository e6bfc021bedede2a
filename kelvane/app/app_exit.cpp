// The program's exit, in its order: the cutter driver and the PDF manager go with the
// application's exit; the language bundle, the program named to run after ours, the profile
// and the parameters' write-back go with the object.
#include "felgrin/felgrin_utils.h"
#include "kelvane/app/app_resources.h"
#include "kelvane/app/vanter_ferolin_app.h"
#include "maltrec/pdf_manager.h"
#include "pivora/app_param_list.h"
#include "pivora/app_params.h"
#include "pivora/app_profile.h"
#include "platform/system/app_registry.h"
#include "platform/system/paths.h"
#include "platform/system/shell_open.h"
#include "platform/windowing/language_bundle.h"
#include "platform/windowing/message_box.h"

int CVanterFerolinApp::ExitInstance() {
    FelgrinUtils::QuitCutterDriver();
    CPDFManager::StopPDFManager();
    return CJoxWinAppEx::ExitInstance();
}

CVanterFerolinApp::~CVanterFerolinApp() {
    if (m_bFontLoaded)
        fnSaveApplicationFont();
    // A language bundle still in use goes before the program after ours is started.
    platform::UnloadLanguageBundle();
    fnRunExitApplication();
    FnDestroyApplicationProfile();
    // The parameters go back to the store while it still stands: the list itself outlives the
    // application and its store.
    CAppParamList::Instance().WriteBack();
}

bool CVanterFerolinApp::fnRunExitApplication() {
    CString command;
    if (!FnGetAppParamFromLocalMachine(L"Exit Application", command) || command.IsEmpty())
        return true;
    if (ShellExecuteOpen(command) > 32)
        return true;
    CString text;
    AfxLoadString(kelvane::IDS_EXIT_LAUNCH_FAILED, text);
    AfxMessageBox(text + command);
    return false;
}

CString CVanterFerolinApp::HelpFilePath() const {
    constexpr const wchar_t* kHelpFile = L"HELP\\help_en.pdf";
    CString path;
    QvHomePath(kHelpFile, path);
    // An installed program brings its guide in its own folder; the home folder, which is each
    // person's own here, is empty at first.
    if (!platform::PathExists(path)) {
        const CString shipped = platform::ProgramFolder() + kHelpFile;
        if (platform::PathExists(shipped))
            path = shipped;
    }
    // The path the system knows it by: the opener and the operator's message both see it.
    return platform::NativePath(path);
}
