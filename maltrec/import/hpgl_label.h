// CHpglLabel: where a plotter's pen goes as it writes a label (LB) or moves by character cells
// (CP). The text is not imported, but the strokes that follow start where the label ended. The
// cell is 1.5 character widths along the label's direction, a line 2 character heights across
// it; sizes come from SI (centimetres), SR (per cent of P1-P2) or the default, 0.75 and 1.5 per
// cent of P1-P2; the direction from DI (absolute) or DR (per cent of P1-P2).
#pragma once

#include "pivora/geometry_types.h"

#include <string_view>
#include <vector>

class CHpglFrame;

class CHpglLabel {
public:
    static constexpr double kDefaultWidthPercent = 0.75;
    static constexpr double kDefaultHeightPercent = 1.5;
    static constexpr double kCellPerWidth = 1.5;
    static constexpr double kLinePerHeight = 2.0;
    static constexpr double kUnitsPerCm = 400.0; // plotter units

    // IN: default size and direction, no extra space.
    void Reset();
    // SI (absolute) or SR (relative) with its numbers; none goes back to the default.
    void SetSize(const std::vector<double>& v, bool relative);
    // DI (absolute) or DR (relative) with run and rise; none goes back to the default.
    void SetDirection(const std::vector<double>& v, bool relative);
    // ES with its extra spaces and lines.
    void SetExtraSpace(const std::vector<double>& v);

    // A label starts at the pen (sheet units): the carriage returns to it.
    void Start(const CDpoint& pen) { m_return = pen; }
    // The pen after the label's text (or a part of it) from pen: letters advance a cell,
    // backspace goes back one, carriage return and line feed as a printer's.
    CDpoint Write(std::string_view text, CDpoint pen, const CHpglFrame& frame);
    // CP: the pen moved by cells and lines (positive: right and up); with neither, a carriage
    // return and a line feed.
    CDpoint Move(const std::vector<double>& v, CDpoint pen, const CHpglFrame& frame);

private:
    // A cell along the label and a line up across it, on the sheet.
    void Steps(const CHpglFrame& frame, CDpoint& cell, CDpoint& line) const;

    enum class Mode { kDefault, kAbsolute, kRelative };
    Mode m_size = Mode::kDefault, m_direction = Mode::kDefault;
    double m_sizeValues[2] = {};
    double m_directionValues[2] = {};
    double m_extraSpaces = 0, m_extraLines = 0;
    CDpoint m_return;
};
