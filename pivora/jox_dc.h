// The drawing context of every view, item and the cutter output: a device context with a
// mapping of its own from data units to device units, done with MulDiv in integers so that
// 32-bit document coordinates never pass through the device's own mapping.
#pragma once

#include "pivora/geometry_types.h"
#include "pivora/recent_two.h"
#include "pivora/scale_divide.h"
#include "platform/graphics/dc.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

class CArc;
class CArticle;
class CJoxPaintDC;
class CWnd;

// Which part of a view's client area a client context may draw on.
enum ClientRegion {
    eClientAll = 0,      // the whole client area
    eClientRulers = 1,   // only the ruler bands
    eClientDocument = 2, // the document area without the ruler bands
};

class CJoxDC;

class CJoxDC : public CDC {
    DECLARE_DYNAMIC(CJoxDC)

public:
    // Draw mode bit: pass the path operations to the device.
    static constexpr int DRAW_PATHS = 1;
    // Draw option bit: paint the background with the context's background colour.
    static constexpr int OPTION_BACKGROUND = 0x100;

    CJoxDC();
    ~CJoxDC() override;

    static COLORREF DefaultBackColour() { return 0x7D7D7D; }
    static COLORREF XorPenColour() { return 0xC0C0C0; }

    // Overrides of the device context.
    CGdiObject* SelectStockObject(int index) override;
    CFont* SelectObject(CFont* font) override;
    // The own map mode: 0 none (every conversion is the identity), 1 own mapping on.
    int SetMapMode(int mode) override;
    // The setters return the new value; the viewport extent after the aspect adjustment.
    CPoint SetViewportOrg(int x, int y) override;
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CSize SetViewportExt(int cx, int cy) override;
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize SetWindowExt(int cx, int cy) override;
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CPoint GetViewportOrg() const { return m_viewportOrg; }
    CSize GetViewportExt() const { return m_viewportExt; }
    CSize GetWindowExt() const { return m_windowExt; }
    int GetMapMode() const { return m_mapMode; }

    // Added operations, in their slot order.
    virtual int GetDrawCount() { return 1; }
    virtual BOOL AbortPath();
    virtual BOOL BeginPath();
    virtual BOOL EndPath();
    virtual BOOL FillPath();
    virtual BOOL StrokeAndFillPath();
    virtual BOOL StrokePath();
    virtual BOOL IsCurrentPosition(POINT p) { return IsCurrentPosition(p.x, p.y); }
    virtual BOOL IsCurrentPosition(int x, int y);
    virtual CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    virtual CPoint MoveTo(int x, int y);
    virtual int LineTo(POINT p) { return LineTo(p.x, p.y); }
    virtual int LineTo(int x, int y);
    virtual int ArcTo(CArc& arc);
    virtual BOOL Polyline(POINT* pts, int count);
    // Lines from the current position through each point in turn: the lines LineTo draws one
    // point at a time, handed to the device in runs unless a derived context draws its own.
    void PolylineTo(const POINT* pts, int count);
    // Moves, lines and curves by type (PT_MOVETO, PT_LINETO, three PT_BEZIERTO), drawn as
    // MoveTo, LineTo and PolyBezierTo would draw them, handed to the device in one call unless
    // a derived context draws its own.
    void PolyDraw(const POINT* pts, const BYTE* types, int count);
    class Outline;
    virtual BOOL PolyBezier(const POINT* pts, int count);
    virtual BOOL PolyBezierTo(const POINT* pts, int count);
    virtual CGdiObject* SelectObject(CGdiObject* obj);
    virtual CBitmap* SelectObject(CBitmap* bitmap);
    virtual int SelectObject(CRgn* rgn);
    virtual CBrush* SelectObject(CBrush* brush);
    virtual CPen* SelectObject(CPen* pen);
    virtual void SetOrientation(CLpoint& from, CLpoint& to);
    virtual void fnSetClip(int clip) { m_clip = clip; }
    virtual int fnGetClip() { return m_clip; }
    // The context as a paint's, else null: dynamic_cast's answer without its walk through the
    // classes' names, asked more than once for every article a paint draws.
    virtual CJoxPaintDC* PaintContext() { return nullptr; }

