// CHpglFrame: where the user units of an HP-GL file land on the plotter's sheet. IP sets P1
// and P2, SC maps its minimum onto P1 and its maximum onto P2 (a P1 above or right of P2 flips
// that axis), RO turns the coordinate system, IW sets the window a plotter draws nothing
// outside of. Results are plotter units of the unturned sheet, y up.
#pragma once

#include "pivora/geometry_types.h"

#include <vector>

class CHpglFrame {
public:
    // P1-P2 before any IP: the A4 and A landscape default of the classic desktop pen plotters.
    static constexpr double kDefaultP1P2X = 10000;
    static constexpr double kDefaultP1P2Y = 7200;

    CHpglFrame() { Reset(); }

    // IN: P1-P2 at their default, no scaling, no turn, no window.
    void Reset();
    // IP with its numbers (plotter units): none resets, two move P1 (and P2 with it), four set
    // both. False (nothing changes) for an empty range.
    bool SetP1P2(const std::vector<double>& v);
    // SC with its numbers: none turns scaling off; xmin,xmax,ymin,ymax[,type[,left,bottom]]
    // with type 0 anisotropic, 1 isotropic; xmin,xfactor,ymin,yfactor,2 by factor. False
    // (scaling unchanged) for an empty range.
    bool SetScale(const std::vector<double>& v);
    // RO with its angle: 0, 90, 180 or 270 (other values count as the nearest of them). P1-P2
    // go back to their default in the turned system.
    void SetRotation(double degrees);
    // IW with its numbers in user units: none removes the window. False for fewer than four.
    bool SetWindow(const std::vector<double>& v);

    // A point in user units on the sheet.
    CDpoint ToSheet(const CDpoint& user) const {
        return CDpoint(m_m[0] * user.x + m_m[2] * user.y + m_m[4],
                       m_m[1] * user.x + m_m[3] * user.y + m_m[5]);
    }
    // A step in user units on the sheet.
    CDpoint StepToSheet(const CDpoint& d) const {
        return CDpoint(m_m[0] * d.x + m_m[2] * d.y, m_m[1] * d.x + m_m[3] * d.y);
    }
    // A point of the sheet in user units.
    CDpoint ToUser(const CDpoint& sheet) const;

    bool HasWindow() const { return m_bWindow; }
    // The window on the sheet: low and high corner.
    const CDpoint& WindowLow() const { return m_windowLow; }
    const CDpoint& WindowHigh() const { return m_windowHigh; }

private:
    void DefaultP1P2();
    // The user-to-sheet matrix from the settings; false (matrix kept) when it would be
    // singular.
    bool Update();

    int m_nTurn = 0; // quarter turns counter-clockwise
    CDpoint m_p1, m_p2;
    bool m_bP1P2Set = false;
    // Scaling as SC gave it: off, by range (anisotropic or isotropic) or by factor.
    enum class Scaling { Off, Range, Isotropic, Factor } m_scaling = Scaling::Off;
    double m_sc[4] = {};
    double m_left = 50, m_bottom = 50;
    // User to sheet: x' = m0 x + m2 y + m4, y' = m1 x + m3 y + m5.
    double m_m[6] = {1, 0, 0, 1, 0, 0};
    bool m_bWindow = false;
    CDpoint m_windowLow, m_windowHigh;
};
