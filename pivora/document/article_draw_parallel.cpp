// A long row of sibling articles painted by several threads at once (see parallel_draw.h).
//
// The row is a linked list whose links are far apart in memory: walking it to find where each
// part begins costs as much as a good share of the drawing. Where the parent's extents fold
// already knows the row (an import measures what it made in turn), the parts are set at once.
// Otherwise the paint's thread draws from the front at once while the first helper walks the
// rest of the row; the helper then proposes where the paint's part ends, the paint's thread
// takes that (or where it already is), and the helpers draw the parts behind it.
//
// However the parts are sized, one thread is slower than another on a busy machine. A helper
// done with its own part goes on with the part below it from the back, under what it drew;
// the part's own drawer meets it there (see row_claims.h). The last part has no helper below
// it: the paint's thread, done with its own, takes that one from the back on pixels of its own.
#include "pivora/parallel_draw.h"

#include "pivora/article.h"
#include "pivora/document/layer_pool.h"
#include "pivora/document/row_claims.h"
#include "pivora/jox_dc.h"
#include "pivora/jox_paint_dc.h"
#include "pivora/jox_view.h"
#include "pivora/row_read_ahead.h"
#include "platform/graphics/dc.h"
#include "platform/graphics/gdi_objects.h"
#include "platform/graphics/surface.h"
#include "platform/system/helper_threads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace {

thread_local CParallelDraw* t_active = nullptr;
thread_local bool t_helpersDrawing = false;

// The paint's part is half again a helper's: its lines are written by a thread of their own
// (a helper writes its own), but it also serves the window while it paints, and on a design of
// short paths it draws about as fast as a helper (measured: a share from once to twice a
// helper's paints in the same time). The first helper, done early, draws the paint's part from
// the back; the paint's thread, done early, takes over the rest of a helper's part that is not
// close to its end when it comes to it, rather than wait for it.
constexpr size_t kOwnWeight = 3;
constexpr size_t kHelperWeight = 2;
// With the paint's thread and the thread writing its lines, eight processors kept busy; more
// helpers than that only wait for one another.
constexpr int kMaxHelpers = 6;

// Articles the paint's thread draws alone before helpers are called: a short row is over
// before they would have started. A row known long gets them at once, once the background is
// erased.
constexpr size_t kAloneFirst = 1024;
constexpr size_t kAloneKnownLong = 16;

constexpr size_t kNone = SIZE_MAX;

// Whether the context maps as the identity at the device: the helpers' contexts draw with
// the document mapping alone.
bool PlainDevice(HDC hdc) {
    POINT vo{1, 1}, wo{1, 1};
    return GetMapMode(hdc) == MM_TEXT && GetViewportOrgEx(hdc, &vo) && GetWindowOrgEx(hdc, &wo) &&
           vo.x == 0 && vo.y == 0 && wo.x == 0 && wo.y == 0;
}

// Draws one article as DrawChildren does.
void DrawOne(CTree* t, CJoxView* view, CJoxDC* dc) {
    if (auto* a = DynamicDowncast<CArticle>(t); a && !a->IsHidden())
        a->OnDraw(view, dc);
}

// What the paint's context is and shows, taken before the helpers start (the paint's thread
// changes some of it for a while as it draws each article).
struct Setting {
    CJoxDC::DrawingState paint;
    CJoxView* view;
    int width, height;
    RECT clip;
    int rop, bkMode, polyFillMode;
    COLORREF bkColour, textColour;
};

// Articles taken at a time from a run: few enough that the one drawing at the other end meets
// it close to the middle, enough that taking them costs nothing beside drawing them.
constexpr size_t kClaim = 8;

// Pixels of a layer an article drawn pays for: faulting in and laying a pixel takes about a
// 256th of an article's drawing (measured on short paths).
constexpr size_t kPixelsPerArticle = 256;

