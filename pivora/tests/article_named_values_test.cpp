// The named values an article keeps: lookup by suffix, numbers with defaults, what a save keeps.
#include "pivora/article.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ArticleNamedValues, SuffixLookupReplaceAndKeep) {
    CArticle a;
    // Entries are stored as the value followed by the name, as in "12Size". With a last argument
    // of 0 an existing entry is replaced.
    a.SetEffect(L"10", L"Size", 0);
    a.SetEffect(L"12", L"Size", 0);
    ASSERT_EQ(a.Effects().GetSize(), 1);
    EXPECT_EQ(a.Effects().GetAt(0), CString(L"12Size"));
    // With a last argument of 1 a second entry is added beside the first.
    a.SetEffect(L"14", L"Size", 1);
    CString out;
    EXPECT_EQ(a.fnGetString(L"Size", out), 2);
    EXPECT_EQ(out, CString(L"12")); // the first entry wins

    CArticle b;
    b.SetEffect(L"10", L"FontSize", 0);
    int index = -1;
    // A name matches any entry ending with it: "FontSize" ends in "Size".
    EXPECT_EQ(b.GetEffect(L"Size", &index), 1); // suffix match
    EXPECT_EQ(index, 0);
    EXPECT_EQ(b.GetEffect(L"size", nullptr), 0); // case-sensitive
    // An empty name matches nothing.
    EXPECT_EQ(b.GetEffect(L"", nullptr), 0);

    a.RemoveAllEffects(L"Size");
    EXPECT_EQ(a.Effects().GetSize(), 0);
}

TEST(ArticleNamedValues, NumbersSaveOnlyWhenChangedAndParseWithDefaults) {
    struct Case {
        const wchar_t* stored; // null: no entry
        int def;
        int expected;
    };
    // The default is returned when there is no entry or when no number can be read from its text.
    const Case cases[] = {
        {nullptr, 7, 7},
        {L"5", 7, 5},
        {L"-12", 0, -12},
        {L"abc", 9, 9},
        {L"", 3, 3},
        // Read as "%d" reads them: blanks and a sign first, what follows the digits ignored.
        {L" +42", 0, 42},
        {L"\t7", 0, 7},
        {L"12abc", 0, 12},
        {L"- 5", 4, 4},
        {L"+", 4, 4},
        {L"999999999", 0, 999999999},
        {L"2147483647", 0, 2147483647},
        {L"-2147483648", 0, INT32_MIN},
        {L"0012", 0, 12},
        {L"3\u00e9", 0, 3},
    };
    for (const Case& c : cases) {
        CArticle a;
        if (c.stored)
            a.SetEffect(c.stored, L"Width", 0);
        EXPECT_EQ(a.fnGetValue(L"Width", c.def), c.expected) << (c.stored ? c.stored : L"none");
    }

    CArticle a;
    a.SetEffect(L"5", L"Width", 0);
    // An equal value leaves the list as it was and returns 0; a different one replaces the entry
    // and returns 1.
    EXPECT_EQ(a.fnSaveValue(L"Width", 5, 0), 0);
    EXPECT_EQ(a.Effects().GetSize(), 1);
    EXPECT_EQ(a.fnSaveValue(L"Width", 6, 0), 1);
    EXPECT_EQ(a.Effects().GetAt(0), CString(L"6Width"));

    CArticle* child = new CArticle;
    a.AddChild(child);
    EXPECT_EQ(a.fnSetValue(L"Width", 6, 1), 1); // only the child changes
    EXPECT_EQ(child->fnGetValue(L"Width", 0), 6);
    // The text "6" equals the value already saved, so nothing changes.
    EXPECT_EQ(a.fnSaveString(L"Width", L"6", 1), 0);
}

TEST(ArticleNamedValues, SavingKeepsAnEqualEntryAndMovesAChangedOneToTheEnd) {
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        int changed;
        std::vector<std::wstring> after;
    };
    // The article holds "1Size", "Width" (an empty value) and "2Height" before each save.
    const Case cases[] = {
        {L"Size", L"1", 0, {L"1Size", L"Width", L"2Height"}},
        {L"Size", L"3", 1, {L"Width", L"2Height", L"3Size"}},
        {L"Width", L"", 1, {L"1Size", L"2Height", L"Width"}},
        {L"Depth", L"4", 1, {L"1Size", L"Width", L"2Height", L"4Depth"}},
        {L"", L"5", 1, {L"1Size", L"Width", L"2Height", L"5"}},
        {L"ize", L"1S", 0, {L"1Size", L"Width", L"2Height"}},
        {L"ize", L"1T", 1, {L"Width", L"2Height", L"1Tize"}},
    };
    for (const Case& c : cases) {
        CArticle a;
        a.SetEffect(L"1", L"Size", 0);
        a.SetEffect(L"", L"Width", 0);
        a.SetEffect(L"2", L"Height", 0);
        EXPECT_EQ(a.fnSaveString(c.name, c.value, 0), c.changed) << c.name;
        std::vector<std::wstring> after;
        for (INT_PTR i = 0; i < a.Effects().GetSize(); ++i)
            after.push_back(a.Effects().GetAt(i).str());
        EXPECT_EQ(after, c.after) << c.name;
    }
    // The text may be an entry of the same article, taken out by the save.
    CArticle self;
    self.SetEffect(L"1", L"Size", 0);
    // The value is read before the old entry goes: "1Size" + "Size" gives "1SizeSize", and the
    // count stays 1.
    EXPECT_EQ(self.fnSaveString(L"Size", self.Effects().GetAt(0).GetString(), 0), 1);
    ASSERT_EQ(self.Effects().GetSize(), 1);
    EXPECT_EQ(self.Effects().GetAt(0), CString(L"1SizeSize"));
    // The limits of int are written as "%d" followed by the name.
    for (int v : {0, 1, 7, -12, 2147483647, -2147483647 - 1}) {
        CArticle fresh;
        EXPECT_EQ(fresh.fnSaveValue(L".Thickness", v, 0), 1);
        CString expected;
        expected.Format(L"%d.Thickness", v);
        EXPECT_EQ(fresh.Effects().GetAt(0), expected);
    }
}

TEST(ArticleNamedValues, RenameAndUseOfDottedEntries) {
    CArticle a;
    CArticle* child = new CArticle;
    a.AddChild(child);
    // A dotted value "Red." followed by the name gives "Red.Pen". fnIsEffectUsed compares the part
    // before the dot, and the rename reaches the child as well.
    a.SetEffect(L"Red.", L"Pen", 0);
    child->SetEffect(L"Red.", L"Pen", 0);
    EXPECT_EQ(a.fnIsEffectUsed(L"Pen", L"Red"), 1);
    EXPECT_EQ(a.fnIsEffectUsed(L"Pen", L"Blue"), 0);
    a.fnRenameEffect(L"Pen", L"Red", L"Blue");
    EXPECT_EQ(a.Effects().GetAt(0), CString(L"Blue.Pen"));
    EXPECT_EQ(child->Effects().GetAt(0), CString(L"Blue.Pen"));
    EXPECT_EQ(child->fnIsEffectUsed(L"Pen", L"Blue"), 1);

    CArticle shortEntry; // an entry holding only the name has no dotted value
    shortEntry.SetEffect(L"", L"Pen", 0);
    // With no dot there is no value to compare, even with an empty one.
    EXPECT_EQ(shortEntry.fnIsEffectUsed(L"Pen", L""), 0);
}
