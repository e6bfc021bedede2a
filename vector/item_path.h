// One item's part of its article's path. The items of an article draw into the one path that
// the outermost drawing level opens; that level, on closing it, strokes the path, and fills it
// in auto fill mode.
#pragma once

#include "pivora/app_params.h"
#include "pivora/jox_dc.h"
#include "vector/vector_article.h"

#include <string>

// A named value as CArticle::fnGetValue reads it; the search is left out when no entry ends in
// the name's last character: a paint asks every article for a dozen, and most are unset.
inline int FnDrawValue(const CArticle* article, const wchar_t* name, int def) {
    const size_t n = name ? std::char_traits<wchar_t>::length(name) : 0;
    if (n > 0) {
        const CStringArray& entries = article->Effects();
        bool may = false;
        for (INT_PTR i = 0; i < entries.GetSize() && !may; ++i) {
            const CString& e = entries.GetAt(i);
            may = e.GetLength() > 0 && e.GetString()[e.GetLength() - 1] == name[n - 1];
        }
        if (!may)
            return def;
    }
    return article->fnGetValue(name, def);
}

// Runs draw with the pen and brush selected (the context's kept ones); nothing is drawn when
// either cannot be made.
template <class Draw>
void FnDrawItemPath(CJoxDC* dc, int penStyle, int penWidth, COLORREF line, COLORREF fill,
                    Draw draw) {
    CPen ownPen;
    CBrush ownBrush;
    CPen* pen = dc->KeptPen(penStyle, penWidth, line);
    if (!pen && ownPen.CreatePen(penStyle, penWidth, line))
        pen = &ownPen;
    CBrush* brush = dc->KeptBrush(fill);
    if (!brush && ownBrush.CreateSolidBrush(fill))
        brush = &ownBrush;
    if (!pen || !brush)
        return;
    CPen* oldPen = dc->SelectObject(pen);
    CBrush* oldBrush = dc->SelectObject(brush);
    if (dc->IncLevelCount() < 2)
        dc->BeginPath();
    draw();
    if (dc->DecLevelCount() < 1) {
        dc->EndPath();
        if (QvGetSetAppParam(CVectorArticle::kAutoFillMode, CVectorArticle::kAutoFillModeDefault))
            dc->StrokeAndFillPath();
        else
            dc->StrokePath();
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
