// The open dialog: its filter list in both orders, the check box, and what it remembers after
// OK.
#include "kelvane/app/design_file_dlg.h"

#include "gastelo/file_extensions.h"
#include "kelvane/app/open_resources.h"
#include "kelvane/app/openable_file.h"
#include "pivora/app_params.h"
#include "platform/tests/settings_sandbox.h"
#include "platform/windowing/dialog_template.h"
#include "platform/windowing/list_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DesignFileDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        QvResetAppParamCache();
        kelvane::RegisterOpenResources();
    }
    void TearDown() override { QvResetAppParamCache(); }

    SettingsSandbox box;
};

std::vector<int> Ids(const CDesignFileDlg& dialog) {
    std::vector<int> ids;
    for (const CFilterInfo& f : dialog.Filters())
        ids.push_back(f.m_nExtID);
    return ids;
}

TEST_F(DesignFileDlgTest, FiltersAreSortedWithoutRegardToCaseOnlyWhenAsked) {
    const struct {
        int sort;
        std::vector<int> ids;
    } cases[] = {
        {1,
         {kelvane::kExtUnknown, kFileExtIllustrator, kFileExtSpool, kFileExtCutTemplate,
          kFileExtEps, kFileExtGnM, kFileExtHgl, kDesignFileExtID, kFileExtPanel, kFileExtPdf}},
        {0,
         {kDesignFileExtID, kFileExtIllustrator, kFileExtEps, kFileExtPdf, kelvane::kExtUnknown,
          kFileExtHgl, kFileExtSpool, kFileExtGnM, kFileExtPanel, kFileExtCutTemplate}}};
    for (const auto& c : cases) {
        QvSetAppParam(L"OpenDialogSortFilters", c.sort);
        CDesignFileDlg dialog(TRUE, 0, 0);
        EXPECT_EQ(Ids(dialog), c.ids) << c.sort;
        // The text the dialog gets: every pair, NUL-separated, in list order.
        const auto pairs = platform::ParseFilterPairs(dialog.m_ofn.lpstrFilter);
        ASSERT_EQ(pairs.size(), c.ids.size());
        EXPECT_EQ(CString(pairs[0].description.c_str()),
                  dialog.Filters()[0].m_strFilter.Left(dialog.Filters()[0].m_strFilter.Find(L'|')));
    }
    CDesignFileDlg dialog(TRUE, 0, 0);
    EXPECT_EQ(dialog.Filters().back().Context(), 43);
    // HP-GL under each of its common names.
    const auto pairs = platform::ParseFilterPairs(dialog.m_ofn.lpstrFilter);
    EXPECT_EQ(pairs[5].pattern, L"*.hgl;*.hpgl;*.hpg;*.plt");
}

