// CHpglFrame: where the user units of an HP-GL file land on the plotter's sheet. IP sets P1
// and P2, SC maps its minimum onto P1 and its maximum onto P2 (a P1 above or right of P2 flips
// that axis), RO turns the coordinate system, IW sets the window a plotter draws nothing
// outside of, PS sets the page (which limits the window too). Results are plotter units of the
// unturned sheet, y up.
#pragma once

#include "pivora/geometry_types.h"

#include <vector>

class CHpglFrame {
public:
    // P1-P2 before any IP: the A4 and A landscape default of the classic desktop pen plotters.
    static constexpr double kDefaultP1P2X = 10000;
    static constexpr double kDefaultP1P2Y = 7200;

    CHpglFrame() { Reset(); }

    // IN: P1-P2 at their default, no scaling, no turn, no window; the page stays.
    void Reset();
    // PS with its numbers (plotter units): the page's length along x and width along y; with
    // the length alone the width stays unknown. P1-P2 go to the page's corners and IW to the
    // whole page. False (nothing changes) for none or a size that is not positive.
    bool SetPage(const std::vector<double>& v);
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
    // IW with its numbers in user units: none sets the window to the page (no window when
    // there is none). False for fewer than four.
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

    // A step of plotter units in the turned system on the sheet (label moves: no scaling).
    CDpoint TurnToSheet(const CDpoint& d) const;
    // P2 - P1 in plotter units of the turned system.
    CDpoint P1P2Size() const { return m_p2 - m_p1; }

    // Whether the plotter draws inside limits: the input window, the page or both.
    bool HasWindow() const { return m_bWindow || m_bPage; }
    bool HasInputWindow() const { return m_bWindow; }
    bool HasPage() const { return m_bPage; }
    // The limits on the sheet (the window within the page): low and high corner.
    const CDpoint& WindowLow() const { return m_clipLow; }
    const CDpoint& WindowHigh() const { return m_clipHigh; }

private:
    void DefaultP1P2();
    // The limits from the window and the page.
    void UpdateClip();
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
    // The page by PS: its length and, when given, its width (0 unknown).
    bool m_bPage = false;
    double m_pageLength = 0, m_pageWidth = 0;
    CDpoint m_clipLow, m_clipHigh;
};