// Articles a helper may have left of its own part when the paint's thread comes to it and
// still be waited for: a helper often draws slower than the paint's thread, whose lines are
// written by a thread of their own, and more is drawn sooner here (measured).
constexpr size_t kWaitedFor = 256;

// How long a helper's part may stand still, its helper having set out, before the paint's
// thread takes over the rest: a helper drawing takes its next few articles every few
// microseconds, one kept off its processor by a busy machine stands still for milliseconds.
constexpr std::chrono::microseconds kStandstill{1000};

// How long the paint's thread waits awake for a helper to finish before it sleeps until then.
constexpr std::chrono::microseconds kWaitAwake{2000};

// What one helper drew on: its own part, and under it the end of the part below.
struct Layer {
    std::vector<uint32_t> pixels;
    RECT drawn{};
    // What may be set of the pixels: what was drawn, and where others were merged in.
    RECT dirty{};
    // Every pixel either untouched (0) or opaque, as its drawer found once done.
    bool plain = false;
};

bool PlainPixel(uint32_t p) {
    return p == 0 || p >= 0xFF000000u;
}

// Whether every pixel the layer's drawer set is opaque.
bool PlainLayer(const Layer& layer, int width) {
    const RECT& r = layer.drawn;
    for (LONG y = r.top; y < r.bottom; ++y) {
        const uint32_t* row = layer.pixels.data() + size_t(y) * size_t(width);
        for (LONG x = r.left; x < r.right; ++x)
            if (!PlainPixel(row[x]))
                return false;
    }
    return true;
}

// Layers laid over the paint one after another, merged first into the lowest of them when every
// pixel of each is either untouched (0) or opaque: laid in turn they give each pixel the topmost
// layer's drawn there, and one lay of the merge, its rows shared out among several threads,
// takes a fraction of the time of several lays on the paint's thread alone.
class LayerMerge {
public:
    LayerMerge(const std::vector<Layer*>& layers, int width, const RECT& box)
        : m_layers(layers), m_width(size_t(width)), m_box(box),
          m_bands((size_t(box.bottom - box.top) + kBandRows - 1) / kBandRows) {}

    // Run by each thread taking part, however many and whenever each starts: all check what
    // their drawers did not before any merges, so that a mixed pixel anywhere leaves every
    // layer as it was. Returns once every band is merged (or none will be).
    void Run() {
        for (size_t b; (b = m_nextCheck++) < m_bands; ++m_checked)
            if (!Plain(b))
                m_mixed = true;
        while (m_checked.load() < m_bands)
            std::this_thread::yield();
        if (m_mixed)
            return;
        for (size_t b; (b = m_nextMerge++) < m_bands; ++m_merged)
            Merge(b);
        while (m_merged.load() < m_bands)
            std::this_thread::yield();
    }
    // After a thread's Run: whether the lowest layer now holds them all.
    bool Merged() const { return !m_mixed; }

private:
    static constexpr size_t kBandRows = 16;

    uint32_t* Row(const Layer* layer, size_t y) const {
        return const_cast<uint32_t*>(layer->pixels.data()) + y * m_width + size_t(m_box.left);
    }
    size_t First(size_t band) const { return size_t(m_box.top) + band * kBandRows; }
    size_t End(size_t band) const {
        return std::min(First(band) + kBandRows, size_t(m_box.bottom));
    }
    bool Plain(size_t band) const {
        const size_t n = size_t(m_box.right - m_box.left);
        for (const Layer* layer : m_layers)
            for (size_t y = First(band); y < End(band) && !layer->plain; ++y) {
                const uint32_t* row = Row(layer, y);
                for (size_t x = 0; x < n; ++x)
                    if (!PlainPixel(row[x]))
                        return false;
            }
        return true;
    }
    void Merge(size_t band) const {
        const size_t n = size_t(m_box.right - m_box.left);
        for (size_t i = 1; i < m_layers.size(); ++i)
            for (size_t y = First(band); y < End(band); ++y) {
                uint32_t* to = Row(m_layers[0], y);
                const uint32_t* from = Row(m_layers[i], y);
                for (size_t x = 0; x < n; ++x)
                    to[x] = from[x] ? from[x] : to[x];
            }
    }

