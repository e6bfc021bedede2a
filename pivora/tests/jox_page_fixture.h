// A page test with backups and autosave switched off and a designs folder in its sandbox.
#pragma once

#include "design_fixture.h"
#include "pivora/app_params.h"
#include "pivora/article.h"
#include "pivora/jox_page.h"

#include "platform/windowing/message_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Two article trees alike in what a save keeps, their links rebuilt.
inline void ExpectSameTree(CTree* a, CTree* b) {
    std::vector<std::pair<CTree*, CTree*>> todo{{a, b}};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        ASSERT_EQ(x == nullptr, y == nullptr);
        if (!x)
            continue;
        auto* ax = DynamicDowncast<CArticle>(x);
        auto* ay = DynamicDowncast<CArticle>(y);
        ASSERT_TRUE(ax && ay);
        EXPECT_EQ(ax->GetID(), ay->GetID());
        EXPECT_EQ(ax->GetName(), ay->GetName());
        EXPECT_EQ(ax->HasItem(), ay->HasItem());
        EXPECT_EQ(ax->TxEffectCount(), ay->TxEffectCount());
        EXPECT_EQ(ax->Effects().GetSize(), ay->Effects().GetSize());
        // The links rebuilt after loading.
        if (CTree* c = y->GetFirstChild()) {
            EXPECT_EQ(c->GetParent(), y);
        }
        if (CTree* r = y->GetRsibling()) {
            EXPECT_EQ(r->GetLsibling(), y);
            EXPECT_EQ(r->GetParent(), y->GetParent());
        }
        if (ay->HasItem()) {
            EXPECT_EQ(ay->GetItem()->GetArticle(), ay);
        }
        todo.push_back({x->GetFirstChild(), y->GetFirstChild()});
        todo.push_back({x->GetRsibling(), y->GetRsibling()});
    }
}

class JoxPageTest : public DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        QvSetAppParam(L"BackupOn", 0);
        QvSetAppParam(L"BackupDir", CString());
        QvSetAppParam(L"AutoSaveDir", CString());
        std::filesystem::create_directories(m_sandbox.Path("designs"));
    }
    std::string Designs(const std::string& name) const { return m_sandbox.Path("designs/" + name); }
    static CString W(const std::string& s) { return CString::FromUtf8(s); }
    std::vector<BYTE> Save(CJoxPage& page, const std::string& path) {
        EXPECT_TRUE(page.OnSaveDocument(W(path))) << page.GetLastErrorText().ToUtf8();
        return ReadFileBytes(path);
    }

    SettingsSandbox& m_sandbox = m_box;
    platform::MessageBoxResponder m_responder;
};
