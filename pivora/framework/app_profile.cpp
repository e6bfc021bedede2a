/*
 * Holds the program folder, taken from the platform or from a registry override, and the path of a
 * writable BOOT.INI if there is one. FnCreateApplicationProfile makes the single instance. The
 * free Fn functions reach it and return defaults or 0 when it is absent or has no boot file. Its
 * methods read and write INI values, mostly in the Settings section of the boot file or the shared
 * settings file. They also list settings files and subfolders, rename folders as deleted, merge
 * key=value files into settings and own one progress dialog at a time.
 */
#include "pivora/app_profile.h"

#include "pivora/percentage_dlg.h"
#include "platform/system/module.h"
#include "platform/system/paths.h"
#include "platform/system/private_profile.h"
#include "platform/system/settings_store.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

IMPLEMENT_DYNAMIC(CApplicationProfile, CObject)

namespace {

constexpr DWORD kValueChars = 1024;
const wchar_t kSettings[] = L"Settings";

CApplicationProfile* g_profile = nullptr;

CString WithSeparator(const CString& folder) {
    return platform::EndsWithSeparator(folder) ? folder : folder + L"\\";
}

// Joins a name to a folder, dropping a leading "\" of the name.
CString Join(const CString& folder, const wchar_t* file) {
    // Joining C:\App and "\a.ini" gives C:\App\a.ini with a single separator. A null or empty name
    // gives just the folder with its separator.
    CString out = WithSeparator(folder);
    if (file && *file)
        out += file[0] == L'\\' ? file + 1 : file;
    return out;
}

CString ReadString(const wchar_t* section, const wchar_t* key, const CString& file) {
    // Values longer than the buffer come back cut. A missing key and an empty value both give an
    // empty string.
    std::vector<wchar_t> buf(kValueChars, L'\0');
    GetPrivateProfileString(section, key, L"", buf.data(), kValueChars, file);
    return CString(buf.data());
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> Entries(const CString& folder) {
    std::vector<std::string> names;
    std::string native = platform::MapPath(folder);
    // An empty mapped path lists the current folder, and a folder that cannot be opened gives an
    // empty list. The names include "." and ".." and are sorted.
    DIR* d = opendir(native.empty() ? "." : native.c_str());
    if (!d)
        return names;
    while (dirent* e = readdir(d))
        names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

CApplicationProfile::~CApplicationProfile() {
    fnDestroyProgressBar();
}

void CApplicationProfile::fnInitContents() {
    m_programFolder.Empty();
    m_bootProfile.Empty();
    fnDestroyProgressBar();
}

void CApplicationProfile::fnCreateProgressBar(int caption) {
    // Any earlier dialog is deleted first, so at most one exists. It has no cancel button and
    // steps by 5.
    fnDestroyProgressBar();
    m_progress = new CPercentageDlg(UINT(caption), CPercentageDlg::IDD_PERCENTAGE);
    m_progress->SetNoCancelButton(1);
    m_progress->Create(nullptr);
    m_progress->SetStep(5);
}

void CApplicationProfile::fnStepProgressBar(int ms) {
    if (m_progress)
        m_progress->StepItByTime(ms);
}

void CApplicationProfile::fnDestroyProgressBar() {
    delete m_progress;
    m_progress = nullptr;
}

int CApplicationProfile::fnCreate() {
    // fnPrepareBootProfile always returns 1, so creation fails only when no program folder is
    // found.
    return fnGetProgramDirectory(m_programFolder) != 0 && fnPrepareBootProfile();
}

int CApplicationProfile::fnGetProgramDirectory(CString& out) {
    // The folder keeps its real spelling: upper-casing it would name another folder here.
    out = platform::ProgramFolder();
    // The registry value name is the program's file name without its last extension, upper-cased,
    // plus .EXE: "viewer.bin" becomes "VIEWER.EXE". A name whose only dot is its first character
    // keeps that dot.
    CString program = platform::FileNameOf(platform::ProgramFilePath());
    int dot = program.ReverseFind(L'.');
    if (dot > 0)
        program = program.Left(dot);
    program.MakeUpper();
    program += L".EXE";
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\Oquen\\App Paths\\", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        // The size passed leaves one zeroed character spare, so the text read stays terminated.
        // Only a REG_SZ value replaces the platform folder. The return is the folder's length, and
        // 0 means failure.
        wchar_t buf[1024 / sizeof(wchar_t)] = {};
        DWORD type = 0, size = sizeof buf - sizeof(wchar_t);
        if (RegQueryValueEx(key, program, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ)
            out = WithSeparator(CString(buf));
        RegCloseKey(key);
    }
    return out.GetLength();
}

int CApplicationProfile::fnPrepareBootProfile() {
    // m_bootProfile is set only when this path is a regular file the process can read and write
    // and that has a write permission bit. Otherwise it keeps its value, and an empty boot path
    // turns boot mode off for the free functions.
    CString path = m_programFolder + L"Profiles\\BOOT.INI";
    std::string native = platform::MapPath(path);
    struct stat st;
    // A read-only file is not used, even for a user whose rights would override the mode.
    if (stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(native.c_str(), R_OK | W_OK) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        m_bootProfile = path;
    return 1;
}

int CApplicationProfile::fnGetHomePath(const wchar_t* file, CString& out) {
    out = m_programFolder;
    if (out.IsEmpty())
        return 0;
    out = Join(out, file);
    return 1;
}

int CApplicationProfile::fnGetBootProfileString(const wchar_t* key, CString& out) {
    out = ReadString(kSettings, key, m_bootProfile);
    // An empty value counts as missing.
    return out.IsEmpty() ? 0 : 1;
}

int CApplicationProfile::fnGetBootProfileValue(const wchar_t* key, int def) {
    return int(GetPrivateProfileInt(kSettings, key, def, m_bootProfile));
}

int CApplicationProfile::fnSetBootProfileString(const wchar_t* key, const CString& value) {
    return WritePrivateProfileString(kSettings, key, value, m_bootProfile) ? 1 : 0;
}

void CApplicationProfile::fnWriteBootProfileString(const wchar_t* key, const wchar_t* value) {
    WritePrivateProfileString(kSettings, key, value, m_bootProfile);
}

void CApplicationProfile::fnWriteBootProfileValue(const wchar_t* key, int value) {
    fnWriteBootProfileString(key, FormatString(L"%d", value));
}

void CApplicationProfile::fnGetSettingsPath(CString& out, int withFile) {
    out = m_programFolder + L"Profiles\\Shared Settings";
    if (withFile)
        out = Join(out, L"Settings.INI");
}

CString CApplicationProfile::SettingsFile(const wchar_t* file) {
    // An explicit file wins over the shared settings file.
    if (file)
        return CString(file);
    CString path;
    fnGetSettingsPath(path, 1);
    return path;
}

int CApplicationProfile::fnGetProfileString(const wchar_t* section, const wchar_t* key,
                                            CString& out, const wchar_t* file) {
    out = ReadString(section, key, SettingsFile(file));
    return out.IsEmpty() ? 0 : 1;
}

int CApplicationProfile::fnGetProfileValue(const wchar_t* section, const wchar_t* key, int def,
                                           const wchar_t* file) {
    return int(GetPrivateProfileInt(section, key, def, SettingsFile(file)));
}

int CApplicationProfile::fnWriteProfileString(const wchar_t* section, const wchar_t* key,
                                              const wchar_t* value, const wchar_t* file) {
    return WritePrivateProfileString(section, key, value, SettingsFile(file)) ? 1 : 0;
}

int CApplicationProfile::fnWriteProfileValue(const wchar_t* section, const wchar_t* key, int value,
                                             const wchar_t* file) {
    return fnWriteProfileString(section, key, FormatString(L"%d", value), file);
}

int CApplicationProfile::fnGetSettingsProfileString(const wchar_t* key, CString& out,
                                                    const wchar_t* file) {
    return fnGetProfileString(kSettings, key, out, file);
}

int CApplicationProfile::fnGetSettingsProfileValue(const wchar_t* key, int def,
                                                   const wchar_t* file) {
    return fnGetProfileValue(kSettings, key, def, file);
}

int CApplicationProfile::fnWriteSettingsProfileString(const wchar_t* key, const wchar_t* value,
                                                      const wchar_t* file) {
    return fnWriteProfileString(kSettings, key, value, file);
}

int CApplicationProfile::fnWriteSettingsProfileValue(const wchar_t* key, int value,
                                                     const wchar_t* file) {
    return fnWriteProfileValue(kSettings, key, value, file);
}

int CApplicationProfile::fnGetSettingsFileSections(const wchar_t* file, CStringArray& out) {
    // The API fills in names, each ended by a null, with an empty name at the end, and the walk
    // stops there. out is cleared first, unlike the two listing functions below, which append.
    std::vector<wchar_t> buf(4096, L'\0');
    GetPrivateProfileSectionNames(buf.data(), DWORD(buf.size()), file);
    out.RemoveAll();
    for (const wchar_t* p = buf.data(); *p; p += std::wcslen(p) + 1)
        out.Add(CString(p));
    return int(out.GetSize());
}

int CApplicationProfile::fnGetSettingsFileList(const wchar_t* folder, CStringArray& out,
                                               int stripExtension) {
    std::string native = platform::MapPath(folder);
    for (const std::string& entry : Entries(folder)) {
        CString name = CString::FromUtf8(entry);
        // Only entries that end in .INI, in any case, and are not folders count. A name that is
        // just ".ini" strips to empty and is skipped.
        if (name.GetLength() < 4 || name.Right(4).CompareNoCase(L".INI") != 0 ||
            IsFolder(native + "/" + entry))
            continue;
        // Only the extension goes; a name like "A.ini.ini" keeps its inner part.
        if (stripExtension)
            name = name.Left(name.GetLength() - 4);
        if (!name.IsEmpty())
            out.Add(name);
    }
    return int(out.GetSize());
}

int CApplicationProfile::fnGetDirList(const CString& folder, const wchar_t* pattern,
                                      CStringArray& names, CStringArray& paths) {
    // A null pattern matches every subfolder. Leading slashes are dropped because fnmatch compares
    // against bare entry names, and matching ignores case.
    CString wanted = pattern ? pattern : L"*";
    while (!wanted.IsEmpty() && (wanted.GetAt(0) == L'\\' || wanted.GetAt(0) == L'/'))
        wanted = wanted.Mid(1);
    std::string glob = wanted.ToUtf8();
    std::string native = platform::MapPath(folder);
    for (const std::string& entry : Entries(folder)) {
        if (entry == "." || entry == ".." || !IsFolder(native + "/" + entry) ||
            fnmatch(glob.c_str(), entry.c_str(), FNM_CASEFOLD) != 0)
            continue;
        CString name = CString::FromUtf8(entry);
        names.Add(name);
        // Each path is folder followed by name, so folder must already end with a separator. Both
        // arrays are appended to, and the count includes items that were already there.
        paths.Add(folder + name);
    }
    return int(names.GetSize());
}

void CApplicationProfile::fnRenameDirAsDeleted(const CString& folder, const CString& name) {
    CString path = Join(folder, name);
    char stamp[64];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The suffix is " DELETED " followed by day, month abbreviation and year, then the time with
    // hyphens in place of colons.
    std::strftime(stamp, sizeof stamp, " DELETED %d%b%Y %H-%M-%S", &local);
    std::string from = platform::MapPath(path);
    // Trailing slashes are trimmed so the suffix lands on the folder name. A failed rename is
    // ignored.
    while (from.size() > 1 && from.back() == '/')
        from.pop_back();
    std::rename(from.c_str(), (from + stamp).c_str());
}

bool CApplicationProfile::fnAddSettings(const CString& updateFile, const CString& target) {
    std::ifstream in(platform::MapPath(updateFile), std::ios::binary);
    if (!in)
        return !platform::PathExists(updateFile);
    bool ok = true;
    std::string raw;
    while (std::getline(in, raw)) {
        // Lines written on the original platform end in CR LF.
        while (!raw.empty() && (raw.back() == '\r' || raw.back() == '\n'))
            raw.pop_back();
        CString line = CString::FromUtf8(raw);
        // The value is everything after the first '=', so "a=b=c" stores b=c under a. Lines with
        // no '=' or with an empty key are skipped.
        int eq = line.Find(L'=');
        if (eq < 0)
            continue;
        CString key = line.Left(eq), value = line.Mid(eq + 1);
        if (key.IsEmpty())
            continue;
        if (!WritePrivateProfileString(kSettings, key, value, target))
            ok = false;
    }
    return ok;
}

CApplicationProfile* FnCreateApplicationProfile() {
    // A second call returns the existing profile. If creation fails, the object is deleted and
    // null is returned.
    if (g_profile)
        return g_profile;
    auto* profile = new CApplicationProfile;
    if (profile->fnCreate())
        g_profile = profile;
    else
        delete profile;
    return g_profile;
}

CApplicationProfile* FnGetApplicationProfile() {
    return g_profile;
}

void FnDestroyApplicationProfile() {
    delete g_profile;
    g_profile = nullptr;
}

int FnGetBootProfileInt(const wchar_t* key, int def) {
    if (!g_profile || g_profile->BootProfile().IsEmpty())
        return def;
    return g_profile->fnGetBootProfileValue(key, def);
}

int FnGetBootProfileString(const wchar_t* key, CString& out) {
    out.Empty();
    if (!g_profile || g_profile->BootProfile().IsEmpty())
        return 0;
    return g_profile->fnGetBootProfileString(key, out);
}

int FnSetBootProfileString(const wchar_t* key, const CString& value) {
    if (!g_profile || g_profile->BootProfile().IsEmpty())
        return 0;
    return g_profile->fnSetBootProfileString(key, value);
}

// out is emptied first, so without a profile it stays empty and 0 is returned.
int FnGetHomePath(const wchar_t* file, CString& out) {
    out.Empty();
    if (!g_profile)
        return 0;
    return g_profile->fnGetHomePath(file, out);
}