    const std::vector<Layer*>& m_layers;
    const size_t m_width;
    const RECT m_box;
    const size_t m_bands;
    std::atomic<size_t> m_nextCheck{0}, m_checked{0}, m_nextMerge{0}, m_merged{0};
    std::atomic<bool> m_mixed{false};
};

// The split of one row between the paint's thread and the helpers.
struct Split {
    // The articles from the paint thread's start on: the row the extents fold kept, when it did
    // (read where it is: a copy of a long one costs the paint a page fault every 512), or else
    // `walked`, walked by the first helper.
    std::span<CTree* const> row;
    std::vector<CTree*> walked;
    // Where the walker proposes the paint's part ends (an index into row), and where the paint's
    // thread took it to end; kNone until then.
    std::atomic<size_t> proposed{kNone};
    size_t taken = kNone;
    bool shared = false; // the parts are set
    std::mutex mutex;
    std::condition_variable changed;
    // The row's article the paint's thread is at, for the walker's proposal.
    std::atomic<size_t> at{0};
    std::atomic<bool> stop{false};
    // The runs of the row: [0] the paint's thread's part when known at once, [k + 1] helper k's.
    std::array<CRowClaims, kMaxHelpers + 1> claims;
    // [k] helper k's; the last, the paint thread's over the back of the last part.
    std::vector<Layer> layers;
    // Set when the paint's thread takes over the rest of a helper's part.
    std::array<std::atomic<bool>, kMaxHelpers + 1> yield{};
    // Set as helper k sets out on its pixels, and as it leaves its own part.
    std::array<std::atomic<bool>, kMaxHelpers> begun{};
    // Set as helper k's task returns.
    std::array<std::atomic<bool>, kMaxHelpers> finished{};
    std::array<std::atomic<bool>, kMaxHelpers + 1> ownDone{};

    void Take(size_t end) {
        std::lock_guard<std::mutex> lock(mutex);
        taken = end;
        changed.notify_all();
    }
    size_t WaitTaken() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return taken != kNone; });
        return taken;
    }
    void Shared() {
        std::lock_guard<std::mutex> lock(mutex);
        shared = true;
        changed.notify_all();
    }
    void WaitShared() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return shared; });
    }
};

// Draws on a context of its own over pixels of its own (layer k): `own` in order, then `below`
// from the back, under what it drew. An article that may not be drawn here ends either run
// there; what is left of it is given back to the paint's thread, which draws it on its own
// context in its turn.
void DrawLayer(const Setting& s, Split& split, int k, CRowClaims& own, CRowClaims& below) {
    const std::span<CTree* const> row = split.row;
    Layer& layer = split.layers[size_t(k)];
    const std::atomic<bool>& yield = split.yield[size_t(k)];
    auto over = [&] {
        return split.stop.load(std::memory_order_relaxed) || yield.load(std::memory_order_relaxed);
    };
    const int stride = s.width * 4;
    platform::RasterSurface surface(layer.pixels.data(), s.width, s.height, 32, stride, false);
    HDC hdc = platform::CreateSurfaceDC(&surface);
    if (!hdc)
        return;
    {
        CJoxDC dc;
        dc.Attach(hdc);
        dc.SetDrawingState(s.paint);
        ::SetROP2(hdc, s.rop);
        ::SetBkMode(hdc, s.bkMode);
        ::SetPolyFillMode(hdc, s.polyFillMode);
        ::SetBkColor(hdc, s.bkColour);
        ::SetTextColor(hdc, s.textColour);
        ::IntersectClipRect(hdc, s.clip.left, s.clip.top, s.clip.right, s.clip.bottom);
        bool going = true;
        size_t first = 0, got = 0;
        while (going && !over() && (got = own.Front(kClaim, &first)) > 0) {
            for (size_t i = first; i < first + got; ++i) {
                CRowReadAhead::Step(row, i, row.size());
                auto* a = DynamicDowncast<CArticle>(row[i]);
                if (!a || a->IsHidden())
                    continue; // as DrawOne passes it
                if (!a->DrawsOnAnyThread() || over()) {
                    own.GiveBackFront(i);
                    going = false;
                    break;
                }
                a->OnDraw(s.view, &dc);
            }
        }
        split.ownDone[size_t(k)] = true;
        surface.DrawUnder(true);
        going = true;
        while (going && !over() && (got = below.Back(kClaim, &first)) > 0) {
            for (size_t i = first + got; i-- > first;) {
                CRowReadAhead::StepBack(row, i);
                auto* a = DynamicDowncast<CArticle>(row[i]);
                if (!a || a->IsHidden())
                    continue;
                bool drawn = false;
                if (a->DrawsOnAnyThread() && !over()) {
                    surface.BeginUnderArticle();
                    a->OnDraw(s.view, &dc);
                    drawn = surface.EndUnderArticle();
                }
                if (!drawn) {
                    below.GiveBackBack(i + 1);
                    going = false;
                    break;
                }
            }
        }
        surface.DrawUnder(false);
        dc.Detach();
    }
    ::DeleteDC(hdc);
    surface.Flush();
    layer.drawn = surface.DrawnBox();
    layer.dirty = layer.drawn;
}

