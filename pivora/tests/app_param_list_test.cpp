/*
 * Tests of CAppParamList, a list of named settings entries kept over the settings store. When a
 * name is looked up and nothing is stored, the miss is remembered and each caller gets back its
 * own default. A set writes to the store at once. An entry's kind is fixed by its first use, and
 * values convert between text and integers across kinds. A factory can make missing entries.
 * Destroying the list writes every entry, but only while an application object exists.
 */
#include "pivora/app_param_list.h"
#include "pivora/tests/app_settings_fixture.h"

#include <memory>

using AppParamList = AppSettingsTest;

TEST_F(AppParamList, AMissIsRememberedAndEachCallerGetsItsDefault) {
    CAppParamList list;
    int v = 5;
    EXPECT_EQ(list.GetAppParam(L"Grid", v), 0);
    EXPECT_EQ(v, 5);
    // Stored by someone else meanwhile: the remembered miss does not read again.
    StoreInt(L"Grid", 11);
    // A later caller with default 7 gets 7 back and result 0, so the 11 stored after the first
    // miss is not seen.
    v = 7;
    EXPECT_EQ(list.GetAppParam(L"Grid", v), 0);
    EXPECT_EQ(v, 7);
    // A set replaces the remembered miss. The list then answers 1 with 3, the store holds 3, and
    // the name is still a single entry.
    list.SetAppParam(L"Grid", 3);
    v = 0;
    EXPECT_EQ(list.GetAppParam(L"Grid", v), 1);
    EXPECT_EQ(v, 3);
    DWORD stored = 0;
    EXPECT_TRUE(StoredInt(L"Grid", stored));
    EXPECT_EQ(stored, 3u);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(AppParamList, KindIsFixedByTheFirstUse) {
    CAppParamList list;
    int v = 12;
    // The first use is an integer lookup, so Speed stays an integer entry. A text lookup then gets
    // the value as decimal text: 40 gives "40".
    list.GetAppParam(L"Speed", v);
    list.SetAppParam(L"Speed", 40);
    CString text = L"unchanged";
    EXPECT_EQ(list.GetAppParam(L"Speed", text), 1);
    EXPECT_EQ(text, L"40");

    // Set first with text, Name is a string entry. Read as an integer it takes the leading number
    // of "17 cuts", which is 17.
    list.SetAppParam(L"Name", CString(L"17 cuts"));
    v = 0;
    EXPECT_EQ(list.GetAppParam(L"Name", v), 1);
    EXPECT_EQ(v, 17);
    list.SetAppParam(L"Name", 9); // an integer on a string entry stores its text
    EXPECT_EQ(StoredText(L"Name"), L"9");
}

TEST_F(AppParamList, StoredValuesLoadOnceAndTheFactoryMakesEntries) {
    StoreInt(L"Stored", 21);
    StoreText(L"Path", L"D:\\x");
    CAppParamList list;
    int v = 0;
    EXPECT_EQ(list.GetAppParam(L"Stored", v), 1);
    EXPECT_EQ(v, 21);
    CString text;
    EXPECT_EQ(list.GetAppParam(L"Path", text), 1);
    EXPECT_EQ(text, L"D:\\x");

    // Without a factory a missing name gives null and nothing is made. With one, the made entry is
    // kept, is not marked default, and is what later plain lookups return. A name loaded from the
    // store keeps its stored 21 rather than the factory's 77.
    EXPECT_EQ(list.GetAppParam(L"Made", nullptr), nullptr);
    auto factory = [](const CString& name) -> CAppParam* { return new CAppOnOff(name, 77); };
    CAppParam* made = list.GetAppParam(L"Made", factory);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParamValue(), 77);
    EXPECT_FALSE(made->Default());
    EXPECT_EQ(list.GetAppParam(L"Made", nullptr), made);
    CAppParam* loaded = list.GetAppParam(L"Stored", factory);
    EXPECT_EQ(loaded->GetParamValue(), 21);

    // CopyObject(nullptr) makes a new list with as many entries as the source.
    std::unique_ptr<CAppParamList> copy(static_cast<CAppParamList*>(list.CopyObject(nullptr)));
    EXPECT_EQ(copy->GetCount(), list.GetCount());
    copy->Discard();
}

TEST_F(AppParamList, DestroyedWhileTheApplicationLivesWritesEveryEntry) {
    {
        CAppParamList list;
        CString text = L"caller default";
        // Both names are only looked up, never set, yet the scope's end stores their caller
        // defaults: the text and 5.
        EXPECT_EQ(list.GetAppParam(L"Log File", text), 0);
        int v = 5;
        list.GetAppParam(L"AutoPan", v);
    }
    EXPECT_EQ(StoredText(L"Log File"), L"caller default");
    DWORD v = 0;
    EXPECT_TRUE(StoredInt(L"AutoPan", v));
    EXPECT_EQ(v, 5u);

    // Without an application object nothing is written.
    {
        CAppParamList list;
        int w = 1;
        list.GetAppParam(L"Later", w);
        // The application object is dropped inside the scope, so the list is destroyed without
        // one. A new application is then made only to read the store, where Later is absent.
        m_app.reset();
    }
    m_app = std::make_unique<CAppRegistry>();
    m_app->SetRegistryKey(L"Oquen");
    m_app->SetProfileName(L"VanterFerolin");
    EXPECT_FALSE(StoredInt(L"Later", v));
}
