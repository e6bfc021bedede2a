// The maker's QX3 cutters: DM/PL with their own limits, origin and USB library (its write pipe
// is PIPE03). They take the words of dmpl_cutter.h but two: no tool word (P6, P0), as they have
// no line styles, and no extents request (;:ER), as their extents are the stored ones.
#pragma once

#include "felgrin/dmpl_cutter.h"

class CVanterQX3Cutter : public CDMPLCutter {
    DECLARE_DYNCREATE(CVanterQX3Cutter)

public:
    CVanterQX3Cutter();

    int InquireExtents(CWindow* window) override;
    int fnSetLineStyle(int style) override;
};
