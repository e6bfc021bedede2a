// CImportHPGL: reads an HP-GL plot file (or HP-GL/2 inside a PCL job) into a design, as a
// plotter draws it: every stroke, arc, circle, rectangle, wedge and curve becomes a spline
// item of its own vector article, coloured by the pen number (CHpglPlotter does the drawing).
#pragma once

#include "maltrec/import/import_group.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CDesignView;
class CFile;
class CDesignPage;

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
        kDI = 43,
        kLO = 48,
        kBL = 49,
        kUC = 51,
        kSM = 52,
        kDT = 53,
        kPG = 81,
        kPW = 82,
        // The curves and encoded polylines of HP-GL/2.
        kBZ = 85,
        kBR = 86,
        kPE = 87,
        kAT = 88,
        kRT = 89
    };

    CImportHPGL() = delete;

    // Bytes of a plot file read and drawn at a time.
    static constexpr size_t kReadChunk = size_t(1) << 20;

    // Reads the file (closing it) and imports it; 1 when at least one article was added.
    static int ImportHPGLDesign(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                                CArticleList* list);
    // The same, chunk bytes read and drawn at a time (0: the file read whole), so a big plot's
    // text is never held whole; a printer job, or one whose line ends are to be taken out, is
    // read whole. With errors, the count of the errors read past.
    static int ImportHPGLStream(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                                CArticleList* list, size_t chunk, int* errors = nullptr);
    // The same over text already read; path names the file in the status bar. A PCL job's
    // wrapper is taken off first. With errors, the count of the errors read past. The text is
    // spent: emptied once drawn.
    static int ImportHPGLText(CDesignView* view, CDesignPage* page, std::string& text,
                              const CString& path, UINT kind, CArticleList* list,
                              int* errors = nullptr);

    // Cuts the text into commands (views into text, which the CRLF rule may rewrite): at the
    // separators, and before every two-letter mnemonic written without one ("PUPA4,4"). A
    // label's text runs to its terminator, encoded data (PE) to ";".
    static void BuildHpglArray(std::string& text, std::vector<std::string_view>& commands);
    // The code of the first table row whose mnemonic occurs in the text; 999 for none.
    static int SearchHpglCmdDict(std::string_view text);
    // The code of a command by its first two characters, exactly as written.
    static int CommandCode(std::string_view command);
    // Data units of a plotter value at a resolution (units per millimetre): 0.49 toward the
    // larger magnitude, truncated; past the limit clamped, and counted in errors when given.
    static int ConvertPoint(double value, double resolution, int* errors = nullptr);
    // Where the term that starts at start ends: at a comma, or a blank when no comma follows.
    static size_t FindTerm(std::string_view text, size_t start);
    // Whether a piece without a mnemonic holds numbers running on from the previous command.
    static bool IsContinuation(std::string_view piece);
};
