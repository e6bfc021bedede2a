/*
 * Tests for the application class: a helper that cuts a program path down to its folder, and a
 * context table. The table maps context numbers to document templates and industry numbers. It
 * range-checks each context against the count set first, throwing CInvalidArgException for
 * out-of-range values. It lets a later template for a context replace the earlier pair while both
 * stay registered with the application.
 */
#include "pivora/jox_win_app_ex.h"

#include "pivora/jox_child_wnd.h"
#include "pivora/jox_doc_template.h"
#include "pivora/jox_page.h"
#include "pivora/jox_view.h"
#include "platform/core/exceptions.h"
#include "platform/windowing/dialog_template.h"

#include <gtest/gtest.h>

namespace {

TEST(JoxWinAppEx, AppPathCutsTheProgramFileAtItsFolder) {
    // True keeps the trailing separator, and false drops it.
    EXPECT_EQ(CJoxWinAppEx::AppPathOf(L"C:\\a\\b.exe", true), L"C:\\a\\");
    EXPECT_EQ(CJoxWinAppEx::AppPathOf(L"C:\\a\\b.exe", false), L"C:\\a");
    // A name with no folder comes back unchanged.
    EXPECT_EQ(CJoxWinAppEx::AppPathOf(L"b.exe", true), L"b.exe");
    // Forward slashes are cut at as well.
    EXPECT_EQ(CJoxWinAppEx::AppPathOf(L"/opt/kelvane/bin/kelvane", false), L"/opt/kelvane/bin");
    CJoxWinAppEx app;
    EXPECT_FALSE(app.AppPath(false).IsEmpty());
    ASSERT_NE(app.AppFont(), nullptr);
    EXPECT_NE(app.AppFont()->m_hObject, nullptr);
}

TEST(JoxWinAppEx, TheContextTableBindsTemplatesAndChecksItsRangeFirst) {
    // Registers the strings that the template ids 600 and 601 load.
    platform::RegisterStrings({{600, L"\nDesign\nDesign\n"}, {601, L"\nCut\n\n"}});
    CJoxWinAppEx app;
    // With 100 contexts, the valid numbers are 0 to 99, so 100 is the first out of range.
    app.SetContextCount(100);
    auto* design =
        new CJoxDocTemplate(600, RUNTIME_CLASS(CJoxPage), RUNTIME_CLASS(CJoxChildWnd), nullptr, 3);
    auto* cut =
        new CJoxDocTemplate(601, RUNTIME_CLASS(CJoxPage), RUNTIME_CLASS(CJoxChildWnd), nullptr, 4);
    // Out of range: nothing is registered, so the application does not own it.
    auto* stray = new CJoxDocTemplate(600, RUNTIME_CLASS(CJoxPage), nullptr, nullptr, 100);
    // The range check throws before the template is registered, so the test still owns it and must
    // delete it.
    EXPECT_THROW(app.AddDocTemplate(100, stray, 1), CInvalidArgException);
    EXPECT_EQ(app.GetDocTemplateCount(), 0);
    delete stray;
    app.AddDocTemplate(3, design, 2);
    app.AddDocTemplate(4, cut, 5);
    EXPECT_EQ(app.NumChangeContexts(), 1); // the cut template has no name for new documents
    EXPECT_EQ(app.IndustryForContext(3), 2);
    // A negative context gives industry 0 instead of throwing.
    EXPECT_EQ(app.IndustryForContext(-1), 0);
    EXPECT_EQ(GetDocTemplate(3), design);
    EXPECT_EQ(GetDocTemplate(7), nullptr);
    // GetDocTemplate also returns null for a negative context, but throws at the count.
    EXPECT_EQ(GetDocTemplate(-5), nullptr);
    EXPECT_THROW(GetDocTemplate(100), CInvalidArgException);
    EXPECT_THROW(app.IndustryForContext(100), CInvalidArgException);
    // A second template for a context replaces the pair; the first stays registered.
    auto* again = new CJoxDocTemplate(600, RUNTIME_CLASS(CJoxPage), nullptr, nullptr, 3);
    app.AddDocTemplate(3, again, 9);
    EXPECT_EQ(GetDocTemplate(3), again);
    EXPECT_EQ(app.IndustryForContext(3), 9);
    // Design, cut and the replacement are all still registered with the application.
    EXPECT_EQ(app.GetDocTemplateCount(), 3);
    EXPECT_EQ(JoxGetApp(), &app);
}

} // namespace
