// The drawing context of one WM_PAINT: between BeginPaint and EndPaint, with the update region
// as it was before painting began and the part of it still to be erased.
#pragma once

#include "pivora/jox_dc.h"
#include "platform/windowing/window.h"

class CJoxView;

class CJoxPaintDC : public CJoxDC {
    DECLARE_DYNAMIC(CJoxPaintDC)

public:
    // Throws CResourceException when painting cannot begin.
    explicit CJoxPaintDC(const CWnd* wnd);
    ~CJoxPaintDC() override;
    CJoxPaintDC* PaintContext() override { return this; }

    CRgn* GetClipRgn() { return &m_clipRgn; }
    // Takes a device rectangle out of the region still to erase.
    void ExcludeEraseRect(CRect& rect);
    // Fills what is still to erase, once: the context's background colour with draw option
    // 0x100, else the window colour. 0 when nothing was pending or no brush could be made.
    int EraseBackground();
    bool ErasePending() const { return m_erasePending; }
    // Whether waiting input is looked for before this article: a paint asks between every two
    // articles, and the look costs more than a short path; the first article always looks.
    bool InputLookDue() { return m_nArticlesAsked++ % kArticlesPerInputLook == 0; }

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
    CJoxView* m_pView = nullptr; // the view this context paints, told when painting ends
    CRgn m_clipRgn;
    CRgn m_eraseRgn;
    bool m_erasePending = true;

private:
    static constexpr unsigned kArticlesPerInputLook = 8;
    unsigned m_nArticlesAsked = 0;
};