// Pixels for layer k, all 0; false when there is no memory for them.
bool MakeLayer(const Setting& s, Split& split, int k) {
    Layer& layer = split.layers[size_t(k)];
    layer.pixels = CLayerPool::Take(size_t(s.width) * size_t(s.height));
    return !layer.pixels.empty();
}

// The layer's pixels back to the pool, for the next paint.
void LetGo(Layer& layer, int width) {
    const RECT& d = layer.dirty;
    if (d.right > d.left && d.bottom > d.top)
        CLayerPool::GiveBack(std::move(layer.pixels),
                             size_t(d.top) * size_t(width) + size_t(d.left),
                             size_t(d.bottom - 1) * size_t(width) + size_t(d.right));
    else
        CLayerPool::GiveBack(std::move(layer.pixels), 0, 0);
    layer.pixels.clear();
    layer.dirty = RECT{};
}

// Helper k's work: its part in order, then the part below it from the back.
void DrawHelper(const Setting& s, Split& split, int k, const CParallelDraw::ThreadScope& scope) {
    CRowClaims& own = split.claims[size_t(k) + 1];
    CRowClaims& below = split.claims[size_t(k)];
    if (own.Empty() && below.Empty())
        return;
    // Nothing taken without memory: the paint's thread draws it all, needing no such memory.
    if (!MakeLayer(s, split, k))
        return;
    split.begun[size_t(k)] = true;
    std::shared_ptr<void> kept = scope ? scope() : nullptr;
    DrawLayer(s, split, k, own, below);
    // Found here while others still draw, not at the end.
    Layer& layer = split.layers[size_t(k)];
    layer.plain = PlainLayer(layer, s.width);
    kept.reset();
    // The wrappers this thread showed for handles are its own to let go.
    CGdiObject::DeleteTempMap();
    CDC::DeleteTempMap();
}

// The row from `from` to `last`, walked from both ends at once: each link read waits for
// memory, and two independent ones wait together. False when the ends never met (the links
// do not agree) or the walk was stopped.
bool WalkRow(CTree* from, CTree* last, Split& split) {
    std::vector<CTree*>& front = split.walked;
    std::vector<CTree*> back;
    for (CTree *f = from, *b = last;;) {
        if (!f || !b || split.stop.load(std::memory_order_relaxed))
            return false;
        front.push_back(f);
        if (f == b)
            break;
        f = f->GetRsibling();
        back.push_back(b);
        if (b == f)
            break;
        b = b->GetLsibling();
    }
    front.insert(front.end(), back.rbegin(), back.rend());
    split.row = front;
    return true;
}

