// CSheetNester: one sheet of medium. It keeps the free rectangles of the sheet and places copies
// of a design into them one after the other, turning a copy by a quarter when that wastes less.
// The placement reports each copy and asks whether to stop through callbacks; what becomes of a
// copy (the sheet document, the cutter) is CSheetCopyOutput's, and what the person is told of a
// run is its caller's.
#pragma once

#include "hobrand/free_areas.h"
#include "hobrand/tile_mode.h"
#include "hobrand/tile_repos.h"

#include "platform/core/object.h"

#include <cstdint>
#include <functional>
#include <vector>

class CArchive;
class CArticle;
class CJoxPage;
class CMediaManagerBlk;
class COutputDC;

// What a run of placements tells its owner and asks of it, as nesting libraries take a progress
// callback and a stop condition.
struct SNestCallbacks {
    // Each copy placed, where the record puts it: false when its output failed, which ends the
    // run.
    std::function<bool(const CTileRepos&)> progress;
    // Asked after each copy: true ends the run at once (the operator cancelled the cut).
    std::function<bool()> stop;
};

// How a run of copies that was not cancelled ended: whether as many as fit were asked for, how
// many were placed, and whether the output failed.
struct STileOutcome {
    bool asManyAsFit;
    int placed;
    bool failed;
};
using TileReport = std::function<void(const STileOutcome&)>;

class CSheetNester : public CObject {
    DECLARE_SERIAL(CSheetNester)
public:
    // Tile modes (the bits are CTileMode's): the media manager's two, and alternating.
    enum : int {
        kAlternate = CTileMode::kAlternate,
        kModeBottomLeft = CTileMode::kCorner1 | CTileMode::kOrderY1Asc,
        kModeBottomRight = CTileMode::kCorner2 | CTileMode::kOrderY1Asc,
    };
    // Record-group fields.
    enum : WORD {
        kRecExtents = 0,
        kRecFreeAreas = 1,
        kRecTileMode = 2,
        kRecSpacing = 3,
        kRecPlacement = 4,
        kRecPitch = 5,
    };
    // Footprint modes of fnGetTransArea.
    enum { kFootBare = 0, kFootPlaced = 1, kFootTurned = 2 };
    // Below this gap the x spacing is dropped so a design fits across the sheet.
    static constexpr LONG kSpacingDropGap = 10000;

    CSheetNester();
    ~CSheetNester() override = default;

    // With a window, takes it as the sheet; always resets the free list to the whole sheet.
    void fnSetSheetExtents(const CWindow* w);
    int fnIsEmptySheet() const;
    int fnEmpty_page(const CWindow* w) const;
    void fnChangeSpacingToFit(const CWindow* design);
    // A request of this many copies means as many as fit.
    static constexpr int kAsManyAsFit = 1000000;

    // Places copies of the design one after the other, copies each under the sheet's root
    // article and cuts it at once; decreases *copies by each copy placed. 1 when no copies
    // remain, 0 otherwise, -1 when the operator cancelled the cut or the output failed.
    int fnTileExtents(CWindow* design, unsigned long reserved, CArticle* article, int* copies,
                      int autoRotate);
    // The same, telling report how the run ended unless it was cancelled.
    int fnTileExtents(CWindow* design, unsigned long reserved, CArticle* article, int* copies,
                      int autoRotate, const TileReport& report);
    // The same with the design under a given matrix.
    int fnTileScannerExtents(CWindow* design, unsigned long reserved, CArticle* article,
                             int* copies, int autoRotate, const CMat2d* mat);
    // 0 no fit, 1 fits, 2 fits turned; nothing is placed. With placed, where it fits: the box
    // the copy would take on the sheet (without its spacing).
    int fnTestExtents(const CWindow* design, int autoRotate, CWindow* placed = nullptr);
    int fnTestScannerExtents(const CWindow* design, int autoRotate, const CMat2d* mat,
                             CWindow* placed = nullptr);
    // Free area as a whole percentage of the sheet area; 0 for a sheet without area.
    int fnCheckUtilisation() const;

    // What fnPlaceCopies gives besides the last placement (0, 1 or 2).
    static constexpr int kPlaceFailed = -1;
    static constexpr int kPlaceStopped = -2;
    // Places copies of the record's design until count is 0, no place is left, a copy's output
    // failed or the run was stopped; count goes down by each copy placed (not by a failed one).
    // The last placement: 0 when no place was left, or kPlaceFailed, or kPlaceStopped (count
    // then left as it was before the stopped copy).
    int fnPlaceCopies(CTileRepos& rec, int& count, int autoRotate, const SNestCallbacks& callbacks);

