// Drawing objects (pens, brushes, fonts, palettes, bitmaps) and the table of live handles.
// Every thread has tables of its own: a handle is known to the thread that made it, so threads
// drawing at once each on their own contexts share nothing and wait for nothing.
#include "platform/graphics/gdi.h"

#include "platform/graphics/gdi_internal.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <thread>
#include <unordered_set>

namespace platform::detail {

namespace {

// The static is set on the first call. The global initialised below makes that first call happen
// during static initialisation.
std::thread::id MainThreadId() {
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}
// Taken while the program loads, on its main thread.
const std::thread::id g_mainThreadAtLoad = MainThreadId();

// Holds one thread's live handles. A handle made on another thread is not in them, so Dc and
// IsLiveObject refuse it.
struct HandleTables {
    std::unordered_set<const GdiObjectImpl*> objects;
    std::unordered_set<const DcImpl*> dcs;
    // Any other thread frees what it leaves when it ends: nothing else knows its handles.
    ~HandleTables() {
        if (OnMainThread())
            return;
        for (const DcImpl* dc : dcs)
            delete dc;
        for (const GdiObjectImpl* obj : objects)
            delete obj;
    }
};

} // namespace

bool OnMainThread() {
    return std::this_thread::get_id() == MainThreadId();
}

// Returns the calling thread's table, not a shared one.
std::unordered_set<const GdiObjectImpl*>& LiveObjects() {
    return ThreadTable<HandleTables>().objects;
}

std::unordered_set<const DcImpl*>& LiveDCs() {
    return ThreadTable<HandleTables>().dcs;
}

namespace {
// The context looked up last: drawing calls come in long runs on one context, and the set
// lookup costs more than a short line. Read on every call: in the block of thread data made at
// start, not looked up through the loader.
[[gnu::tls_model("initial-exec")]] thread_local const DcImpl* g_recentDc = nullptr;

// Objects found live lately, one for each slot of a hash of the address: a paint selects a few
// pens and brushes again and again, and the set lookup costs more than the selection. An object
// leaves its slot when it is freed.
constexpr size_t kRecentObjects = 256;
[[gnu::tls_model(
    "initial-exec")]] thread_local const GdiObjectImpl* g_recentObjects[kRecentObjects] = {};

// Drops four low address bits before taking the slot. For example, address 0x1230 gives 0x123 =
// 291, and 291 % 256 = 35. Two objects can share a slot, and the later one simply replaces the
// earlier.
const GdiObjectImpl*& RecentSlot(const GdiObjectImpl* obj) {
    return g_recentObjects[(reinterpret_cast<uintptr_t>(obj) >> 4) % kRecentObjects];
}
} // namespace

void ForgetDC(const DcImpl* dc) {
    // The cache is cleared first so that a deleted context cannot pass the fast path in Dc().
    if (g_recentDc == dc)
        g_recentDc = nullptr;
    LiveDCs().erase(dc);
}

ULONGLONG NextGeneration() {
    // Each thread counts in a range of its own, so no two contexts anywhere share a generation.
    static std::atomic<ULONGLONG> ranges{0};
    [[gnu::tls_model("initial-exec")]] static thread_local ULONGLONG counter = 0;
    // A counter of 0 means this thread has no range yet. The first thread gets 1 << 40, so its
    // first generation is (1 << 40) + 1. Each range holds 2^40 values.
    if (counter == 0)
        counter = ++ranges << 40;
    return ++counter;
}

RegionImpl* Rgn(HRGN h) {
    return As<RegionImpl>(h, OBJ_REGION);
}

void FreeObject(GdiObjectImpl* obj) {
    // Empties the cache slot before freeing, so IsLiveObject cannot accept the freed address from
    // its cache.
    if (const GdiObjectImpl*& slot = RecentSlot(obj); slot == obj)
        slot = nullptr;
    LiveObjects().erase(obj);
    delete obj;
}

// selected counts every reference held by a live or saved attribute set.
void Retain(HGDIOBJ obj) {
    if (obj)
        ++obj->selected;
}

void Release(HGDIOBJ obj) {
    if (!obj)
        return;
    // An object is freed only when the last reference goes, deletion was requested and it is not
    // stock. Stock objects are never freed here.
    if (--obj->selected <= 0 && obj->deletePending && !obj->stock)
        FreeObject(obj);
}

DcImpl* Dc(HDC hdc) {
    // One-entry cache: a repeat of the last context skips the set lookup. HDC is the context
    // pointer itself.
    if (hdc && hdc == g_recentDc)
        return hdc;
    if (!hdc || !LiveDCs().count(hdc))
        return nullptr;
    g_recentDc = hdc;
    return hdc;
}

// Every attribute change that the surface must notice calls this to get a value unique to this
// context.
void Touch(DcImpl* dc) {
    dc->generation = NextGeneration();
}

bool IsLiveObject(HGDIOBJ obj) {
    if (!obj)
        return false;
    // A cache hit returns true without checking the set. A miss checks the set and, if the object
    // is found, records it in the slot.
    const GdiObjectImpl*& slot = RecentSlot(obj);
    if (slot == obj)
        return true;
    if (!LiveObjects().count(obj))
        return false;
    slot = obj;
    return true;
}
// Checks the table only, without touching the recent-context cache.
bool IsLiveDC(HDC hdc) {
    return hdc && LiveDCs().count(hdc);
}

} // namespace platform::detail

