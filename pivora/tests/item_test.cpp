/*
 * Tests the base behaviour of CItem: the transform-permission mask and its single tests, and
 * hidden state taken from the owning article. It also covers extent invalidation passed up the
 * article tree, copying, and the stored field group. Hand-made streams, built with Cat and
 * ItemClassHeader, show that load keeps defaults for missing, unknown or missized fields and
 * throws on every truncation. The last tests set up CItemHitTest and map an item's extents to
 * device units on a context.
 */
#include "pivora/item.h"

#include "article_fixtures.h"
#include "pivora/article.h"

#include "pivora/jox_dc.h"

#include "platform/core/exceptions.h"
#include "platform/core/mem_file.h"
#include "platform/graphics/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An item whose overrides refuse rotation, to show that the single tests decide.
class CNoRotateItem : public CItem {
    DECLARE_SERIAL(CNoRotateItem)
public:
    // Only CanRotate is overridden, so any change in XformProperties must come from the single
    // tests and not from the stored bits.
    int CanRotate() override { return 0; }
};
IMPLEMENT_SERIAL(CNoRotateItem, CItem, 0)

std::vector<BYTE> ItemClassHeader() {
    // Class-header bytes written before an item stored as CItem, which the record tests prepend to
    // hand-made field groups.
    return {0xFF, 0xFF, 0x00, 0x00, 0x05, 0x00, 'C', 'I', 't', 'e', 'm'};
}

// Returns a copy of a with b appended.
std::vector<BYTE> Cat(std::vector<BYTE> a, const std::vector<BYTE>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(ItemPermissions, DefaultsAndSingleTests) {
    CBoxItem item;
    // A new item allows mask 0x1F7, and reflection is not among those bits. CanXform is true only
    // when every requested bit is allowed.
    EXPECT_EQ(item.GetXformProperties(), 0x1F7u);
    EXPECT_EQ(item.XformProperties(), 0x1F7u);
    EXPECT_TRUE(item.CanScale());
    EXPECT_TRUE(item.CanXform(0x1F7));
    EXPECT_FALSE(item.CanReflect());

    // Clearing scale-Y leaves scale-X allowed, but CanScale needs both, and so does CanXform when
    // asked for both bits.
    item.ClrXformProperty(CItem::kXformScaleY);
    EXPECT_TRUE(item.CanScaleX());
    EXPECT_FALSE(item.CanScale());
    EXPECT_FALSE(item.CanXform(CItem::kXformScaleX | CItem::kXformScaleY));
    EXPECT_TRUE(item.CanXform(CItem::kXformMove));

    // Once inactive the mask no longer matters, and even bit 1 is refused.
    item.SetProperty(0x08); // inactive: nothing may transform it
    EXPECT_TRUE(item.IsInActive());
    EXPECT_FALSE(item.CanXform(1));

    CNoRotateItem noRotate;
    // The stored bits are unchanged, but XformProperties drops rotate because CanRotate returns 0.
    EXPECT_EQ(noRotate.XformProperties(), 0x1F7u & ~CItem::kXformRotate);
    EXPECT_FALSE(noRotate.CanXform(CItem::kXformRotate));
}

TEST(ItemState, HiddenFollowsTheOwnerAndExtentsInvalidateIt) {
    CWindow box(0, 0, 10, 20);
    CArticle parent;
    CArticle* owner = MakeBoxArticle(L"a", &box);
    parent.AddChild(owner);
    CItem* item = owner->GetItem();
    EXPECT_EQ(item->GetArticle(), owner);
    EXPECT_FALSE(item->IsHidden());
    // Only the owner's property changes, and the item reports hidden through its article.
    owner->SetProperty(0x20, false);
    EXPECT_TRUE(item->IsHidden());

    // Extents computes the box and leaves the invalid flag at 0.
    EXPECT_EQ(item->Extents(), box);
    EXPECT_EQ(item->GetInvExtents(), 0);
    parent.Extents(0);
    EXPECT_EQ(parent.GetInvExtents(), 0);
    // After the parent's extents are made current, InvExtents(1) on the item marks its owner and
    // the parent invalid too, so stale extents are seen all the way up.
    item->InvExtents(1);
    EXPECT_EQ(owner->GetInvExtents(), 1);
    EXPECT_EQ(parent.GetInvExtents(), 1);
}

TEST(ItemCopy, CopiesBaseStateButNotTheOwner) {
    CWindow box(1, 2, 3, 4);
    CArticle owner;
    auto* item = new CBoxItem(box);
    owner.Item(item);
    item->SetProperties(0x40);
    item->SetXformProperties(0x3);
    item->Extents();

    CBoxItem copy;
    // CopyObject fills the given target with properties, permissions and extents state and returns
    // it. The copy has no owning article.
    EXPECT_EQ(item->CopyObject(&copy), &copy);
    EXPECT_EQ(copy.GetProperties(), 0x40u);
    EXPECT_EQ(copy.GetXformProperties(), 0x3u);
    EXPECT_EQ(copy.GetInvExtents(), 0);
    EXPECT_EQ(copy.GetArticle(), nullptr);
    // With no target, the base CopyObject returns null.
    EXPECT_EQ(item->CItem::CopyObject(nullptr), nullptr);
}

TEST(ItemRecords, GroupGoldenBytes) {
    // CreateObject builds a plain CItem through the serial class registration.
    std::unique_ptr<CItem> item(static_cast<CItem*>(CItem::CreateObject()));
    item->SetProperties(0x24);
    std::vector<BYTE> expected =
        Cat(ItemClassHeader(),
            {
                0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, // properties
                0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0xF7, 0x01, 0x00, 0x00, // permissions
                0xFE, 0xFE, 0x00, 0x00, 0x00, 0x00,
            });
    // The stored form is the class header, the properties field, the permissions field and the end
    // marker, in that order.
    EXPECT_EQ(StoreObject(item.get()), expected);

    std::unique_ptr<CItem> back(LoadObjectAs<CItem>(expected));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetProperties(), 0x24u);
    EXPECT_EQ(back->GetXformProperties(), 0x1F7u);
    // A loaded item starts with invalid extents, so they are worked out again on first use.
    EXPECT_EQ(back->GetInvExtents(), 1);
}

