// The sheet's "Output" page: copies, rotation, weeding, tiling, feeds and the cutter switches.
#pragma once

#include "maltrec/output_settings.h"

#include "pivora/geometry_types.h"
#include "platform/framework/combo_box.h"
#include "platform/framework/property_page.h"

class CDesignPage;
class CMediaManagerBlk;

// Edits the caller's StOutputSettings through m_pSettings. Check boxes, copies, the feed choice
// and the tile row go through DoDataExchange. The four lengths stay as text in their edits and are
// parsed into the record on each edit, each spin step and OK.
class CCutOutPP : public CPropertyPage {
    DECLARE_DYNAMIC(CCutOutPP)
public:
    static constexpr UINT IDD = 102;
    static constexpr int IDC_WEED_SIZE = 2009;
    static constexpr int IDC_WEED_SPIN = 2010;
    static constexpr int IDC_COPIES = 2012;
    static constexpr int IDC_COPIES_SPIN = 2013;
    static constexpr int IDC_AUTO_ROTATE = 2014;
    static constexpr int IDC_VELM_SHEET_MODE = 2015;
    static constexpr int IDC_WEED_BOX = 2016;
    static constexpr int IDC_OPTIMIZE_CURVES = 2020;
    static constexpr int IDC_TILING = 2025;
    static constexpr int IDC_OVERLAP = 2031;
    static constexpr int IDC_TILE_WIDTH = 2033;
    static constexpr int IDC_TILE_HEIGHT = 2034;
    static constexpr int IDC_OVERLAP_SPIN = 2090;
    static constexpr int IDC_WIDTH_SPIN = 2091;
    static constexpr int IDC_HEIGHT_SPIN = 2092;
    static constexpr int IDC_WEED_UNIT = 2153;
    static constexpr int IDC_OVERLAP_UNIT = 2154;
    static constexpr int IDC_WIDTH_UNIT = 2155;
    static constexpr int IDC_HEIGHT_UNIT = 2156;
    // The tile fields give the advance; the note says what a tile cuts.
    static constexpr int IDC_TILE_CUT_NOTE = 2157;
    static constexpr int IDC_TILE_LIST = 2171;
    static constexpr int IDC_NO_FEED = 2190;
    static constexpr int IDC_FEED_AFTER_JOB = 2191;
    static constexpr int IDC_FEED_AFTER_COPY = 2192;
    static constexpr int IDC_CUT_OFF_AFTER_FEED = 2193;
    static constexpr int IDC_BREVNAR = 2194;
    static constexpr int IDC_PRELOAD = 2195;
    // Upper bound of the copies field, used both by the validation in DoDataExchange and by the
    // copies spin's range.
    static constexpr int kMaxCopies = 10000;
    // Cap on the tile width and height taken from the cutter, and the top of the four length
    // spins' range.
    static constexpr int32_t kMaxTileSize = 8000000;

    // Overwrites the record's tile width and height with the cutter's extents, or with zero when
    // the sheet has no media manager.
    CCutOutPP(CDesignPage* sheetPage, CDesignPage* designPage, StOutputSettings* settings);
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

    // Refills the tile list from the design's extents and the tile fields.
    void FillTileList();

private:
    void ApplyEnables();
    void ShowLengths();
    void ReadLengths();
    int32_t* LengthField(int editId);
    void StepLength(int spinId, int delta);

    StOutputSettings* m_pSettings;
    CComboBox m_cbTiles;
    // Read once at construction; chooses inch or millimetre text for all four lengths and their
    // unit labels.
    int m_bInchDisplay;
    CMediaManagerBlk* m_pMedMan;
    CDesignPage* m_pDesignPage;
    // The design's extents, taken once in the constructor; the tile count is worked out from
    // these.
    CWindow m_wDesignExtents;
    CString m_strWeedSize, m_strOverlap, m_strTileHeight, m_strTileWidth;
    // True while the page writes into the length edits itself, so the EN_CHANGE those writes raise
    // is not parsed back.
    bool m_bShowing = false;
};