    // The own mapping, draw mode and options, clip flag and background colour: another context
    // given them draws the document as this one does.
    struct DrawingState {
        int drawMode, drawOptions, mapMode;
        CPoint viewportOrg;
        CSize viewportExt, windowExt;
        int clip;
        COLORREF backColour;
    };
    DrawingState GetDrawingState() const;
    void SetDrawingState(const DrawingState& s);

    // Conversions, in place; the identity while the own map mode is 0.
    void LPtoDP(POINT* pts, int count) const;
    void LPtoDP(CPoint& p) const { LPtoDP(&p, 1); }
    void LPtoDP(int& x, int& y) const;
    void LPtoDP(RECT* rect) const { LPtoDP(reinterpret_cast<POINT*>(rect), 2); }
    void LPtoDP(SIZE* size) const;
    void DPtoLP(POINT* pts, int count) const;
    void DPtoLP(CPoint& p) const { DPtoLP(&p, 1); }
    void DPtoLP(RECT* rect) const { DPtoLP(reinterpret_cast<POINT*>(rect), 2); }
    void DPtoLP(SIZE* size) const;
    // Sets the mapping so that the document window fills the device rectangle, centred.
    void ZoomExtents(CRect& deviceRect, CWindow& docWindow);

    // Drawing state read by the document model while it draws.
    void SetDrawMode(int mode) { m_drawMode = mode; }
    int GetDrawMode() const { return m_drawMode; }
    void SetDrawOptions(int options) { m_drawOptions = options; }
    int GetDrawOptions() const { return m_drawOptions; }
    void SetDrawOption(int on, int mask) {
        m_drawOptions = on ? (m_drawOptions | mask) : (m_drawOptions & ~mask);
    }
    int GetDrawOption(int mask) const { return m_drawOptions & mask; }
    void SetCurrentStatus(int status) { m_currentStatus = status; }
    int GetCurrentStatus() const { return m_currentStatus; }
    int IncLevelCount() { return ++m_levelCount; }
    int DecLevelCount() { return --m_levelCount; }
    int GetLevelCount() const { return m_levelCount; }
    // The article whose item is being drawn, null otherwise.
    void SetCurrentArticle(CArticle* article) { m_currentArticle = article; }
    CArticle* GetCurrentArticle() const { return m_currentArticle; }
    void fnSetBackColour(COLORREF colour) { m_backColour = colour; }

    // Drawing through the own mapping.
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Ellipse(const RECT* rect) {
        return Ellipse(rect->left, rect->top, rect->right, rect->bottom);
    }
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const RECT* rect) {
        return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
    }
    // The corner ellipse's size is passed unmapped.
    BOOL RoundRect(int l, int t, int r, int b, int w, int h);
    BOOL RoundRect(const RECT* rect, POINT corner) {
        return RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y);
    }
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Arc(const RECT* rect, POINT start, POINT end);
    void FillRect(const RECT* rect, CBrush* brush);
    void FrameRect(const RECT* rect, CBrush* brush);
    void InvertRect(const RECT* rect);
    // A dotted XOR rectangle in device coordinates; drawing it twice restores the screen.
    void DrawFocusRect(const RECT* rect);
    // A 24-bit DIB section on the output context; null on failure.
    HBITMAP CreateBitmapHandle(int width, int height);

    // A pen or solid brush the context keeps while it lives, for selecting: a paint draws
    // every article with one of a few, and making one per article cost more than its lines.
    // An imported drawing may have thousands of colours: the kept ones are found by a hash.
    // Null when it cannot be made or the context keeps kMaxKept already (make one then).
    static constexpr size_t kMaxKept = 8192;
    CPen* KeptPen(int style, int width, COLORREF colour);
    CBrush* KeptBrush(COLORREF colour);
    // Whether selecting may go by handle, as the device selects: a paint context or a plain
    // one (a thread's part of a paint). Other contexts may keep or refuse a selection of their
    // own through SelectObject.
    bool SelectsByHandle() const;

protected:
    int m_drawMode = 0;
    int m_drawOptions = 0;
    int m_currentStatus = 0;
    int m_levelCount = 0;
    CArticle* m_currentArticle = nullptr;
    int m_mapMode = 0;
    CPoint m_viewportOrg{0, 0};
    CSize m_viewportExt{640, 480};
    CSize m_windowExt{640, 480};
    int m_clip = 0;
    COLORREF m_backColour = DefaultBackColour();