TEST(ItemRecords, LoadKeepsDefaultsForMissingForeignAndMisSizedFields) {
    struct Case {
        const char* what;
        std::vector<BYTE> group;
        DWORD properties;
        DWORD permissions;
    };
    // Each group follows the class header. Absent fields keep their defaults (properties 0,
    // permissions 0x1F7), and an unknown id is skipped by its stated size. A properties field of
    // the wrong size is also skipped without losing the field after it.
    const std::vector<Case> cases = {
        {"only record 1",
         {0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, 0xFE, 0xFE, 0, 0, 0, 0},
         0,
         0x11},
        {"unknown id between known ones",
         {0x42, 0x00, 0x03, 0x00, 0x00, 0x00, 1,    2,    3, 0x00, 0x00, 0x04, 0x00,
          0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0xFE, 0xFE, 0, 0,    0,    0},
         0x80,
         0x1F7},
        // Properties stored as a 16-bit value: skipped, the next field still reads right.
        {"record 0 of two bytes",
         {0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x20, 0x00, 0x01, 0x00, 0x04, 0x00,
          0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0xFE, 0xFE, 0,    0,    0,    0},
         0,
         0x07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CItem> item(LoadObjectAs<CItem>(Cat(ItemClassHeader(), c.group)));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetProperties(), c.properties);
        EXPECT_EQ(item->GetXformProperties(), c.permissions);
    }
}

TEST(ItemRecords, CutShortAnywhereRaisesTheArchiveException) {
    CWindow box(-5, -6, 70, 80);
    CBoxItem item(box);
    std::vector<BYTE> bytes = StoreObject(&item);
    // Every prefix, from zero bytes to one short of the whole, must throw CArchiveException.
    // delete frees any object a load might still return.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + n);
        EXPECT_THROW(delete LoadObjectAs<CItem>(cut), CArchiveException) << "length " << n;
    }
    // The full stream loads and gives back the same box.
    std::unique_ptr<CItem> back(LoadObjectAs<CItem>(bytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Extents(), box);
}

TEST(ItemHitTest, InitResetsAndElementsAreChecked) {
    // The constructor sets the point, accuracy and start mode, with no element hit yet (index -1).
    // kModePath reads back as start mode 2.
    CItemHitTest test(nullptr, CPoint(5, 6), CItemHitTest::kModePath, 3);
    EXPECT_EQ(test.GetHitPoint(), CPoint(5, 6));
    EXPECT_EQ(test.GetHitAccuracy(), 3);
    EXPECT_EQ(test.GetStartMode(), 2u);
    EXPECT_EQ(test.GetHitIndex(), -1);
    test.AddHitElement(7);
    test.AddHitElement(9);
    test.SetHitSegment(CLpoint(1, 2), CLpoint(3, 4));
    test.SetEndMode(2);
    EXPECT_EQ(test.GetHitElementCount(), 2);
    EXPECT_EQ(test.GetHitElement(1), 9);
    // Indexes outside 0 to count - 1 throw CInvalidArgException.
    EXPECT_THROW(test.GetHitElement(2), CInvalidArgException);
    EXPECT_THROW(test.GetHitElement(-1), CInvalidArgException);

    // InitContents clears the elements, point, segment, accuracy and end mode, and takes 1 as the
    // new start mode.
    test.InitContents(nullptr, 1);
    EXPECT_EQ(test.GetHitElementCount(), 0);
    EXPECT_EQ(test.GetHitPoint(), CPoint(0, 0));
    EXPECT_EQ(test.GetHitSegment(), CLine());
    EXPECT_EQ(test.GetHitAccuracy(), 0);
    EXPECT_EQ(test.GetEndMode(), 0u);
    EXPECT_EQ(test.GetStartMode(), 1u);

    // This constructor starts in kModeNodes.
    CItemHitTest region(nullptr, nullptr);
    EXPECT_EQ(region.GetStartMode(), CItemHitTest::kModeNodes);
}

namespace {

// A context drawing into a recording surface, left in map mode 0.
struct RecordingDC : CJoxDC {
    platform::RecordingSurface surface;
    RecordingDC() { Attach(platform::CreateSurfaceDC(&surface)); }
};

} // namespace

// Client extents are widened by one device unit on each flat axis, so the point (5, 5) gives 5 to
// 6 both ways. For (0, 0, 20, 30) the top is 30 and the bottom 0.
TEST(ItemDevice, ClientExtentsAreNeverEmpty) {
    RecordingDC dc; // map mode 0: data and device units agree
    struct Case {
        CWindow box;
        CRect expected;
    };
    const Case cases[] = {
        {CWindow(5, 5, 5, 5), CRect(5, 5, 6, 6)},
        {CWindow(0, 10, 20, 10), CRect(0, 10, 20, 11)},
        {CWindow(0, 0, 20, 30), CRect(0, 30, 20, 0)}, // (x1, y2) is the top left
    };
    for (const Case& c : cases) {
        CBoxItem item(c.box);
        EXPECT_EQ(item.CalcClientExtents(&dc), c.expected);
    }
    CBoxItem item(CWindow(0, 0, 1, 1));
    // Without a view there is nothing to clip against, so IntersectClipRect returns 1.
    EXPECT_EQ(item.IntersectClipRect(nullptr, &dc), 1); // without a view: always drawn
}
