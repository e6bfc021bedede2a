// CEPSInterpreter: turns the path drawing of an EPS, PostScript or Illustrator file into vector
// articles of a design page. It is no PostScript implementation: it knows a fixed vocabulary of
// painting and graphics-state operators and treats every other word as noise. A procedure of the
// file's own is run where it is made of words the interpreter knows (its words are put in its
// place as the body is cut into tokens); any other is left out, and said so where it draws.
#pragma once

#include "maltrec/import/eps_child_appender.h"
#include "maltrec/import/eps_colour_table.h"
#include "maltrec/import/eps_fit_ahead.h"
#include "maltrec/import/eps_graphics_state.h"
#include "maltrec/import/eps_operand_stack.h"
#include "maltrec/import/eps_path.h"
#include "maltrec/import/eps_progress.h"
#include "maltrec/import/eps_vocabulary.h"
#include "maltrec/import/import_memory.h"

#include "pivora/article.h"
#include "pivora/mat2d.h"

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CDesignView;
class CDesignPage;
class CImpPaletteUndo;
class CPercentageDlg;
class CSplineItem;

// The curve level the articles' path elements are built at.
inline constexpr int kEpsPktLevel = 4;

class CEPSInterpreter {
public:
    // File types found by sniffing.
    enum { kTypePostScript = 0, kTypeEPS = 1, kTypePDF = 2, kTypeUnknown = 3 };
    // Writers named on the "%%Creator" line.
    enum {
        kCreatorIllustrator = 0,
        kCreatorCorel = 1,
        kCreatorQuickPDF = 2,
        kCreatorSerif = 3,
        kCreatorOther = 4
    };
    // Results of Run.
    enum { kRunOk = 0, kRunFailed = -1, kRunPDF = -2, kRunCancelled = -3 };

    // Actions selected by the keywords.
    enum Action : int8_t {
        kEndPath = 0,
        kMoveTo,
        kLineTo,
        kCurveTo,
        kCurveToV,
        kCurveToY,
        kClosePath,
        kMarkStroked,
        kMarkFilled,
        kStrokeEnd,
        kStrokeCloseEnd,
        kFillEnd,
        kFillCloseEnd,
        kFillStrokeEnd,
        kFillStrokeCloseEnd,
        kBeginGroup,
        kEndGroup,
        kBeginGroup2,
        kEndGroup2,
        kStrokeRGB,
        kStrokeCMYK,
        kStrokeGrey,
        kStrokeCustom,
        kFillRGB,
        kFillCMYK,
        kFillGrey,
        kFillCustom,
        kBothRGB,
        kBothCMYK,
        kBothGrey,
        kCreateCMYK,
        kCreateRGB,
        kScale,
        kTranslate,
        kConcat,
        kSave,
        kRestore,
        kClip,
        kRectangle,
        kSetOutline,
        kSetSolidFill,
        kCurrentPoint,
        // Relative path operators, known in files read without a setup.
        kRMoveTo,
        kRLineTo,
        kRCurveTo,
        // PostScript's painting: marks the path, and ends it unless a saved graphics state keeps
        // it for a later painting ("gsave fill grestore stroke").
        kStroke,
        kFill,
        kArc,
        kArcN,
        kArcT,
        // arct that leaves its tangent points on the stack.
        kArcTo,
        // A rectangle painted apart from the path being built.
        kRectFill,
        kRectStroke,
        kRotate,
        // Matrices travel on the operand stack as their six numbers.
        kMatrix,
        kCurrentMatrix,
        kDefaultMatrix,
        kInitMatrix,
        kSetMatrix,
        // A setting the import has no use for: its operand, if there is one, is taken off.
        kDiscard,
        // The end of a section read for its placement: what its definitions would have taken
        // off the stack goes (a prolog leaves the stack as it found it).
        kClearOperands,
        // The stack and arithmetic operators, known inside the file's own procedures only.
        kNeg,
        kExch,
        kPop,
        kDup,
        kRoll,
        kIndex,
        kCopy,
        kAdd,
        kSub,
        kMul,
        kDiv,
        kActionCount
    };

    // Points (1/72 inch) to data units (micrometres).
    static constexpr double kPointsToData = 352.777;
    // Line segments this short in user space are dropped; line points this close in data units
    // to the previous point too.
    static constexpr double kMinUserSegment = 0.005;
    static constexpr double kMinLineDistance = 5.0;
    static constexpr int kColourSlots = CEpsColourTable::kSlots;
    static constexpr COLORREF kBlack = 0x000000;
    static constexpr COLORREF kRed = 0x0000FF;
    // Components summing above this are darkened by kDarken so they stay visible on white.
    static constexpr int kNearWhiteSum = 735;
    static constexpr int kDarken = 20;

