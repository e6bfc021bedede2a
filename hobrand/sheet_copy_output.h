// What becomes of each copy a sheet places: it goes into the sheet document under the sheet's
// root article with the outline of its footprint, it is drawn at once onto the cutter's output
// context, and the sheet document's views are told. The sheet's placement knows none of this:
// it reports each copy it places and asks whether to stop (SNestCallbacks), and this answers.
#pragma once

#include "hobrand/sheet_nester.h"

#include <memory>

class CArticle;
class CCutterInstance;
class CJoxPage;
class CMediaManagerBlk;
class COutputDC;

class CSheetCopyOutput {
public:
    // Copies of article (may be null: nothing goes into the document) for a design of these
    // extents; the sheet's media manager gives the document, the cutter and its output context
    // (a temporary one while this lives when the manager has none).
    CSheetCopyOutput(CSheetNester& sheet, CArticle* article, const CWindow& design);
    ~CSheetCopyOutput();
    CSheetCopyOutput(const CSheetCopyOutput&) = delete;
    CSheetCopyOutput& operator=(const CSheetCopyOutput&) = delete;

    // The progress and stop callbacks of a placement run.
    SNestCallbacks Callbacks();

private:
    // The copy the record places: into the document, onto the cutter. False when its output
    // failed.
    bool Place(const CTileRepos& rec);
    bool Cancelled() const;
    CArticle* Copy(const CTileRepos& rec) const;
    // Draws the copy onto the cutter; false when the output failed.
    bool Cut(CArticle* copy, CWindow foot);
    // After the cut: a clipped copy (a tile) keeps only what was cut of it, and the medium
    // manager learns what was cut.
    CArticle* Settle(CArticle* copy);
    void AddOutline(CArticle* copy, const CWindow& foot);
    void Show(CArticle* copy);

    CSheetNester& m_sheet;
    CArticle* m_pArticle;
    CWindow m_design;
    CMediaManagerBlk* m_pMediaMan;
    CCutterInstance* m_pCutter;
    COutputDC* m_pDC;
    std::unique_ptr<COutputDC> m_pTemporaryDC;
    CJoxPage* m_pPage;
    CArticle* m_pRoot;
};