TEST_F(DesignFileDlgTest, OkRemembersTheFilterTheBoxAndTheFolder) {
    QvSetAppParam(L"OpenDialogSortFilters", 0);
    CDesignFileDlg dialog(TRUE, 0, 0);
    bool boxShown = false;
    platform::ScopedDialogResponder responder([&](HWND dlg, UINT) {
        boxShown = IsWindowVisible(GetDlgItem(dlg, kelvane::IDC_CHOOSE_TEMPLATE));
        SetDlgItemTextW(dlg, platform::kFileNameEdit, L"/work/signs/logo.eps");
        SendDlgItemMessageW(dlg, platform::kFileTypeCombo, CB_SETCURSEL, 2, 0);
        CheckDlgButton(dlg, kelvane::IDC_CHOOSE_TEMPLATE, BST_CHECKED);
        EndDialog(dlg, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(boxShown);
    ASSERT_NE(dialog.ChosenFilter(), nullptr);
    EXPECT_EQ(dialog.ChosenFilter()->m_nExtID, kFileExtEps);
    EXPECT_EQ(QvGetAppParam(L"LastDesignOpenExtension", -5), kFileExtEps);
    EXPECT_EQ(QvGetAppParam(L"LastDesignOpenChooseTemplate", -5), 1);
    CString folder;
    QvGetAppParam(L"LastDesignOpenDir EPS", folder);
    EXPECT_EQ(folder, CString(L"/work/signs"));
}

TEST_F(DesignFileDlgTest, MustChooseTemplateChecksAndHidesTheBox) {
    const struct {
        int must;
        int remembered;
        bool visible;
        UINT check;
    } cases[] = {
        {1, 0, false, BST_CHECKED}, {0, 1, true, BST_CHECKED}, {0, 0, true, BST_UNCHECKED}};
    for (const auto& c : cases) {
        QvSetAppParam(L"Must Choose Template", c.must);
        QvSetAppParam(L"LastDesignOpenChooseTemplate", c.remembered);
        CDesignFileDlg dialog(TRUE, 0, 0);
        bool visible = !c.visible;
        UINT check = 99;
        platform::ScopedDialogResponder responder([&](HWND dlg, UINT) {
            visible = IsWindowVisible(GetDlgItem(dlg, kelvane::IDC_CHOOSE_TEMPLATE));
            check = IsDlgButtonChecked(dlg, kelvane::IDC_CHOOSE_TEMPLATE);
            EndDialog(dlg, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(visible, c.visible) << c.must << c.remembered;
        EXPECT_EQ(check, c.check) << c.must << c.remembered;
        EXPECT_EQ(dialog.ChosenFilter(), nullptr);
    }
}

// The dialog starts in the designs folder; told to reuse the last extension, on that filter and
// in the folder last opened from with it, while that folder is there.
TEST_F(DesignFileDlgTest, ItStartsWhereThePersonLastLeftOrInTheDesignsFolder) {
    QvSetAppParam(L"OpenDialogSortFilters", 0);
    const std::string designs = box.Path("Designs"), signs = box.Path("signs");
    std::filesystem::create_directories(designs);
    std::filesystem::create_directories(signs);
    QvSetAppParam(L"DefaultDesignDirectory", CString(designs));
    QvSetAppParam(L"LastDesignOpenExtension", kFileExtEps);
    QvSetAppParam(L"LastDesignOpenDir EPS", CString(signs));
    QvSetAppParam(L"LastDesignOpenDir PDF", CString(box.Path("gone")));
    QvSetAppParam(L"LastDesignOpenDir Kdx", CString(signs));
    const struct {
        int useLast;
        int lastExtension;
        int filter; // list index shown first
        std::string folder;
    } cases[] = {
        {1, kFileExtEps, 2, signs},   // in its folder
        {1, kFileExtPdf, 3, designs}, // whose folder is gone
        {1, 99, 0, signs},            // an extension no longer listed: the first filter's folder
        {0, kFileExtEps, 0, signs}, // not asked to reuse: the first filter, in its own last folder
    };
    for (const auto& c : cases) {
        QvSetAppParam(L"LastDesignOpenExtension", c.lastExtension);
        CDesignFileDlg dialog(TRUE, c.useLast, 0);
        int filter = -1;
        platform::ScopedDialogResponder responder([&](HWND dlg, UINT) {
            filter = int(SendDlgItemMessageW(dlg, platform::kFileTypeCombo, CB_GETCURSEL, 0, 0));
            EndDialog(dlg, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(filter, c.filter) << c.useLast << " " << c.lastExtension;
        EXPECT_EQ(dialog.StartFolder(), CString(c.folder)) << c.useLast << " " << c.lastExtension;
    }
    // Nothing remembered for the first filter: the designs folder.
    QvSetAppParam(L"LastDesignOpenDir Kdx", CString());
    CDesignFileDlg dialog(TRUE, 0, 0);
    platform::ScopedDialogResponder responder([](HWND dlg, UINT) { EndDialog(dlg, IDCANCEL); });
    dialog.DoModal();
    EXPECT_EQ(dialog.StartFolder(), CString(designs));
}

} // namespace