    // The placement search: 0, 1 (placed as it is) or 2 (placed turned). Outside test mode the
    // used area leaves the free list and the list is merged.
    int fn_AutoTile(CTileRepos& rec, const CTileRepos& saved, int copiesLeft, int keep,
                    int autoRotate, int test);
    CWindow fnGetTransArea(const CTileRepos& rec, int mode) const;
    // Adds the parts of the area round the copy to the free list; returns how many parts had
    // non-negative sizes.
    int fnSplitArea(const CWindow& copy, const CWindow& area);
    void fnAmalgWindows();
    // Whether the union of a merge is as stout as the area it swallows: oriented alike (both
    // wider than tall or both taller than wide), its smaller side at least the other's,
    // otherwise larger.
    static bool fnAmalg_ok(const CWindow& merged, const CWindow& other);
    // A quarter turn of the copy about its centre; false, with nothing turned, when a corner
    // would leave the coordinate range.
    static bool fnTransform_rotate_tile(CTileRepos& rec);
    void fnInsertArea(const CWindow& w);

    const CWindow& fnGetSheetExtents() const { return m_sheet; }
    CLpoint fnGetSpace() const { return CLpoint(m_nSpacingX, m_nSpacingY); }
    void fnSetSpace(const CLpoint& spacing, int pitchX, int pitchY);
    int fnGetTileMode() const { return m_nTileMode; }
    void fnSetSheetMode(int mode);
    void fnSetSheetVinyl(int vinyl) { m_nSheetVinyl = vinyl; }
    void fnSetBiteFeed(int biteFeed) { m_nBiteFeed = biteFeed; }
    LONG fnGetRootID() const { return m_lRootID; }
    void fnSetRootID(LONG id) { m_lRootID = id; }
    void fnSetMediaMan(CMediaManagerBlk* blk) { m_pMediaMan = blk; }
    CMediaManagerBlk* fnGetMediaManager() const { return m_pMediaMan; }
    // The media manager's page, or null.
    CJoxPage* fnGetDocument() const;
    // The media manager's output context, or null.
    COutputDC* fnGetOutputDC() const;
    void fnClearData();
    // The free areas in list order.
    std::vector<CWindow> fnGetFreeAreas() const { return m_free.Values(); }

    // Fit waste of n copies of height a and width b in columns in an area w x h (64-bit).
    int64_t fnGetFitWaste(int64_t w, int64_t h, int64_t a, int64_t b, int64_t n) const;
    // Anchor corner: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right.
    int fnAnchorType(const CWindow& area, const CWindow& foot, bool alternate) const;

    void Serialize(CArchive& ar) override;

private:
    using Area = CFreeAreas::Handle;

    int fnCheck_single_area(CTileRepos& rec, int copiesLeft, Area area, int keep, int autoRotate,
                            int test);
    int fnCheck_amalgamate_area(CTileRepos& rec, int copiesLeft, Area area, int keep,
                                int autoRotate, int test);
    // The copy placed in u, the union of the area with its neighbour n: u is split round it,
    // the area and n round u (their parts outside u stay free), n leaves the list and the list
    // is trimmed.
    void fnRemove_amalgamated(const CTileRepos& rec, const CWindow& u, Area area, Area n);
    int fnCheck_best_fit(const CWindow& foot, const CWindow& area, int copiesLeft) const;
    // Tries the copy as it is, then turned, in the area; moves the record onto the anchor.
    int fnFit(CTileRepos& rec, const CWindow& area, int copiesLeft, int keep, int autoRotate,
              bool alternate) const;
    // Moves the record so that the footprint's corner of the type lies on the area's; false,
    // with nothing moved, when the move would leave the coordinate range.
    bool fnTransform_tile(CTileRepos& rec, const CWindow& area, int type) const;
    void fnDelete_lesser_nodes(const CWindow& foot, Area keepArea);
    // The first merge in list order; false when no pair merges.
    bool fnMergeOnce();
    void fnSpacing(LONG& dx, LONG& dy) const;
    int fnTile(CWindow* design, CArticle* article, int* copies, int autoRotate, const CMat2d* mat,
               const TileReport& report);

    CWindow m_sheet;
    int m_nTileMode = kModeBottomLeft;
    CTileMode m_mode{kModeBottomLeft}; // the tile mode read
    int m_nSpacingX = 4000;
    int m_nSpacingY = 6000;
    int m_nPitchX = 0;
    int m_nPitchY = 0;
    WORD m_wPlacement = 1;
    LONG m_lRootID = -1;
    CMediaManagerBlk* m_pMediaMan = nullptr;
    CFreeAreas m_free;
    int m_nSheetVinyl = 0;
    int m_nBiteFeed = 0;
};
