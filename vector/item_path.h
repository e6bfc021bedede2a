// One item's part of its article's path. The items of an article draw into the one path that
// the outermost drawing level opens; that level, on closing it, strokes the path, and fills it
// in auto fill mode.
#pragma once

#include "pivora/app_params.h"
#include "pivora/jox_dc.h"
#include "pivora/jox_paint_dc.h"
#include "vector/vector_article.h"
#include "vector/vector_article_paint.h"

#include <optional>
#include <string_view>

// A name for FnDrawValue, measured while compiling.
consteval std::wstring_view FnDrawName(const wchar_t* name) {
    return std::wstring_view(name);
}

// A named value as CArticle::fnGetValue reads it; the search is left out when no entry ends in
// the name's last character: a paint asks every article for a dozen, and most are unset.
inline int FnDrawValue(const CArticle* article, std::wstring_view name, int def) {
    if (!name.empty()) {
        const CStringArray& entries = article->Effects();
        bool may = false;
        for (INT_PTR i = 0; i < entries.GetSize() && !may; ++i) {
            const CString& e = entries.GetAt(i);
            may = e.GetLength() > 0 && e.GetString()[e.GetLength() - 1] == name.back();
        }
        if (!may)
            return def;
    }
    return article->fnGetValue(name.data(), def);
}

// Runs draw with the pen and brush selected (the context's kept ones); nothing is drawn when
// either cannot be made. draw gives lines only: the brush is for the path's fill.
template <class Draw>
void FnDrawItemPath(CJoxDC* dc, int penStyle, int penWidth, COLORREF line, COLORREF fill,
                    Draw draw) {
    // A context selecting by handle draws the lines as they come unless it hands paths to the
    // device, and then fills nothing: a paint's needs no brush. Each context of a paint kept one
    // for every colour it met, and selected it and back for every path.
    const bool brushUsed = !dc->SelectsByHandle() || (dc->GetDrawMode() & CJoxDC::DRAW_PATHS);
    // Made only when the context keeps none: most paints never need them.
    std::optional<CPen> ownPen;
    std::optional<CBrush> ownBrush;
    CPen* pen = dc->KeptPen(penStyle, penWidth, line);
    if (!pen && ownPen.emplace().CreatePen(penStyle, penWidth, line))
        pen = &*ownPen;
    CBrush* brush = nullptr;
    if (brushUsed) {
        brush = dc->KeptBrush(fill);
        if (!brush && ownBrush.emplace().CreateSolidBrush(fill))
            brush = &*ownBrush;
        if (!brush)
            return;
    }
    if (!pen)
        return;
    auto inPath = [&] {
        if (dc->IncLevelCount() < 2)
            dc->BeginPath();
        draw();
        if (dc->DecLevelCount() < 1) {
            dc->EndPath();
            if (FnPaintAutoFillMode())
                dc->StrokeAndFillPath();
            else
                dc->StrokePath();
        }
    };
    // By handle where the context allows it: finding the wrappers of the objects given back
    // costs more than a short path's lines.
    if (dc->SelectsByHandle()) {
        const HGDIOBJ oldPen = dc->CDC::SelectObject(HGDIOBJ(pen->m_hObject));
        const HGDIOBJ oldBrush = brush ? dc->CDC::SelectObject(HGDIOBJ(brush->m_hObject)) : nullptr;
        inPath();
        dc->CDC::SelectObject(oldPen);
        if (brush)
            dc->CDC::SelectObject(oldBrush);
        return;
    }
    CPen* oldPen = dc->SelectObject(pen);
    CBrush* oldBrush = dc->SelectObject(brush);
    inPath();
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
