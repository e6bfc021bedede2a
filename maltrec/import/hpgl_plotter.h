// CHpglPlotter: runs HP-GL commands as a plotter draws them. The pen moves in user units
// through the frame (IP, SC, RO) onto the sheet; what it draws inside the window (IW) becomes
// strokes, each a spline item of its own vector article in the pen's colour. A stroke ends
// where the pen lifts, changes or leaves the window; closed shapes (circles, rectangles,
// wedges) are strokes of their own. Only the first page that draws is imported; the rest,
// and what cannot be drawn (labels, symbols, shapes without their numbers), is counted for
// the import's message, and so are the commands that held errors.
#pragma once

#include "maltrec/import/hpgl_frame.h"
#include "maltrec/import/hpgl_label.h"
#include "maltrec/import/hpgl_shapes.h"

#include "pivora/geometry_types.h"
#include "pivora/sb.h"
#include "platform/core/cstring.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CArticle;
class CImportGroup;
class CSplineItem;

class CHpglPlotter {
public:
    // Points kept at most: arcs and circles make hundreds of points of a few bytes, and a
    // file of nothing else must not fill the memory.
    static constexpr long long kMaxStoredPoints = 20000000;
    // Pen moves at most, kept or not (tiny circles repeat their points).
    static constexpr long long kMaxMoves = 200000000;
    // What the drawing takes, as measured on big plots: a stored point with its share of its
    // stroke's growth, and a stroke's own article, item, undo record and heap overhead.
    static constexpr unsigned long long kBytesPerStoredPoint = 16;
    static constexpr unsigned long long kBytesPerStroke = 1024;
    // The system is asked whether the next step still fits each time the estimate passes one.
    static constexpr unsigned long long kMemoryStep = 8ull << 20;

    // resolution: plotter units per millimetre.
    CHpglPlotter(CImportGroup& group, double resolution);
    ~CHpglPlotter();
    CHpglPlotter(const CHpglPlotter&) = delete;
    CHpglPlotter& operator=(const CHpglPlotter&) = delete;

    // Runs one command with its code (CImportHPGL's codes); numbers without a mnemonic run on
    // from the previous command. A long command comes in parts: the first with its mnemonic,
    // the rest continued (parameters only, the code not looked at); more says that another
    // part follows.
    void Run(std::string_view command, int code, bool continued = false, bool more = false);
    // Ends the last stroke and page.
    void Finish();

    int Errors() const { return m_nErrors; }
    // The commands that held errors, by mnemonic with how many of each: "2 PD, 1 SC".
    CString FaultedCommands() const;
    // The system had not the memory for the drawing: it stopped storing points.
    bool OutOfMemory() const { return m_bOutOfMemory; }
    // Takes every article it made out of the design again.
    void DiscardMade();
    // What was met and not drawn, one line each; empty when all was drawn.
    CString Notes() const;

private:
    int Execute(std::string_view command, int code, bool more);
    // The rest of a long command: its parameters going on.
    void Continue(std::string_view params, bool more);
    // Whether a shape is passed over: on a page after the first (which it marks as drawing),
    // or past the limits.
    bool SkipsShape(int code);
    // Numbers of a command after its mnemonic; a term that holds no number counts an error.
    void Numbers(std::string_view params, std::vector<double>& out);
    // Numbers with a value carried from the part before, and the values left unused (fewer
    // than a group) kept for the next part while more follow.
    void NumbersCarried(std::string_view params, size_t group, bool more);
    void Coordinates(std::string_view params, bool more);
    void Arc(const std::vector<double>& v, bool relative);
    void ArcThrough(const std::vector<double>& v, bool relative);
    void Circle(const std::vector<double>& v);
    void Rectangle(const std::vector<double>& v, bool relative, const char* mnemonic);
    void Wedge(const std::vector<double>& v, const char* mnemonic);
    void Bezier(const std::vector<double>& v, bool relative, bool more);
    void Encoded(std::string_view data, bool more);
    void Label(std::string_view text, bool first);
    void Polygon(const std::vector<double>& v);
    void Page();
    void NotDrawn(const char* mnemonic);

    // The pen on the sheet.
    void MoveTo(const CDpoint& to);
    // Counts a line the limits cut, and which limits they were.
    void Clipped();
    void LineTo(const CDpoint& to);
    // User points of an arc or line run: drawn or moved along as the pen is.
    void Follow(const std::vector<CDpoint>& user);
    // A closed outline in user units, drawn whatever the pen's state; the pen stays.
    void Shape(const std::vector<CDpoint>& user);
    void StartStroke(const CDpoint& at);
    void Append(const CDpoint& sheet, unsigned flags);
    void EndStroke();
    CLpoint ToData(const CDpoint& sheet);
    double Chord(double given, double radius) const;

    CImportGroup& m_group;
    double m_dResolution;
    CHpglFrame m_frame;
    int m_nErrors = 0;
    int m_nPrevious;
    CDpoint m_at;
    bool m_bPenDown = false;
    bool m_bAbsolute = true;
    bool m_bPolygon = false;
    // The first point of the subpolygon being drawn; after PM1 the next point is taken as it
    // (moved to with the pen up). Whether the subpolygon drew, so that closing it draws.
    CDpoint m_polygonStart;
    bool m_bPolygonStartNext = false;
    bool m_bPolygonDrew = false;
    bool m_bChordByDeviation = false;
    bool m_bSymbols = false;
    int m_nPen = 0;
    CHpglLabel m_label;
    // A long command cut into parts: its code and mnemonic while parts follow.
    int m_nContinuing = 0;
    char m_continuing[3] = {};
    char m_previous[3] = {};
    // Values of a part that wait for the rest of their group in the next part.
    std::vector<double> m_carry;
    // Encoded data cut into parts keeps its mode and its number cut short.
    hpgl::CPolylineDecoder m_decoder;
    // Commands that held errors, by mnemonic.
    std::map<std::string, int> m_Faults;
    // The stroke being drawn: its start and last point (data units); the article is made
    // when a second point comes, so a dot makes none.
    CSplineItem* m_pItem = nullptr;
    bool m_bStroke = false;
    CLpoint m_start, m_last;
    // Points on their way into the item.
    std::vector<CSb> m_pending;
    // The last closed shape, so a fill and an edge of the same rectangle or wedge cut once.
    std::vector<CLpoint> m_lastShape, m_shape;
    long long m_nAppended = 0, m_nAppendedAtShape = -1;
    // Pages: drawing after the first page that drew is counted, not kept.
    bool m_bPageDrew = false;
    bool m_bPastFirstPage = false;
    int m_nPagesLeftOut = 0;
    long long m_nClipped = 0;
    bool m_bClippedByWindow = false, m_bClippedByPage = false;
    long long m_nStored = 0;
    long long m_nMoves = 0;
    bool m_bTooMany = false;
    bool m_bOutOfMemory = false;
    unsigned long long m_nEstimatedBytes = 0, m_nNextMemoryCheck = 0;
    // The first article made; the rest follow it as its right siblings.
    CArticle* m_pFirstMade = nullptr;
    int m_nLabels = 0;
    bool m_bLabelCounted = false;
    long long m_nSymbols = 0;
    std::map<std::string, int> m_NotDrawn;
    std::vector<double> m_values;
    std::vector<CDpoint> m_points;
};
