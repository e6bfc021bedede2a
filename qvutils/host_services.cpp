/*
 * Front for the host program's settings, home folder, message boxes and message pumping. The
 * settings calls pass straight to the Qv* functions. Message boxes and pumping go to a responder
 * or pump when one is installed, and to the platform otherwise, so a test can answer dialogs
 * without a screen. Both hooks live in function-local statics, so they exist before their first
 * use.
 */
#include "qvutils/host_services.h"

#include "pivora/app_params.h"
#include "pivora/do_events.h"
#include "platform/windowing/message_box.h"

#include <cstdlib>

namespace qvhost {
namespace {

MessageBoxResponder& Responder() {
    static MessageBoxResponder r;
    return r;
}

std::function<void()>& Pump() {
    static std::function<void()> pump;
    return pump;
}

} // namespace

int GetAppParam(const wchar_t* name, int defaultValue) {
    return QvGetAppParam(name, defaultValue);
}
bool GetAppParam(const wchar_t* name, CString& out) {
    return QvGetAppParam(name, out) != 0;
}
void SetAppParam(const wchar_t* name, int value) {
    QvSetAppParam(name, value);
}
void SetAppParam(const wchar_t* name, const CString& value) {
    QvSetAppParam(name, value);
}
int GetSetAppParam(const wchar_t* name, int defaultValue) {
    return QvGetSetAppParam(name, defaultValue);
}
void ResetAppParams() {
    QvResetAppParamCache();
}

CString HomePath(const wchar_t* name) {
    CString out;
    QvHomePath(name, out);
    return out;
}

// An empty path removes KELVANE_HOME rather than setting it to an empty value. In either case the
// settings cache is cleared, so the next read looks under the new folder.
void SetHomeFolder(const std::string& path) {
    if (path.empty())
        ::unsetenv("KELVANE_HOME");
    else
        ::setenv("KELVANE_HOME", path.c_str(), 1);
    QvResetAppParamCache();
}

int MessageBox(const CString& text, UINT type) {
    if (Responder())
        return Responder()(text, type);
    return platform::ShowMessageBox(nullptr, text, L"", type, 0);
}

void SetMessageBoxResponder(MessageBoxResponder responder) {
    Responder() = std::move(responder);
}

void PumpMessages() {
    if (Pump())
        Pump()();
    else
        DoEvents();
}

void SetMessagePump(std::function<void()> pump) {
    Pump() = std::move(pump);
}

} // namespace qvhost