using namespace platform::detail;

namespace {

LOGFONTW MakeFont(const wchar_t* face, int height, int weight) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // The zeroed LOGFONTW keeps the last character as 0, so a long face name is truncated to
    // LF_FACESIZE - 1 characters and still terminated.
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Unknown ids give null. Every object built here is marked stock, so DeleteObject and Release
// never free it.
HGDIOBJ MakeStock(int id) {
    GdiObjectImpl* obj = nullptr;
    auto brush = [](UINT style, COLORREF c) {
        auto* b = new BrushImpl;
        b->style = style;
        b->colour = c;
        return b;
    };
    auto pen = [](int style, COLORREF c) {
        auto* p = new PenImpl;
        p->style = style;
        p->colour = c;
        return p;
    };
    switch (id) {
    case WHITE_BRUSH:
        obj = brush(BS_SOLID, 0xFFFFFF);
        break;
    case LTGRAY_BRUSH:
        obj = brush(BS_SOLID, 0xC0C0C0);
        break;
    case GRAY_BRUSH:
        obj = brush(BS_SOLID, 0x808080);
        break;
    case DKGRAY_BRUSH:
        obj = brush(BS_SOLID, 0x404040);
        break;
    case BLACK_BRUSH:
        obj = brush(BS_SOLID, 0);
        break;
    case NULL_BRUSH:
        obj = brush(BS_NULL, 0);
        break;
    case WHITE_PEN:
        obj = pen(PS_SOLID, 0xFFFFFF);
        break;
    case BLACK_PEN:
        obj = pen(PS_SOLID, 0);
        break;
    case NULL_PEN:
        obj = pen(PS_NULL, 0);
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: {
        auto* f = new FontImpl;
        f->lf = MakeFont(L"Courier New", 16, FW_NORMAL);
        obj = f;
        break;
    }
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT: {
        auto* f = new FontImpl;
        // Only DEFAULT_GUI_FONT gets height -11; by the LOGFONT convention, a negative height sets
        // the character height. The others get 16, and only SYSTEM_FONT is bold.
        f->lf = MakeFont(L"MS Sans Serif", id == DEFAULT_GUI_FONT ? -11 : 16,
                         id == SYSTEM_FONT ? FW_BOLD : FW_NORMAL);
        obj = f;
        break;
    }
    case DEFAULT_PALETTE:
        obj = new PaletteImpl;
        break;
    default:
        return nullptr;
    }
    obj->stock = true;
    return Track(obj);
}

} // namespace

