// A long row of sibling articles painted by several threads at once. The paint's own context
// draws the first part; each further part is drawn by a helper thread on a context of its own
// over pixels of its own, laid over the paint's afterwards, part by part in order, so what is
// drawn later still covers what was drawn before. A helper done with its part draws the part
// below from its back, under its own pixels, until it meets that part's drawer; the paint's
// thread does so for the last part, on pixels of its own laid last. An article goes
// to a helper only when it says it may be drawn on any thread (and from the back, only when
// all it draws are thin lines of one colour); the first one that may not ends the helper's
// run there, and the paint's context draws the rest of that run itself, in its turn.
#pragma once

#include <functional>
#include <memory>
#include <utility>

class CArticle;
class CJoxPaintDC;
class CJoxView;

class CParallelDraw {
public:
    // Made on each helper thread around its part and let go there: what the classes above keep
    // for one paint on one thread.
    using ThreadScope = std::function<std::shared_ptr<void>()>;

    // Asked on the paint's thread just before helpers start: false keeps the row on that
    // thread (what the helpers would read is not made yet, and they must not make it).
    using Ready = std::function<bool()>;

    // Open for this thread's paints while it lives. Either may be empty.
    CParallelDraw(Ready ready, ThreadScope scope);
    ~CParallelDraw();
    CParallelDraw(const CParallelDraw&) = delete;
    CParallelDraw& operator=(const CParallelDraw&) = delete;

    // The one open on this thread, null when none is.
    static CParallelDraw* Active();

    // Drawing of the paint's own that lies apart from the row's pixels, run once, on the
    // paint's thread: as soon as helpers draw a row, or by RunAside when none did.
    void SetAside(std::function<void()> aside) { m_aside = std::move(aside); }
    void RunAside();

    // Draws the children of `parent` on the view's paint context as DrawChildren would, split
    // across threads; false, having drawn nothing, when they are too few, no helper can be had
    // or the context cannot be split.
    bool DrawChildren(CArticle* parent, CJoxView* view, CJoxPaintDC* dc);

    // Whether helpers are drawing this thread's paint now: what they read must not change, so
    // input is then not served from inside the paint.
    static bool HelpersDrawing();

    // Readies, on a thread of its own, the pixels a split paint of parent's children on a
    // surface of that size would draw on: a view's first paint then finds them made.
    static void PrepareLayers(const CArticle* parent, int width, int height);

    // Below this many children a paint is not split.
    static constexpr size_t kMinArticles = 4096;

private:
    Ready m_ready;
    ThreadScope m_scope;
    std::function<void()> m_aside;
    CParallelDraw* m_outer;
};