    // Bounds that keep hostile files from exhausting memory or time.
    static constexpr size_t kMaxOperands = 1024;
    // Tokens room is made for before reading (16 MB of kinds, 64 MB of numbers); a larger file
    // grows the rows as it goes.
    static constexpr size_t kReservedTokens = size_t(1) << 24;
    // The file's procedures run let a few bytes stand for many tokens: past this many the run
    // stops. Finding out what its procedures are walks at most this many of their words.
    static constexpr size_t kMaxRunTokens = size_t(1) << 26;
    static constexpr size_t kMaxResolveWords = size_t(1) << 24;
    // Articles room is made for before executing (40 MB of their boxes).
    static constexpr size_t kReservedArticles = size_t(1) << 20;
    // Runs that paint this often fit their paths on helper threads while they go on; smaller
    // ones fit them at the end, when threads are worth their start.
    static constexpr size_t kFitAheadMakers = 4096;
    // Tokens run between polls of the cancel check, the clock and the memory (the progress bar
    // is moved on time besides).
    static constexpr size_t kPollTokens = 256;
    static constexpr size_t kMaxSaves = 1000;
    static constexpr int kMaxGroupDepth = 64;
    static constexpr size_t kMaxCreatedColours = 1024;
    static constexpr ULONGLONG kMaxFileSize = 1ULL << 30;
    static constexpr ULONGLONG kDefaultPointBudget = 20000000;
    static constexpr double kDefaultTimeLimit = 120.0;

    // Messages and resources.
    static constexpr UINT IDS_CREATING_VECTOR_DATA = 34087;
    static constexpr const wchar_t* kCreatingVectorData = L"Creating vector data...";
    static constexpr const wchar_t* kReadingFile = L"Reading file...";
    static constexpr const wchar_t* kDrawsThroughOwn =
        L"The file draws through procedures of its own, which cannot be imported.";

    // The keyword tables, in insertion order.
    struct Keyword {
        const char* text;
        Action action;
    };
    static const std::vector<Keyword>& KeywordTable();
    static const std::vector<Keyword>& PdfKeywordTable();
    // Plain PostScript's own operators, known in every file but those of the PDF writer.
    static const std::vector<Keyword>& PlainKeywordTable();
    // The stack and arithmetic operators, and words that change nothing the import keeps: known
    // inside the file's own procedures only (in the body, where strings and other objects are
    // not read, they would take the wrong operands).
    static const std::vector<Keyword>& ProcedureKeywordTable();
    static int OperandCount(Action a);

    // The page is used through its tree and parameter blocks; flags and list are not used.
    CEPSInterpreter(CDesignView* view, CDesignPage* page, const CString& path, int flags = 0,
                    CArticleList* list = nullptr);
    ~CEPSInterpreter();
    CEPSInterpreter(const CEPSInterpreter&) = delete;
    CEPSInterpreter& operator=(const CEPSInterpreter&) = delete;

    // 1 when the file could be read whole; 0 without page or path, when it cannot be opened,
    // when it is over the size limit or when the system has not the memory to hold it
    // (StopReason says why).
    int ReadFile();
    // Takes the bytes as if read from the file (tests and fuzzing).
    int ReadBytes(std::vector<BYTE> bytes);
    // Sniff, header, setup skip, body, main loop, shift to the origin: kRun*.
    int Run();
    // Run in its two phases: reading and tokenizing (sniff, header, setup skip, body), then
    // executing the tokens and the shift to the origin. Execute only after Prepare gave 0; it
    // uses the tokens up.
    int Prepare();
    int Execute();
    size_t TokenCount() const { return m_Tokens.size(); }

    // Polled once per line while reading, and every kPollTokens tokens and each step of the
    // progress bar while executing; true cancels.
    void SetCancelCheck(std::function<bool()> cancel) { m_cancel = std::move(cancel); }
    // Backstops: past this many points, or this many seconds of the clock, the run stops as if
    // cancelled and StopReason says why. So it does when the system runs short of memory
    // (import_memory.h); then what it made is taken out again and the page is as it was.
    void SetPointBudget(ULONGLONG points) { m_pointBudget = points; }
    void SetTimeLimit(double seconds, std::function<double()> clock);
    // Why the run stopped, or why it imported nothing.
    const CString& StopReason() const { return m_strStopReason; }
    // What the file holds that was not imported, when paths were (empty when nothing was left
    // out): a person should know before cutting part of a design.
    const CString& LeftOut() const { return m_strLeftOut; }
    // The progress dialog of the phase running (reading, then executing), or null; its Cancel
    // stops the run as the cancel check does.
    CPercentageDlg* ProgressDialog() const { return m_Progress.Dialog(); }
    // Batch runs without an operator (fuzzing) may do without the dialogs; shown by default.
    void SetProgressShown(bool shown) { m_Progress.SetShown(shown); }

