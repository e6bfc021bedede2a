// CImportHPGL: reads an HP-GL plot file (or HP-GL/2 inside a PCL job) into a design, as a
// plotter draws it: every stroke, arc, circle, rectangle, wedge and curve becomes a spline
// item of its own vector article, coloured by the pen number (CHpglPlotter does the drawing).
#pragma once

#include "maltrec/import/import_group.h"

#include "pivora/geometry_types.h"
#include "pivora/sb.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CDesignView;
class CFile;
class CDesignPage;
class CHpglPlotter;
class CSplineItem;
struct SImportResult;

class CImportHPGL {
public:
    static constexpr UINT IDS_HPGL_ERROR = 34071;
    static constexpr int kNoCommand = 999;
    static constexpr int kDefaultResolution = 40; // plotter units per millimetre
    // Imported coordinates are clamped to this magnitude (data units), counted as errors.
    static constexpr int64_t kMaxCoordinate = 1000000000;
    // Command codes the reader acts on: rows of the command table.
    enum : int {
        kDF = 1,
        kIN = 2,
        kIP = 5,
        kSC = 6,
        kIW = 7,
        kRO = 8,
        kSP = 9,
        kPA = 10,
        kPR = 11,
        kPU = 12,
        kPD = 13,
        kEA = 19,
        kER = 20,
        kRA = 21,
        kRR = 22,
        kCI = 23,
        kAA = 24,
        kAR = 25,
        kEW = 26,
        kWG = 27,
        kLT = 30,
        kCT = 32,
        kPM = 36,
        kEP = 37,
        kFP = 38,
        kLB = 40,
        kSI = 41,
        kSR = 42,
        kDI = 43,
        kDR = 44,
        kES = 47,
        kLO = 48,
        kBL = 49,
        kUC = 51,
        kSM = 52,
        kDT = 53,
        kCP = 55,
        kPG = 81,
        kPW = 82,
        // The curves and encoded polylines of HP-GL/2.
        kBZ = 85,
        kBR = 86,
        kPE = 87,
        kAT = 88,
        kRT = 89,
        // The page size of HP-GL/2.
        kPS = 90,
        // Settings of HP-GL/2 that change nothing of the outlines (pen colours, line
        // attributes, fonts, raster fills, the begin of a plot).
        kSetting = 91
    };

    CImportHPGL() = delete;

    // Bytes of a plot file read and drawn at a time.
    static constexpr size_t kReadChunk = size_t(1) << 20;
    // A command longer than this is run in parts of about this size (cut after a term), so
    // that a plot of one endless command is read in one pass and in bounded room.
    static constexpr size_t kLongCommand = size_t(1) << 18;

    // Where a text cut into pieces stands between them: the label terminator (DT), and what
    // runs on from the end of one piece into the next.
    struct SplitState {
        enum class Inside : uint8_t {
            kNothing,
            kParameters,
            kText,
            kEncoded,
            kComment,
            kDeviceControl
        };
        char terminator = 3;
        Inside inside = Inside::kNothing;
    };

    // Reads the file (closing it) and imports it; 1 when at least one article was added. The
    // result gets why nothing came in, what was left out and the errors read past.
    static int ImportHPGLDesign(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                                CArticleList* list, SImportResult* result = nullptr);
    // The same, chunk bytes read and drawn at a time (0: the file read whole), so a big plot's
    // text is never held whole; a printer job, or one whose line ends are to be taken out, is
    // read whole. With errors, the count of the errors read past.
    static int ImportHPGLStream(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                                CArticleList* list, size_t chunk, int* errors = nullptr,
                                SImportResult* result = nullptr);
    // The same over text already read; path names the file in the status bar. A PCL job's
    // wrapper is taken off first. With errors, the count of the errors read past. The text is
    // spent: emptied once drawn.
    static int ImportHPGLText(CDesignView* view, CDesignPage* page, std::string& text,
                              const CString& path, UINT kind, CArticleList* list,
                              int* errors = nullptr, SImportResult* result = nullptr);

    // Cuts the text into commands (views into text, which the CRLF rule may rewrite): at the
    // separators, and before every two-letter mnemonic written without one ("PUPA4,4"). A
    // label's text runs to its terminator (without one, or with one past kLongCommand bytes,
    // to the first ";"), encoded data (PE) to ";". A long command gives its parts, one after
    // another.
    static void BuildHpglArray(std::string& text, std::vector<std::string_view>& commands);
    // Runs the commands of text on the plotter, in order; state carries what runs on from one
    // piece of a file to the next. With more text to come (not last) it stops before a
    // command that runs on past the text (within a long one, after its last whole term) and
    // returns where the next piece starts; otherwise the text's size.
    static size_t GetHPGLcommands(CHpglPlotter& plotter, std::string_view text, SplitState& state,
                                  bool last);
    // Whether the first bytes of a file read as HP-GL: every command they hold whole is one
    // of the table's, or numbers running on; at least one command.
    static bool ReadsAsHpgl(std::string_view head);
    // The code of the first table row whose mnemonic occurs in the text; 999 for none.
    static int SearchHpglCmdDict(std::string_view text);
    // The code of a command by its first two characters, exactly as written.
    static int CommandCode(std::string_view command);
    // Data units of a plotter value at a resolution (units per millimetre): 0.49 toward the
    // larger magnitude, truncated; past the limit clamped, and counted in errors when given.
    static int ConvertPoint(double value, double resolution, int* errors = nullptr);
    // Where the term that starts at start ends: at a comma, or a blank when no comma follows.
    static size_t FindTerm(std::string_view text, size_t start);
    // The numbers of a command's parameters (terms cut by FindTerm), appended in order; returns
    // how many terms held no number or one out of range.
    static int BuildPointArray(std::string_view params, std::vector<double>& out);
    // The points of an arc about centre that starts at start and turns sweep degrees
    // (counter-clockwise when positive, at most one turn), a chord every chord degrees: the
    // start is not given, the last point is the arc's end.
    static void BuildArcPointArray(const CDpoint& centre, const CDpoint& start, double sweep,
                                   double chord, std::vector<CDpoint>& out);
    // Appends the points to the item in order and empties the array; returns how many.
    static int AddHPGLPoints(std::vector<CSb>& points, CSplineItem* item);
    // Whether a piece without a mnemonic holds numbers running on from the previous command.
    static bool IsContinuation(std::string_view piece);
};
