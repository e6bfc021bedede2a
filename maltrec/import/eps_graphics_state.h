// stEpsGraphicsState: what the file's graphics operators set and the drawing operators read:
// the matrix and the copies saved of it, the colours for stroking and filling, the colours the
// file made for later use, and the current point.
#pragma once

#include "pivora/mat2d.h"

#include "platform/core/types.h"

#include <deque>
#include <vector>

struct stEpsGraphicsState {
    CMat2d ctm;
    std::vector<CMat2d> saves; // top at the back
    COLORREF strokeColour = 0;
    COLORREF fillColour = 0;
    std::deque<COLORREF> createdColours;
    double curX = 0.0;
    double curY = 0.0;
    // There is a current point (a path is begun): an arc joins it with a line.
    bool hasCurrent = false;
    // The saves made when the path was begun: a painting inside a later save leaves the path
    // to the state it restores.
    size_t pathSaves = 0;
    // The last segment drawn was a curve: the next one starts on its end point.
    bool prevCurve = false;
};