    int FileType() const { return m_nFileType; }
    int Creator() const { return m_nCreator; }
    const CString& SourcePath() const { return m_strPath; }
    const CMat2d& CTM() const { return m_Gs.ctm; }
    int ColourCount() const { return int(m_ColourTable.Colours().size()); }
    COLORREF Colour(int i) const { return m_ColourTable.Colours()[size_t(i)]; }

    // The tokens of one line as the body tokenizer finds them.
    static std::vector<std::string> TokenizeLine(std::string_view line);
    // The number rule: true for a number (value set); outOfRange for a number no float holds.
    static bool ParseNumber(std::string_view token, float& value, bool& outOfRange);
    // A colour from operands 0..1 with the near-white rule.
    static COLORREF MakeColour(double r, double g, double b);

private:
    // A token is its kind: an Action, or kNumber / kBadNumber. The values of the numbers are kept
    // apart, in their order, so that a token costs one byte and a number four more.
    static constexpr int8_t kNumber = -1;
    static constexpr int8_t kBadNumber = -2;
    // A procedure the file defined itself that cannot be run: one that only moves the drawing
    // (its matrix), one that paints, one that only builds a path (drawn when the file paints
    // it), or an image.
    static constexpr int8_t kForeignPlacement = -3;
    static constexpr int8_t kForeignDrawing = -4;
    static constexpr int8_t kForeignPath = -5;
    static constexpr int8_t kForeignImage = -6;
    // One that does nothing the import keeps, though it may take or leave operands.
    static constexpr int8_t kForeignOther = -7;
    // Codes of the vocabulary beside the token kinds: a procedure of the file's own that does
    // nothing the import keeps, and the first of the procedures run (kMacroBase + index).
    static constexpr int16_t kNoiseCode = -100;
    static constexpr int16_t kMacroBase = 256;
    // What running a word does to the drawing.
    enum : uint8_t { kEffPlaces = 1, kEffPaints = 2, kEffBuilds = 4, kEffImage = 8 };
    static uint8_t ActionEffect(int action);
    // Tokens that paint a path or open a group: an article each, at most.
    static bool IsMaker(int8_t kind) {
        return (kind >= kMarkStroked && kind <= kFillStrokeCloseEnd) || kind == kStroke ||
               kind == kFill || kind == kRectFill || kind == kRectStroke || kind == kRectangle ||
               kind == kBeginGroup || kind == kBeginGroup2;
    }
    static uint8_t OperatorEffect(std::string_view word);

    // Reader and phases.
    bool NextLine(std::string_view& line);
    // weight: the tokens or lines run since the last poll.
    bool Poll(unsigned weight = 1);
    // Moves the bar when the whole percentage changes; true when its Cancel was pressed.
    bool StepProgress();
    // True when the line may define something: it holds a string, a procedure, brackets, a
    // comment or a literal name.
    bool AddLineTokens(std::string_view line);
    // Reads the file's own definitions ("/name {...} def", "/name /operator load def"). A name
    // the file defines is the file's: its procedure is found out when the body first uses it.
    void ScanDefinitions(std::string_view line);
    void FinishDefinition();
    void DefineProcedure(std::string_view name, std::vector<std::string_view> words, bool plain);
    // What a name of the file's own stands for: a procedure to run (its words known), the
    // built-in abbreviation where an Illustrator-style prolog defines it in kind, or what it
    // does that cannot be run; kNone for no procedure. Found once and kept in the vocabulary.
    int16_t Resolve(std::string_view name, int nesting);
    // The procedures found out so far are found out again (a definition may change them).
    void ForgetResolved();
    // A name given a value that is not read no longer stands for the number it held.
    void ForgetNumber(std::string_view name);
    static uint8_t CodeEffect(int16_t code, uint8_t macroEffects);
    // Appends the tokens a vocabulary code stands for.
    void EmitCode(int16_t code);
    void EmitKind(int8_t kind);
    // Inline data after "currentfile" (an image's, or a compressed drawing's) is no drawing:
    // it is found and skipped, so that none of it is read as operators.
    void NoteInlineData(std::string_view line);
    bool DataStartsAfter(std::string_view line);
    void SetKeyword(std::string_view text, int16_t code);
    void BuildKeywordMap();
    // Sniff, header, setup skip and body.
    int ReadPhases();
    int Sniff();
    int ReadHeader(bool& setupEnded);
    int SkipSetup(bool setupEnded);
    int ReadBody();
    int MainLoop();