HGDIOBJ platform::detail::DefaultBitmap() {
    // One per thread, made on first use: a zeroed 1x1, 32-bit, stock bitmap that every new memory
    // context on the thread starts with.
    static thread_local HGDIOBJ bmp = [] {
        auto* b = new BitmapImpl;
        b->width = b->height = 1;
        b->stride = 4;
        b->bits.assign(4, 0);
        b->surface = std::make_unique<platform::RasterSurface>(b->bits.data(), 1, 1, 32, 4, true);
        b->stock = true;
        return static_cast<HGDIOBJ>(Track(b));
    }();
    return bmp;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    auto* p = new PenImpl;
    p->style = style;
    // A negative width is stored as 0. The colour keeps only its low 24 bits.
    p->width = width < 0 ? 0 : width;
    p->colour = colour & 0xFFFFFF;
    return Track(p);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    // Only the x part of lopnWidth is used as the width.
    return pen ? CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

// The style-count and style-array arguments are ignored.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*) {
    if (!brush)
        return nullptr;
    // A cosmetic pen is always one pixel wide.
    if ((style & PS_TYPE_MASK) == PS_COSMETIC && width != 1)
        return nullptr;
    auto* p = new PenImpl;
    p->type = OBJ_EXTPEN;
    p->style = int(style);
    p->width = int(width);
    p->colour = brush->lbColor & 0xFFFFFF;
    // A null brush style turns the pen style into PS_NULL but keeps the type and other bits
    // outside PS_STYLE_MASK.
    if (brush->lbStyle == BS_NULL)
        p->style = (p->style & ~PS_STYLE_MASK) | PS_NULL;
    return Track(p);
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    // Needs the standard 0x300 LOGPALETTE version and at least one entry. The entries are copied
    // into the palette.
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0)
        return nullptr;
    auto* p = new PaletteImpl;
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return Track(p);
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries) {
    auto* p = As<PaletteImpl>(pal, OBJ_PAL);
    if (!p)
        return 0;
    // With no output array, returns the total number of entries.
    if (!entries)
        return UINT(p->entries.size());
    UINT n = 0;
    // Copies until count is reached or the palette ends. With 4 entries, start 2 and count 5, only
    // 2 are copied. A start past the end copies 0.
    for (; n < count && start + n < p->entries.size(); ++n)
        entries[n] = p->entries[start + n];
    return n;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto* b = new BrushImpl;
    // The style and hatch keep their BrushImpl defaults.
    b->colour = colour & 0xFFFFFF;
    return Track(b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) {
    // Hatch indexes outside HS_HORIZONTAL..HS_DIAGCROSS are refused.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto* b = new BrushImpl;
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->colour = colour & 0xFFFFFF;
    return Track(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb)
        return nullptr;
    // Only solid, hatched and null styles are accepted. Pattern and other styles give null.
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_HATCHED:
        return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    case BS_NULL: {
        auto* b = new BrushImpl;
        b->style = BS_NULL;
        return Track(b);
    }
    default:
        return nullptr;
    }
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font)
        return nullptr;
    auto* f = new FontImpl;
    f->lf = *font;
    // The last character of the face name is forced to 0, whatever the caller passed.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return Track(f);
}

HGDIOBJ GetStockObject(int id) {
    // Per-thread, made lazily by id. An id in range that MakeStock does not define stays null and
    // is tried again on every call.
    static thread_local HGDIOBJ stock[DEFAULT_GUI_FONT + 1] = {};
    if (id < 0 || id > DEFAULT_GUI_FONT)
        return nullptr;
    if (!stock[id])
        stock[id] = MakeStock(id);
    return stock[id];
}

BOOL DeleteObject(HGDIOBJ obj) {
    if (!platform::detail::IsLiveObject(obj))
        return FALSE;
    // Stock objects report success but are never freed.
    if (obj->stock)
        return TRUE;
    if (obj->selected > 0) {
        // Still selected somewhere: freed when the last context deselects it.
        obj->deletePending = true;
        return TRUE;
    }
    FreeObject(obj);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ obj) {
    return platform::detail::IsLiveObject(obj) ? obj->type : 0;
}