private:
    struct PenKey {
        int style;
        int width;
        COLORREF colour;
        bool operator==(const PenKey&) const = default;
    };
    struct PenKeyHash {
        size_t operator()(const PenKey& k) const noexcept {
            const uint64_t v =
                (uint64_t(uint32_t(k.style)) << 32 | uint32_t(k.width)) * 0x9E3779B97F4A7C15ull;
            return size_t(v ^ k.colour);
        }
    };
    std::unordered_map<PenKey, std::unique_ptr<CPen>, PenKeyHash> m_keptPens;
    std::unordered_map<COLORREF, std::unique_ptr<CBrush>> m_keptBrushes;
    // The kept pens and brushes handed out last (kept ones live as long as the context).
    RecentTwo<PenKey, CPen> m_recentPens;
    RecentTwo<COLORREF, CBrush> m_recentBrushes;
    // The device points and types of the run an outline hands on, kept for the next.
    std::vector<POINT> m_runPoints;
    std::vector<BYTE> m_runTypes;
    // The scales of the mapping and the extents they were made for: made again when these change.
    struct Scales {
        CSize viewportExt{0, 0};
        CSize windowExt{0, 0};
        CScaleDivide x, y;
    };
    mutable Scales m_scales;
    // PlainLineTo's answer once asked (-1 before): the type never changes after construction.
    mutable signed char m_plainLineTo = -1;
    // SelectsByHandle's answer once asked (-1 before): comparing types of different libraries
    // compares their names, once for every path of a paint.
    mutable signed char m_selectsByHandle = -1;

    const Scales& CurrentScales() const {
        if (m_scales.viewportExt != m_viewportExt || m_scales.windowExt != m_windowExt)
            RefreshScales();
        return m_scales;
    }
    void RefreshScales() const;
    void MapPoint(LONG& x, LONG& y) const;
    // LineTo after the mapping, in device units.
    int DeviceLineTo(int x, int y);
    // Whether LineTo is this class's own, so that runs of lines may bypass it.
    bool PlainLineTo() const;
};

// A path given move by move to a context, drawn as PolyDraw draws the same points and types. On
// a plain context each point is mapped as it comes, into the run handed to the device at a flush;
// a context that draws its own lines gets the points through PolyDraw. Flush before anything else
// is drawn through the context while the outline lives; the mapping is taken once, at the start.
class CJoxDC::Outline {
public:
    explicit Outline(CJoxDC* dc);
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;
    // The rest is drawn, unless an exception ends the outline: then none of what was given since
    // the last flush is.
    ~Outline() {
        if (std::uncaught_exceptions() == m_uncaught)
            Flush();
    }

    void MoveTo(POINT p) {
        Room(1);
        Put(Device(p), PT_MOVETO);
    }
    void LineTo(POINT p) {
        Room(1);
        Put(Device(p), PT_LINETO);
    }
    void CurveTo(POINT c1, POINT c2, POINT end) {
        Room(3);
        Put(Device(c1), PT_BEZIERTO);
        Put(Device(c2), PT_BEZIERTO);
        Put(Device(end), PT_BEZIERTO);
    }
    // Hands what was given so far on to the device.
    void Flush();

private:
    POINT Device(POINT p) const {
        if (m_scales)
            return POINT{m_scales->x(p.x) + m_origin.x, m_scales->y(p.y) + m_origin.y};
        return p;
    }
    void Room(int n) {
        if (m_n + n > m_capacity)
            Grow(m_n + n);
    }
    void Put(POINT p, BYTE type) {
        m_pts[m_n] = p;
        m_types[m_n] = type;
        ++m_n;
    }
    void Grow(int needed);

    CJoxDC* m_dc;
    // Null when the mapping is off or the context is not plain (its points are kept as given).
    const Scales* m_scales = nullptr;
    POINT m_origin{0, 0};
    bool m_plain;
    // The run: the context's own buffers when plain, else these.
    std::vector<POINT> m_logicalPts;
    std::vector<BYTE> m_logicalTypes;
    POINT* m_pts = nullptr;
    BYTE* m_types = nullptr;
    int m_n = 0;
    int m_capacity = 0;
    const int m_uncaught = std::uncaught_exceptions();
};
