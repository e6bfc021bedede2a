// The DM/PL command language: its words, and the driver of the cutters that speak it.
#pragma once

#include "felgrin/base_cutter.h"

#include <string>

// The words the dialects write, and what the cutter does with each. Commands follow one another
// with "," between them, which is also the separator inside a point.
//
//   ;:       enters the DM/PL command mode: an output, a feed outside one and an extents
//            request start with it.
//   HOA      H sends the tool home, O takes that place as the origin, A makes the coordinates
//            that follow absolute.
//   ECN      EC chooses the coordinate step and N 0.025 mm: 40 steps a millimetre, one step
//            25 data units (the cutter's resolution).
//   U        lifts the tool: the points that follow move without cutting.
//   D        lowers the tool: the points that follow cut.
//   x,y      a point in steps, x then y, after U or D or another point.
//   @        deselects the cutter: it leaves the command mode and is the operator's again.
//   e        feeds the medium past the work.
//   ;:c      after a feed: cuts the medium off there.
//   P6, P0   chooses the tool: 6 perforates, 0 is the knife.
//   EW n     preloads the medium: unrolls n rows of 25 data units before the job.
//   ;:ER     asks for the extents; the cutter answers "(a,b,x,y,x1,y1,x2,y2," in steps: two
//            values nobody uses, where the tool is, and the medium's extents.
//   ESC ;@:  begins a block of text commands, each ended by "."; END. ends the block:
//            RECUT=n. cuts the last job n times again; SET MARKER_X_DIS=n. and the other
//            SET MARKER_ words give the registration marks' distances and sizes in 0.025 mm
//            and their count along x; SET VELM_SHEET_MODE=ON. says the medium is sheets, not a
//            roll; LOAD_MARKERS. takes the marks so set, and the cutter answers.
//
// The words that others recognise in what the dialects wrote (the spool reader) are named on
// their own; the whole commands follow.
inline constexpr char DMPL_MODE[] = ";:";
inline constexpr char DMPL_HOME[] = "HOA";
inline constexpr char DMPL_STEPS_METRIC[] = "ECN";
inline constexpr char DMPL_EXTENTS[] = "ER";
inline constexpr char DMPL_SET[] = "SET";
inline constexpr char DMPL_SEPARATOR[] = ",";

inline constexpr char DMPL_INIT[] = ";:HOA,ECN,U,";
inline constexpr char DMPL_PEN_UP[] = "U";
inline constexpr char DMPL_PEN_DOWN[] = "D";
inline constexpr char DMPL_DESELECT[] = "@";
inline constexpr char DMPL_FEED[] = "e";
inline constexpr char DMPL_FEED_THEN_CUT[] = ";:c";
inline constexpr char DMPL_LINE_STYLE_PERFORATED[] = "P6";
inline constexpr char DMPL_LINE_STYLE_NORMAL[] = "P0";
inline constexpr char DMPL_READ_EXTENTS[] = ";:ER";
// Recut: ESC, then this with the count.
inline constexpr char DMPL_RECUT_FORMAT[] = "\x1b;@:RECUT=%d.END.";
// Preload: the count of rows of 25 data units.
inline constexpr char DMPL_PRELOAD_FORMAT[] = "EW %d";
// The registration-mark block of a VELM cutter, each line one command: the start sequence
// (ESC, then ";@:"), the mark values in 0.025 mm, the sheet mode when asked, the load and the
// end. After the cutter's reply the initialisation command closes the block.
inline constexpr char DMPL_BLOCK_START[] = "\x1b;@:";
inline constexpr char DMPL_MARKER_X_DIS_FORMAT[] = "SET MARKER_X_DIS=%d.";
inline constexpr char DMPL_MARKER_Y_DIS_FORMAT[] = "SET MARKER_Y_DIS=%d.";
inline constexpr char DMPL_MARKER_X_SIZE_FORMAT[] = "SET MARKER_X_SIZE=%d.";
inline constexpr char DMPL_MARKER_Y_SIZE_FORMAT[] = "SET MARKER_Y_SIZE=%d.";
inline constexpr char DMPL_MARKER_X_N_FORMAT[] = "SET MARKER_X_N=%d.";
inline constexpr char DMPL_VELM_SHEET_MODE_ON[] = "SET VELM_SHEET_MODE=ON.";
inline constexpr char DMPL_LOAD_MARKERS[] = "LOAD_MARKERS.";
inline constexpr char DMPL_BLOCK_END[] = "END.";

// A command text of the formats above with its one number filled in.
std::string FnFormatDmplCommand(const char* format, int value);

// The line style that perforates.
constexpr int DMPL_LINE_STYLE_PERFORATE = 1;

// The tries of an extents request before the reply counts as unreadable, and the wait between.
constexpr int DMPL_EXTENTS_TRIES = 5;
constexpr DWORD DMPL_EXTENTS_RETRY_WAIT_MS = 2000;

class CDMPLCutter : public CBaseCutter {
    DECLARE_DYNCREATE(CDMPLCutter)

public:
    CDMPLCutter();
    ~CDMPLCutter() override;

    int StartOutput(int showCancel, int init) override;
    int EndOutput() override;
    int Recut(int count) override;
    int Deselect() override;
    int Feed(CLpoint* point) override;
    int Preload(const CWindow& window) override;
    int PenUp() override;
    int PenDown() override;
    int InquireExtents(CWindow* window) override;
    int SetExtents(CWindow* window) override;
    int SendString(std::string& text) override;
    int fnSetLineStyle(int style) override;
    int DeviceOpen(int showErrors) override;

    virtual int ReadExtents(CWindow* window);
    virtual int ReadExtentsData(const char* reply, int& a, int& b, POINT& position,
                                CWindow* extents);

    int fnGetReadBufferSize() const { return m_nReadBufferSize; }

protected:
    int OpenIfNeeded(bool& openedHere);
    int WriteInitIfPending();
    // A reply of the cutter: bytes read, 0 for none, negative for a failed read.
    int ReadReply(std::string& reply);

    int m_nReadBufferSize = 128;
    int m_bInitBeforePen = 1;
    // The cutter keeps the perforating tool until told otherwise.
    int m_bPerforating = 0;
};

// The largest extents reply read at once; the parameter that sets it is bounded by this.
constexpr int DMPL_MAX_READ_BUFFER = 1024;
