// Drawing of a vector article: its item and children go into one path, which is stroked, or
// stroked and filled, with the article's style once the outermost level closes it.
#include "pivora/app_params.h"
#include "pivora/jox_dc.h"
#include "pivora/jox_page.h"
#include "vector/vector_article.h"
#include "vector/vector_article_paint.h"
#include "vector/vector_item.h"
#include "vector/vector_style_pb.h"

#include <algorithm>
#include <optional>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

} // namespace

// Draws first; the view's orientation is set from the article only when fnGetOrientation reports
// one.
void CVectorArticle::OnDraw(CJoxView* view, CJoxDC* dc) {
    DrawFillMode(view, dc);
    CLpoint from, to;
    if (fnGetOrientation(from, to))
        dc->SetOrientation(from, to);
}

// Nested vector articles all add to one path: each level raises the context's level count, and
// only the outermost level opens, strokes or fills the path and restores the draw mode.
void CVectorArticle::DrawFillMode(CJoxView* view, CJoxDC* dc) {
    ProcessBackground(view, dc);
    if (InterruptOnDraw(view, dc))
        return;
    const int oldDrawMode = dc->GetDrawMode();
    VECTOR_PROPERTIES_TYPE props;
    FnPaintVectorProperties(this, &props);
    // Filling needs both the article's fill switch and the "Auto Fill Mode" parameter.
    const bool fill = props.nFillOn && FnPaintAutoFillMode();
    if (props.nDashOn) {
        // A dashed article marked not to print is skipped while printing, before the draw mode is
        // changed.
        if (props.nDoNotPrint && dc->IsPrinting())
            return;
        dc->SetDrawMode(CJoxDC::DRAW_PATHS);
    }
    // An article already cut is left out of the output, and the context with it untouched.
    if (dc->fnGetClip() && fnGetValue(kCutDone, 0)) {
        dc->SetDrawMode(oldDrawMode);
        return;
    }
    // Only the level that finds the count below 2 after raising it opens the path.
    if (dc->IncLevelCount() < 2)
        dc->BeginPath();
    // A "CutNext" article draws its contents with clipping off, and clipping is turned back on
    // afterwards.
    const bool unclip = dc->fnGetClip() && fnGetValue(kCutNext, 0);
    if (unclip)
        dc->fnSetClip(0);
    // Background and input were seen to above; a second look at either would find nothing new.
    DrawContents(view, dc);
    if (unclip)
        dc->fnSetClip(1);
    if (dc->DecLevelCount() < 1) {
        dc->EndPath();
        if (dc->GetDrawMode()) {
            COLORREF line = 0;
            GetLineColour(line);
            int style, width;
            if (!props.nDashOn) {
                style = props.nLinePenStyle;
                const bool paper = dc->IsPrinting() && !dc->GetDrawOption(kDrawOptionExact);
                // Thickness 40 gives 5 on screen, and 40 on paper without the exact-output option;
                // a negative thickness gives 1.
                width = std::min(props.nLineThickness, paper ? kMaxPrintWidth : kMaxScreenWidth);
                if (width < 0)
                    width = 1;
            } else {
                style = props.nDashPenStyle;
                width = std::max(props.nDashLineThickness, 0);
            }
            CVectorItem* item = GetItem();
            const bool closed = item && item->IsClosed(0);
            COLORREF brushColour = 0;
            // A closed, filled path takes its brush from style-table entry nFillColour when that
            // lies from 1 to size minus 1, else white; any other path uses the article's fill
            // colour.
            if (!(fill && closed)) {
                GetFillColour(brushColour);
            } else {
                brushColour = kWhite;
                CVectorStylePB* table = fnGetVectorStylePB(GetDocument());
                if (table && table->fnGetVectStyleColourPalette() && props.nFillColour > 0 &&
                    props.nFillColour < table->fnGetSize())
                    brushColour = table->fnGetVectStyleColour(props.nFillColour);
            }
            std::optional<CPen> ownPen;
            std::optional<CBrush> ownBrush;
            // The context's kept pen and brush come first; a local one is made only when none is
            // kept, and it lives until this block ends, after the old objects are selected back.
            CPen* pen = dc->KeptPen(style, width, line);
            if (!pen && ownPen.emplace().CreatePen(style, width, line))
                pen = &*ownPen;
            CBrush* brush = dc->KeptBrush(brushColour);
            if (!brush && ownBrush.emplace().CreateSolidBrush(brushColour))
                brush = &*ownBrush;
            if (pen && brush) {
                CPen* oldPen = dc->SelectObject(pen);
                CBrush* oldBrush = dc->SelectObject(brush);
                // With ALTERNATE, overlapping outlines in the one path leave holes.
                if (fill)
                    dc->SetPolyFillMode(ALTERNATE);
                // Dashed articles are only stroked, even when closed and filled.
                if (!props.nDashOn && fill && closed)
                    dc->StrokeAndFillPath();
                else
                    dc->StrokePath();
                dc->SelectObject(oldPen);
                dc->SelectObject(oldBrush);
            }
        }
        dc->SetDrawMode(oldDrawMode);
    }
}