    // Actions.
    bool RunAction(Action a);
    bool RunGraphicsAction(Action a);
    void OpenSubPath(bool withCurrentPoint);
    bool AddPoint(double x, double y, DWORD mode, double minDistance);
    bool TransformPoint(double x, double y, CLpoint& out);
    void EndPath();
    void MoveTo(double x, double y);
    bool LineTo(double x, double y);
    bool CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // Arcs about (x, y) from angle a1 to a2 in degrees, counter-clockwise or clockwise, as cubic
    // segments of at most a quarter turn each; joined to the current point by a line.
    bool Arc(double x, double y, double r, double a1, double a2, bool clockwise);
    // Sets the two tangent points (the corner itself where there is no arc).
    bool ArcTangent(double x1, double y1, double x2, double y2, double r, double tangents[4]);
    // The PostScript painting: marks, and ends the path unless a gsave after it was begun keeps
    // it.
    void Paint(bool stroked);
    bool PaintRectangle(double x, double y, double w, double h, bool stroked);
    bool RunMatrixAction(Action a);
    // The stack operators; false when the stack is short.
    bool RunStackAction(Action a);
    // The CTM becomes m; the current point stays where it is on the page.
    void SetCTM(const CMat2d& m);
    void ClosePath();
    // A clip path is never cut: the path is dropped, except the sub-paths painted before it.
    void Clip();
    bool Rectangle(double x, double y, double w, double h);
    void MarkPaint(bool stroked);
    void BeginGroup();
    void EndGroup();
    void AppendChild(CArticle* child);
    void ApplyMatrix(const CMat2d& m);
    void Flush();
    // An article of sub-path i of the painted path, or null for a sub-path of one point.
    CArticle* MakeArticle(size_t i);
    // Forgets the path and how it was painted.
    void DropPath();
    // The shift to the origin and one undo transaction for the run (the styles before it, the
    // shift of what the page held, the articles added), in one walk of the tree.
    void ShiftAndWriteUndo(CImpPaletteUndo* stylesBefore, const CWindow& extentsBefore,
                           const std::vector<CArticle*>& before);
    // Takes out every article the run made (a run stopped for memory): the page is as it was,
    // with no undo step.
    void DiscardMade(const std::vector<CArticle*>& before);
    // The extents of everything under the root before the shift.
    CWindow ExtentsBeforeShift(const std::vector<CArticle*>& before);
    void ShiftSubtree(CArticle* top, const CLpoint& shift, bool moves);
    void ShiftArticle(CArticle* a, const CLpoint& shift, bool moves);
    // Fits the made paths not fitted ahead, spread over the processors, and takes their boxes.
    void FitMade();
    // The made paths moved by shift, their elements left to be flattened when first asked for
    // and their own extents measured, spread over the processors.
    void ShiftMadePaths(const CLpoint& shift);
    // A run that throws leaves the paths it made fitted, one after another.
    void FitMadeAfterThrow() noexcept;
    struct MadeBox;
    // Fits a made path and takes its box.
    static void FitPath(MadeBox& m);
    // Lists a made article; with the helpers fitting, what is listed is theirs to fit.
    void AddMade(const MadeBox& m);
    static void RemeasureIfEarly(CSplineItem* item);
    // A box the extents of a path's segments lie in; empty when none can be told cheaply.
    static CWindow BoxOfPath(CSplineItem* item);
    void WriteStyleTable();
    void PushOperand(float v) { m_Operands.Push(v); }
    // Why an operator found too few operands: procedures of the file's own not run before it
    // are the likelier cause.
    const wchar_t* ShortOfOperands() const;

