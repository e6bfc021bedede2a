// CQuintar: the view of the tile template (context 10). It shows the sheet its document holds:
// the sheet's outline and what was placed on it, the whole sheet (a roll many metres long too)
// fitted into the window when the view first sees it, then zoomed and scrolled as the
// program's other views are: the wheel zooms about the pointer (with Ctrl it scrolls up and
// down, with Shift across), "z" and "Z" zoom in and out, and the scroll bars move it.
// The tile library knows nothing of the program's documents or commands: the program tells it
// how to read a sheet (SetSheetReader) and which of its commands zoom (SetZoomCommands);
// without a reader, or for a document that holds no sheet, the window shows an empty page.
#pragma once

#include "pivora/jox_view.h"

#include <functional>
#include <utility>
#include <vector>

class CQuintar : public CJoxView {
    DECLARE_DYNCREATE(CQuintar)

public:
    static constexpr int kContext = 10;

    // A sheet in data units (micrometres): x1, y1 the low corner, x2, y2 the high one, y up.
    struct SheetExtents {
        LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    struct SheetReader {
        // The document's sheet; false when the document holds no sheet (or one without area).
        std::function<bool(CDocument* doc, SheetExtents& sheet)> extents;
        // Draws what the sheet holds onto dc, mapped so that `sheet` fills `device` (client
        // pixels, y down).
        std::function<void(CDocument* doc, CDC* dc, const RECT& device, const SheetExtents& sheet)>
            draw;
    };
    static void SetSheetReader(SheetReader reader);

    // The program's zoom commands (its toolbar's and menus' ids); 0 where it has none.
    struct ZoomCommands {
        UINT zoomIn = 0, zoomOut = 0;
        std::vector<UINT> fit;
        // Commands that show the sheet at a scale (1: as large as it is), and the data units a
        // screen pixel shows at 1 (0 while the screen's size is unknown).
        std::vector<std::pair<UINT, double>> scales;
        std::function<double()> unitsPerPixel;
    };
    static void SetZoomCommands(ZoomCommands commands);

    // Pixels between the window's edge and the sheet fitted whole.
    static constexpr int kMargin = 10;
    // The smallest side of the area a zoom shows (data units), and how many sheets wide the
    // widest may be.
    static constexpr LONG kMinZoomSide = 1000;
    static constexpr int kMaxZoomOut = 4;

    // The whole sheet in the window.
    void ZoomToSheet();
    // One step in (to two thirds of what is shown) or out (three halves), about a client point.
    void ZoomStep(bool in, CPoint about);
    // The sheet at a scale, about the middle of what is shown.
    void ZoomToScale(double factor);
    // Where the sheet lies in client pixels (empty without one).
    CRect SheetOnClient();

    void OnDraw(CJoxDC* dc) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    bool ReadSheet(SheetExtents& sheet);
    // The sheet with a margin round it, as a zoom to fit shows it.
    CWindow SheetWithMargin(const SheetExtents& sheet);
    // Shows the area (data units), unless it is smaller than the smallest zoom or wider than
    // the widest; false when it does not.
    bool ZoomTo(const CWindow& shown);

    // The sheet last fitted: a new or changed one is fitted whole again.
    SheetExtents m_fitted{0, 0, -1, -1};
    // The person zoomed since: a change of the window's size keeps the zoom.
    bool m_bZoomed = false;
};
