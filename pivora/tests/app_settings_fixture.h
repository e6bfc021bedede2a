// A test with its own settings: private hives, home and program folders, an application
// object named as the main program names it, and empty parameter caches.
#pragma once

#include "pivora/app_params.h"
#include "pivora/app_profile.h"
#include "platform/system/app_registry.h"
#include "platform/system/module.h"
#include "platform/system/paths.h"
#include "platform/tests/settings_sandbox.h"

#include <gtest/gtest.h>

#include <memory>

// Each test starts from the same state. SetUp clears the parameter cache and destroys the
// application profile before it creates the application object, so nothing cached by an earlier
// test carries over. The registry key "Oquen" and profile "VanterFerolin" match the path the
// helpers below open, Software\Oquen\VanterFerolin\Application-Settings. TearDown clears the same
// two caches and destroys the application object last.
class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QvResetAppParamCache();
        FnDestroyApplicationProfile();
        m_app = std::make_unique<CAppRegistry>();
        m_app->SetRegistryKey(L"Oquen");
        m_app->SetProfileName(L"VanterFerolin");
        // The stem is the same name as the profile, so the values the code under test writes and
        // the values these helpers read sit under the same key.
        FnSetRegistryStem(L"VanterFerolin");
    }
    void TearDown() override {
        FnDestroyApplicationProfile();
        QvResetAppParamCache();
        m_app.reset();
    }

    // Reads a value of the per-user parameter section straight from the store.
    static bool StoredInt(const wchar_t* name, DWORD& v) {
        // Returns false when the key cannot be opened, when the value is absent, or when it is not
        // a REG_DWORD; v is only meaningful on true.
        HKEY k = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Oquen\\VanterFerolin\\Application-Settings",
                         0, KEY_READ, &k) != ERROR_SUCCESS)
            return false;
        // The buffer size starts at four bytes, so a longer stored value makes the query fail and
        // reads as absent.
        DWORD type = 0, size = sizeof v;
        LONG r = RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
        RegCloseKey(k);
        return r == ERROR_SUCCESS && type == REG_DWORD;
    }
    // Any failure, whether a missing key, a missing value or a value that is not REG_SZ, gives the
    // same "<missing>" text, so tests compare against one string.
    static CString StoredText(const wchar_t* name, HKEY root = HKEY_CURRENT_USER) {
        HKEY k = nullptr;
        if (RegOpenKeyEx(root, L"Software\\Oquen\\VanterFerolin\\Application-Settings", 0, KEY_READ,
                         &k) != ERROR_SUCCESS)
            return L"<missing>";
        wchar_t buf[512] = {};
        // One wchar_t of the zeroed buffer is held back, so a value stored without its terminator
        // still ends in a null; at most 511 characters are read.
        DWORD type = 0, size = sizeof buf - sizeof(wchar_t);
        LONG r = RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(k);
        return r == ERROR_SUCCESS && type == REG_SZ ? CString(buf) : CString(L"<missing>");
    }
    // Stores a value as another program (or an earlier run) would have.
    static void StoreInt(const wchar_t* name, DWORD v) {
        HKEY k = nullptr;
        RegCreateKeyEx(HKEY_CURRENT_USER, L"Software\\Oquen\\VanterFerolin\\Application-Settings",
                       0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
        RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
        RegCloseKey(k);
    }
    static void StoreText(const wchar_t* name, const wchar_t* text, HKEY root = HKEY_CURRENT_USER) {
        HKEY k = nullptr;
        RegCreateKeyEx(root, L"Software\\Oquen\\VanterFerolin\\Application-Settings", 0, nullptr, 0,
                       KEY_ALL_ACCESS, nullptr, &k, nullptr);
        // The size counts the terminating null. For example, "ab" is stored as (2 + 1) * 2 = 6
        // bytes.
        RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                      DWORD((wcslen(text) + 1) * sizeof(wchar_t)));
        RegCloseKey(k);
    }

    // Declared before m_app, so it is constructed first and destroyed last, around every use of
    // the application object.
    SettingsSandbox m_box;
    std::unique_ptr<CAppRegistry> m_app;
};