// With null out, returns the size needed. With a size too small, returns 0. Palettes and regions
// give 0.
int GetObjectW(HGDIOBJ obj, int size, void* out) {
    if (!platform::detail::IsLiveObject(obj))
        return 0;
    switch (obj->type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: {
        auto* p = static_cast<PenImpl*>(obj);
        // Extended pens are reported in a plain LOGPEN as well, and width goes in x only.
        LOGPEN lp{UINT(p->style), POINT{p->width, 0}, p->colour};
        if (!out)
            return sizeof lp;
        if (size < int(sizeof lp))
            return 0;
        std::memcpy(out, &lp, sizeof lp);
        return sizeof lp;
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<BrushImpl*>(obj);
        LOGBRUSH lb{b->style, b->colour, ULONG_PTR(b->hatch)};
        if (!out)
            return sizeof lb;
        if (size < int(sizeof lb))
            return 0;
        std::memcpy(out, &lb, sizeof lb);
        return sizeof lb;
    }
    case OBJ_FONT: {
        auto* f = static_cast<FontImpl*>(obj);
        if (!out)
            return sizeof f->lf;
        if (size < int(sizeof f->lf))
            return 0;
        std::memcpy(out, &f->lf, sizeof f->lf);
        return sizeof f->lf;
    }
    case OBJ_BITMAP: {
        auto* b = static_cast<BitmapImpl*>(obj);
        // bmBits points into the bitmap's own buffer, so it is valid only while the bitmap lives.
        BITMAP bm{0, b->width, b->height, b->stride, 1, WORD(b->bpp), b->bits.data()};
        if (!out)
            return sizeof bm;
        if (size < int(sizeof bm))
            return 0;
        std::memcpy(out, &bm, sizeof bm);
        return sizeof bm;
    }
    default:
        return 0;
    }
}

// Fixed values; any index not listed gives 0xC0C0C0.
COLORREF GetSysColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
        return 0xFFFFFF;
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_BACKGROUND:
    case COLOR_WINDOWFRAME:
        return 0x000000;
    case COLOR_BTNFACE:
        return 0xF0F0F0;
    case COLOR_HIGHLIGHT:
        return 0xD77800;
    case COLOR_BTNSHADOW:
        return 0xA0A0A0;
    case COLOR_GRAYTEXT:
        return 0x6D6D6D;
    case COLOR_SCROLLBAR:
        return 0xC8C8C8;
    default:
        return 0xC0C0C0;
    }
}

HBRUSH GetSysColorBrush(int index) {
    // Lazy, per thread, for indexes 0..31 only. The brushes are stock, so deleting them does
    // nothing.
    static thread_local HBRUSH brushes[32] = {};
    if (index < 0 || index >= 32)
        return nullptr;
    if (!brushes[index]) {
        auto* b = new BrushImpl;
        b->colour = GetSysColor(index);
        b->stock = true;
        brushes[index] = Track(b);
    }
    return brushes[index];
}

// Bitmaps ----------------------------------------------------------------------------------------

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    // The output pointer is cleared first, so every failure leaves it null.
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int bpp = h.biBitCount;
    if ((bpp != 24 && bpp != 32) || h.biCompression != BI_RGB || h.biWidth <= 0 ||
        h.biHeight == 0 || h.biPlanes != 1)
        return nullptr;
    // A negative height means the rows are stored top-down, and its magnitude is the row count.
    int64_t width = h.biWidth, height = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
    // Each row is rounded up to a multiple of 4 bytes. For example, width 5 at 24 bits gives (120
    // + 31) / 32 = 4, so the stride is 16 bytes.
    int64_t stride = ((width * bpp + 31) / 32) * 4;
    // Refuse sizes no drawing of this program needs; they would only exhaust memory.
    if (width > 65536 || height > 65536 || stride * height > (int64_t(1) << 31))
        return nullptr;
    auto* b = new BitmapImpl;
    b->width = int(width);
    b->height = int(height);
    b->bpp = bpp;
    b->stride = int(stride);
    // A positive height marks the buffer bottom-up, and the surface is built with that
    // orientation.
    b->bottomUp = h.biHeight > 0;
    b->bits.assign(size_t(stride * height), 0);
    b->surface = std::make_unique<platform::RasterSurface>(b->bits.data(), b->width, b->height, bpp,
                                                           b->stride, b->bottomUp);
    if (bits)
        *bits = b->bits.data();
    return Track(b);
}

// The context is ignored. The bitmap is always 32-bit and top-down, because the height is negated.
// A width of 0 or less, or a height of 0, is refused by CreateDIBSection.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr, nullptr, 0);
}