    CDesignView* m_pView;
    CDesignPage* m_pPage;
    CString m_strPath;
    std::vector<BYTE> m_File;
    // Read from the path: dropped once cut into tokens, and read again by another run.
    bool m_bFileFromPath = false;
    size_t m_nPos = 0;
    int m_nFileType = kTypeUnknown;
    int m_nCreator = kCreatorOther;
    std::vector<int8_t> m_Tokens;
    std::vector<float> m_Numbers;
    // Tokens that paint a path or open a group.
    size_t m_nMakers = 0;
    CEpsOperandStack<kMaxOperands> m_Operands;
    static constexpr int16_t kNoKeyword = CEpsVocabulary::kNone;
    CEpsVocabulary m_Vocabulary;
    // The vocabulary before the file defined anything.
    CEpsVocabulary m_Builtin;
    // Read without a setup: the prolog lies in the body.
    bool m_bNoSetup = false;
    // Reading the prolog of a file with a setup, which is not run: its procedures are learnt.
    bool m_bLearnOnly = false;
    struct DefinitionScan {
        int depth = 0;              // procedure braces, across lines
        int stringDepth = 0;        // string parentheses, across lines
        std::string_view candidate; // "/name" at the top level, before its "{"
        std::string_view loaded;    // "/operator" after it ("/name /operator load def")
        std::string_view value;     // a number after it ("/name 72 def")
        std::string_view name;      // the procedure being read
        std::vector<std::string_view> words;
        bool plain = true; // one level of words, no strings nor literal names
    };
    DefinitionScan m_Def;
    struct Procedure {
        std::vector<std::string_view> words; // at every level, in order
        bool plain = true;
        // Defined in the prolog of a file with a setup, where the built-in abbreviations stand.
        bool prolog = false;
    };
    std::unordered_map<std::string_view, Procedure> m_Procs;
    // Names (re)defined inside procedures: their value changes as the file runs.
    std::unordered_set<std::string_view> m_Dynamic;
    std::unordered_set<std::string_view> m_Resolving;
    std::vector<std::string_view> m_Resolved;
    struct Macro {
        std::vector<int8_t> kinds;
        std::vector<float> numbers;
        size_t makers = 0;
        uint8_t effects = 0;
    };
    std::vector<Macro> m_Macros;
    size_t m_nResolveWords = 0;
    // Cutting a section read for how it places the drawing (the page setup, other writers'
    // prologs): what it draws is not kept.
    bool m_bPlacementOnly = false;
    bool m_bForeignDrawing = false;
    // A procedure of the file's own built a path that was not yet painted nor dropped.
    bool m_bForeignPathPending = false;
    // A procedure of the file's own that was not run came before: an operator short of
    // operands is more likely its doing than the file's.
    bool m_bForeignMet = false;
    bool m_bImage = false;
    bool m_bEncodedData = false;
    // Inline data: announced by "currentfile", running from the line after the one that reads
    // it to its end mark.
    enum { kNoData, kDataAhead, kInData } m_nData = kNoData;
    std::string_view m_dataEnd;
    float m_Args[6] = {};
    stEpsGraphicsState m_Gs;
    CEpsPath m_Path;
    // How the path is painted: the colour, stroked or filled, and whether a painting operator
    // (not only a rectangle) painted it, with how many sub-paths it had then.
    struct PaintMarks {
        COLORREF colour = kBlack;
        int colourIndex = 0;
        bool paint = false;
        bool stroked = false;
        bool filled = false;
        bool byOperator = false;
        size_t subPaths = 0;
    };
    PaintMarks m_Paint;
    CArticle* m_pParent = nullptr;
    int m_nGroupDepth = 0;
    int m_nSwallowedGroups = 0;
    CEpsChildAppender m_Appender;
    CEpsColourTable m_ColourTable;
    // The articles the run made, in the order made: paths with their items, each with a box
    // its extents lie in (or its extents, exact) once fitted, and groups (no item, an empty
    // box).
    struct MadeBox {
        CArticle* article;
        CSplineItem* item;
        CWindow box;
        bool exact;
        // Fitted ahead, with the bytes its segments were counted at (at most 4 GB: what is
        // over stays counted, as if still to come).
        bool fitted = false;
        uint32_t fitBytes = 0;
    };
    std::vector<MadeBox> m_MadeBoxes;
    // What the made paths' segments will take once fitted.
    ULONGLONG m_nFitBytes = 0;
    size_t m_nMadePaths = 0;
    bool m_bFault = false;
    bool m_bStopped = false;
    bool m_bWroteStyles = false;
    ULONGLONG m_nPoints = 0;
    ULONGLONG m_pointBudget = kDefaultPointBudget;
    double m_timeLimit = kDefaultTimeLimit;
    double m_startTime = 0.0;
    std::function<double()> m_clock;
    std::function<bool()> m_cancel;
    unsigned m_nPollCount = 0;
    CImportMemoryWatch m_MemoryWatch;
    bool m_bOutOfMemory = false;
    CEpsProgress m_Progress;
    bool m_bExecuting = false;
    size_t m_nToken = 0;
    CString m_strStopReason;
    CString m_strLeftOut;
    // Last: its helpers end before anything they touch goes.
    CEpsFitAhead m_FitAhead;
};