// Where the paint's part of the row ends, the paint's thread being at `at` of it.
size_t Proposal(const Split& split, size_t at, int helpers) {
    const size_t n = split.row.size();
    at = std::min(at, n);
    const size_t rest = n - at;
    const size_t total = kOwnWeight + kHelperWeight * size_t(helpers);
    // Too little left for the helpers: the paint's thread draws it all.
    const bool worth = rest >= CParallelDraw::kMinArticles && !split.stop.load();
    return worth ? at + rest * kOwnWeight / total : n;
}

// The row behind the paint's part, `end` on, shared out among the helpers in equal parts: a
// helper done early helps the one below it from the back, and parts of falling length left
// the first helpers drawing long after the last ones had nothing left to take (measured).
void ShareOut(Split& split, size_t end, int helpers) {
    const size_t n = split.row.size();
    const size_t rest = n - std::min(end, n);
    size_t first = std::min(end, n);
    for (int i = 0; i < helpers; ++i) {
        const size_t last = i + 1 == helpers ? n : first + rest / size_t(helpers);
        split.claims[size_t(i) + 1].Set(first, last);
        first = last;
    }
    split.Shared();
}

// The first helper: walks the row, proposes where the paint's part ends, and once that is
// taken shares out the rest among the helpers.
void WalkAndShare(CTree* from, CTree* last, Split& split, int helpers) {
    bool walked = false;
    try {
        walked = WalkRow(from, last, split);
    } catch (const std::bad_alloc&) {
    }
    if (walked && split.row.size() > CRowClaims::kMax)
        walked = false;
    if (!walked) {
        // Nothing proposed: the paint's thread draws the whole row; the helpers find no part.
        split.row = {};
        split.walked.clear();
        split.Shared();
        return;
    }
    split.proposed.store(Proposal(split, split.at.load(std::memory_order_relaxed), helpers));
    ShareOut(split, split.WaitTaken(), helpers);
}

} // namespace

CParallelDraw::CParallelDraw(Ready ready, ThreadScope scope)
    : m_ready(std::move(ready)), m_scope(std::move(scope)), m_outer(t_active) {
    t_active = this;
}

CParallelDraw::~CParallelDraw() {
    t_active = m_outer;
}

CParallelDraw* CParallelDraw::Active() {
    return t_active;
}

void CParallelDraw::RunAside() {
    if (auto aside = std::exchange(m_aside, nullptr))
        aside();
}

bool CParallelDraw::HelpersDrawing() {
    return t_helpersDrawing;
}

namespace {

// Pixels of a thread's own cost a page fault every 4 KB, and their lay: a helper is called
// only for a share of the row that pays for them.
size_t PerLayer(int width, int height) {
    return std::max<size_t>(1, size_t(width) * size_t(height) / kPixelsPerArticle);
}

// Helpers a paint may call; one processor is left to the thread writing its lines.
int MostHelpers() {
    return std::min(platform::HelperRun::MaxTasks() - 1, kMaxHelpers);
}

// How many helpers a paint of a known row on a surface of that size calls.
int HelpersFor(size_t articles, int width, int height) {
    const int most = MostHelpers();
    return most < 1 ? 0 : std::clamp(int(articles / PerLayer(width, height)), 1, most);
}

} // namespace

void CParallelDraw::PrepareLayers(const CArticle* parent, int width, int height) {
    const std::vector<CTree*>* row = parent ? parent->KnownChildRow() : nullptr;
    if (!row || row->size() < kAloneKnownLong + kMinArticles || width <= 0 || height <= 0)
        return;
    // Each helper's, and the one the paint's thread draws the last part's back on.
    const int helpers = HelpersFor(row->size() - kAloneKnownLong, width, height);
    if (helpers > 0)
        CLayerPool::Prepare(size_t(width) * size_t(height), helpers + 1);
}

