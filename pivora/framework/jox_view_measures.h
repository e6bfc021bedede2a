// Measures the view's files share: a window's sides and a double brought into int range.
#pragma once

#include "pivora/geometry_types.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace jox_view {

inline constexpr SIZE kDefaultExtent{640, 480};

inline LONG Width(const CWindow& w) {
    return LONG(std::clamp<int64_t>(int64_t(w.x2) - w.x1, INT_MIN, INT_MAX));
}
inline LONG Height(const CWindow& w) {
    return LONG(std::clamp<int64_t>(int64_t(w.y2) - w.y1, INT_MIN, INT_MAX));
}

// NaN comes out as 0.
inline int ClampInt(double v) {
    if (!(v == v))
        return 0;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

} // namespace jox_view
