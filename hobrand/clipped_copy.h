// What a clipped placement (a tile) cut, as the sheet document shows it: the copy's paths drawn
// as the cutter is given them, kept only inside the clip.
#pragma once

#include "pivora/geometry_types.h"

class CArticle;

// A new article (the caller's) holding one corner-point path for every run of the copy's cuts
// inside clip; null when nothing of the copy lies inside.
CArticle* FnClippedCopy(CArticle* copy, const CWindow& clip);