bool CParallelDraw::DrawChildren(CArticle* parent, CJoxView* view, CJoxPaintDC* dc) {
    if (!parent || !view || !dc || view->PaintDC() != dc || dc->IsPrinting() ||
        dc->GetCurrentStatus() != 0)
        return false;

    // The first articles on this thread alone: a short row ends here, and the background is
    // erased by then (a helper's pixels must never be erased after they are laid). A row known
    // long sets the helpers out first, on what follows its first few articles, which this
    // thread draws meanwhile.
    CTree* const firstChild = parent->GetFirstChild();
    CTree* t = firstChild;
    CRowReadAhead ahead(t);
    size_t drawn = 0;
    const std::vector<CTree*>* knownRow = parent->KnownChildRow();
    const bool early = knownRow && knownRow->size() >= kAloneFirst + CParallelDraw::kMinArticles &&
                       firstChild && knownRow->front() == firstChild;
    bool aloneDrawn = !early;
    // Draws the first few articles a row known long leaves to this thread, once.
    auto drawAlone = [&] {
        if (aloneDrawn)
            return;
        aloneDrawn = true;
        for (CTree* a = firstChild; a && a != t && dc->GetCurrentStatus() >= 0;
             a = a->GetRsibling()) {
            ahead.Step();
            DrawOne(a, view, dc);
        }
    };
    if (early) {
        t = (*knownRow)[kAloneKnownLong];
        drawn = kAloneKnownLong;
    } else {
        for (; t && drawn < kAloneFirst && dc->GetCurrentStatus() >= 0; ++drawn) {
            ahead.Step();
            DrawOne(t, view, dc);
            t = t->GetRsibling();
        }
    }
    auto serialRest = [&] {
        drawAlone();
        for (; t && dc->GetCurrentStatus() >= 0; t = t->GetRsibling()) {
            ahead.Step();
            DrawOne(t, view, dc);
        }
        return true;
    };
    int helpers = t ? MostHelpers() : 0;
    if (helpers < 1 || (!early && dc->ErasePending()) || dc->GetCurrentStatus() != 0 ||
        !PlainDevice(dc->m_hDC))
        return serialRest();
    auto* raster = dynamic_cast<platform::RasterSurface*>(platform::GetDCSurface(dc->m_hDC));
    if (!raster || raster->Width() <= 0 || raster->Height() <= 0 || (m_ready && !m_ready()))
        return serialRest();
    const size_t perLayer = PerLayer(raster->Width(), raster->Height());
    if (knownRow && knownRow->size() > drawn)
        helpers = HelpersFor(knownRow->size() - drawn, raster->Width(), raster->Height());
    // Extents taken lazily would be folded into the parent from several threads.
    parent->Extents(0);

    Setting s{dc->GetDrawingState(),
              view,
              raster->Width(),
              raster->Height(),
              {},
              dc->GetROP2(),
              dc->GetBkMode(),
              dc->GetPolyFillMode(),
              dc->GetBkColor(),
              dc->GetTextColor()};
    ::GetClipBox(dc->m_hDC, &s.clip);
    Split split;
    split.layers.resize(size_t(helpers) + 1);
    // The rest of the row as the extents fold saw it, when it did: no walk, the parts set now.
    bool known = false;
    if (const std::vector<CTree*>* row = parent->KnownChildRow();
        row && drawn < row->size() && (*row)[drawn] == t &&
        row->size() - drawn <= CRowClaims::kMax) {
        split.row = std::span<CTree* const>(*row).subspan(drawn);
        known = true;
    }
    if (known) {
        const size_t end = Proposal(split, 0, helpers);
        split.proposed.store(end);
        split.claims[0].Set(0, end);
        ShareOut(split, end, helpers);
    }
    const ThreadScope& scope = m_scope;
    CTree* const from = t;
    CTree* const last = parent->GetLastChild();
    std::optional<platform::HelperRun> run;
    run.emplace(helpers, [&](int i) {
        if (i == 0 && !known)
            WalkAndShare(from, last, split, helpers);
        else
            split.WaitShared();
        DrawHelper(s, split, i, scope);
        split.finished[size_t(i)].store(true, std::memory_order_release);
    });
    if (run->Started() != helpers)
        return serialRest();
    // Whatever way this thread leaves, the helpers stop early and find the split taken.
    t_helpersDrawing = true;
    struct Leaving {
        Split& split;
        ~Leaving() {
            t_helpersDrawing = false;
            split.stop = true;
            if (split.taken == kNone)
                split.Take(0);
        }
    } leaving{split};

    // Draws here, in order, what is left of a run; false once the paint is stopped, `at` then
    // the first article of the row not drawn.
    size_t at = 0;
    auto drawRun = [&](CRowClaims& claims) {
        size_t first = 0, got = 0;
        while ((got = claims.Front(kClaim, &first)) > 0) {
            for (size_t i = first; i < first + got; ++i) {
                if (dc->GetCurrentStatus() != 0) {
                    claims.GiveBackFront(i);
                    at = i;
                    return false;
                }
                CRowReadAhead::Step(split.row, i, split.row.size());
                DrawOne(split.row[i], view, dc);
            }
        }
        return true;
    };
    // Stopped: what the helpers drew is let go, and the articles from `at` on only note what is
    // still to draw.
    auto stopped = [&] {
        split.stop = true;
        for (int k = 0; k < helpers; ++k)
            run->Wait(k);
        for (size_t i = at; i < split.row.size() && dc->GetCurrentStatus() >= 0; ++i)
            DrawOne(split.row[i], view, dc);
        return true;
    };
    if (early) {
        // While the helpers set out. When none of these articles erased the background, or the
        // paint was stopped, the rest is drawn here and the helpers' pixels are let go.
        drawAlone();
        if (dc->ErasePending() || dc->GetCurrentStatus() != 0) {
            if (known)
                return stopped();
            split.stop = true;
            split.Take(kNone - 1);
            return serialRest();
        }
    }
    // While the helpers draw.
    RunAside();

    if (known) {
        if (!drawRun(split.claims[0]))
            return stopped();
    } else {
        // This thread's part, from where it is to where it takes the proposal to end.
        size_t i = 0, end = kNone;
        for (; t && i < end && dc->GetCurrentStatus() == 0; ++i, t = t->GetRsibling()) {
            if (end == kNone)
                if (const size_t p = split.proposed.load(std::memory_order_acquire); p != kNone) {
                    end = std::max(i, p);
                    split.Take(end);
                    if (i >= end)
                        break;
                }
            split.at.store(i, std::memory_order_relaxed);
            ahead.Step();
            DrawOne(t, view, dc);
        }
        if (dc->GetCurrentStatus() != 0 || end == kNone) {
            // Stopped (the articles left only note what is still to draw), or the row ended
            // before the walker did: the rest is drawn here as the row would have been.
            split.stop = true;
            if (end == kNone)
                split.Take(kNone - 1);
            return serialRest();
        }
    }
    // Part by part: what the helper gave back from under its pixels, its pixels, and what it
    // left of its own part, which the next helper may be drawing from the back. Layers with
    // nothing drawn here between them are laid together when anything is next drawn here, or
    // at the end.
    std::vector<Layer*> unlaid;
    auto lay = [&](bool atEnd) {
        RECT box{s.width, s.height, 0, 0};
        for (const Layer* layer : unlaid) {
            box.left = std::min(box.left, layer->drawn.left);
            box.top = std::min(box.top, layer->drawn.top);
            box.right = std::max(box.right, layer->drawn.right);
            box.bottom = std::max(box.bottom, layer->drawn.bottom);
        }
        auto layOver = [&](const Layer& layer, const RECT& r) {
            platform::OverlayPixels(dc->m_hDC, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                    layer.pixels.data() + size_t(r.top) * size_t(s.width) +
                                        size_t(r.left),
                                    s.width * 4);
        };
        // Only at the end are the helpers free to take part.
        if (atEnd && unlaid.size() > 1) {
            run.reset();
            LayerMerge merge(unlaid, s.width, box);
            // Once merged, the helpers let go of the layers above the lowest while it is laid.
            auto letGo = [&](size_t start, size_t step) {
                for (size_t i = start; i < unlaid.size(); i += step)
                    LetGo(*unlaid[i], s.width);
            };
            {
                // Merging is bound by memory: a few threads do, and fewer are waited for.
                const int threads = (helpers + 1) / 2;
                platform::HelperRun together(threads, [&](int i) {
                    merge.Run();
                    if (merge.Merged())
                        letGo(size_t(i) + 1, size_t(threads));
                });
                merge.Run();
                if (merge.Merged())
                    layOver(*unlaid.front(), box);
            }
            if (merge.Merged()) {
                RECT& d = unlaid.front()->dirty;
                d = RECT{std::min(d.left, box.left), std::min(d.top, box.top),
                         std::max(d.right, box.right), std::max(d.bottom, box.bottom)};
                for (Layer* layer : unlaid) // what no helper let go of
                    if (!layer->pixels.empty())
                        LetGo(*layer, s.width);
                unlaid.clear();
            }
        }
        for (Layer* layer : unlaid)
            layOver(*layer, layer->drawn);
        for (Layer* layer : unlaid)
            LetGo(*layer, s.width);
        unlaid.clear();
    };
    // The last part has no helper below to take it from the back: this thread does, on pixels
    // of its own laid over the last helper's, while the helpers finish theirs. Then each helper
    // close to the end of its part is waited for while the part goes on (the wait leaves its
    // pixels to be laid with the others'); the rest of a part further from its end, or whose
    // helper has not set out or stands still, is taken over here.
    auto follow = [&](int k) {
        const CRowClaims& part = split.claims[size_t(k) + 1];
        size_t left = part.Left();
        auto moved = std::chrono::steady_clock::now();
        while (split.begun[size_t(k)] && !split.ownDone[size_t(k)] && left > 0 &&
               left <= kWaitedFor) {
            std::this_thread::yield();
            const size_t now = part.Left();
            const auto when = std::chrono::steady_clock::now();
            if (now != left) {
                left = now;
                moved = when;
            } else if (when - moved > kStandstill) {
                break;
            }
        }
        if (left > 0)
            split.yield[size_t(k)] = true;
    };
    CRowClaims none;
    if (split.claims[size_t(helpers)].Left() >= perLayer && MakeLayer(s, split, helpers))
        DrawLayer(s, split, helpers, none, split.claims[size_t(helpers)]);
    for (int k = 0; k < helpers; ++k) {
        follow(k);
        // A helper comes to its end about when this thread comes to it: waking from a sleep
        // would take longer than the wait.
        for (const auto until = std::chrono::steady_clock::now() + kWaitAwake;
             !split.finished[size_t(k)].load(std::memory_order_acquire) &&
             std::chrono::steady_clock::now() < until;)
            std::this_thread::yield();
        run->Wait(k);
        if (!split.claims[size_t(k)].Empty()) {
            lay(false);
            if (!drawRun(split.claims[size_t(k)]))
                return stopped();
        }
        Layer& layer = split.layers[size_t(k)];
        const RECT& box = layer.drawn;
        if (!layer.pixels.empty() && box.right > box.left && box.bottom > box.top)
            unlaid.push_back(&layer);
        else if (!layer.pixels.empty())
            LetGo(layer, s.width);
        if (!split.claims[size_t(k) + 1].Empty()) {
            lay(false);
            if (!drawRun(split.claims[size_t(k) + 1]))
                return stopped();
        }
    }
    Layer& back = split.layers[size_t(helpers)];
    if (!back.pixels.empty() && back.drawn.right > back.drawn.left &&
        back.drawn.bottom > back.drawn.top)
        unlaid.push_back(&back);
    lay(true);
    return true;
}
