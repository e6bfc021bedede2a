// The shapes of HP-GL as a plotter draws them, in user units: arcs and circles as chords,
// Bezier curves, rectangles and wedges as closed outlines, and the polyline encoding (PE).
#pragma once

#include "pivora/geometry_types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace hpgl {

constexpr double kDefaultChord = 5;  // degrees
constexpr double kMinChord = 0.5;    // degrees
constexpr double kMaxChord = 180;    // degrees
constexpr double kMaxSweep = 360;    // degrees: one turn at most
constexpr int kMaxEncodedDigits = 6; // of one PE number: more would pass 2^31
constexpr int kMaxFractionBits = 26; // of PE coordinates

// The chord angle in degrees of a chord tolerance as given (by its size; 0 the default).
// byDeviation: the tolerance is the largest distance of a chord from the arc (CT1), in user
// units, at the given radius.
double ChordDegrees(double tolerance, bool byDeviation, double radius);

// The centre and sweep of the arc from a through b to c; false when the three lie on a line.
bool ArcThrough(const CDpoint& a, const CDpoint& b, const CDpoint& c, CDpoint& centre,
                double& sweep);

// A closed circle about centre: its first point, at angle 0 (180 for a negative radius),
// repeated at the end.
void CirclePoints(const CDpoint& centre, double radius, double chord, std::vector<CDpoint>& out);

// A wedge: from centre out to the arc at start degrees, along sweep degrees and back; closed.
// A full turn is a circle without the spoke.
void WedgePoints(const CDpoint& centre, double radius, double start, double sweep, double chord,
                 std::vector<CDpoint>& out);

// The rectangle with corners a and c as a closed outline.
void RectanglePoints(const CDpoint& a, const CDpoint& c, std::vector<CDpoint>& out);

// Points along a cubic Bezier curve from p0 to p3: count of them, the last p3, p0 left out.
void BezierPoints(const CDpoint& p0, const CDpoint& p1, const CDpoint& p2, const CDpoint& p3,
                  int count, std::vector<CDpoint>& out);

// One step of a polyline-encoded command.
struct EncodedStep {
    enum Kind { kPen, kMove, kDraw } kind;
    bool absolute = false; // a point given absolutely
    CDpoint point;         // kMove, kDraw: user units (relative unless absolute)
    int pen = 0;           // kPen
};

// Decodes the parameters of PE (after the two letters, up to its terminator), which may come
// in parts: the mode, the flags and a number cut short carry from one part to the next. Faults
// (numbers cut short, flags without a value, stray bytes) are counted; the steps read before
// and after them are kept.
class CPolylineDecoder {
public:
    // A new command.
    void Reset() { *this = CPolylineDecoder(); }
    // Appends the steps of a part of the data; returns the faults met.
    int Feed(std::string_view data, std::vector<EncodedStep>& out);
    // The command's end: a number still waiting is a fault.
    int Finish();

private:
    enum class Want { kNothing, kPen, kFraction, kX, kY };
    void Complete(int64_t value, std::vector<EncodedStep>& out);
    void ClearNumber() { m_value = 0, m_place = 1, m_digits = 0; }

    bool m_sevenBit = false, m_penUp = false, m_absolute = false;
    int m_fraction = 0;
    Want m_want = Want::kNothing;
    int64_t m_x = 0;
    uint64_t m_value = 0, m_place = 1;
    int m_digits = 0;
    int m_faults = 0;
};

} // namespace hpgl
