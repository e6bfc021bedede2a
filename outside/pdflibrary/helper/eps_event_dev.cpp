#include "eps_event_dev.h"

#include <GfxState.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// How far a background may fall short of the page's edges, in points.
constexpr double kPageEdgeTolerance = 1.0;
// How far a side may lean off its axis, in points (a turned page's matrix is not exact).
constexpr double kAxisTolerance = 0.01;

bool IsWhite(GfxState* state) {
    GfxColorSpace* space = state->getFillColorSpace();
    if (!space)
        return false;
    GfxRGB rgb;
    space->getRGB(state->getFillColor(), &rgb);
    return rgb.r == gfxColorComp1 && rgb.g == gfxColorComp1 && rgb.b == gfxColorComp1;
}

// A filled white rectangle that covers the whole page is the page's background (drawing
// programs paint one first): no path to cut.
bool IsPageBackground(GfxState* state) {
    const GfxPath* path = state->getPath();
    if (!path || path->getNumSubpaths() != 1 || !IsWhite(state))
        return false;
    const GfxSubpath* sub = path->getSubpath(0);
    const int n = sub->getNumPoints();
    if (n < 4 || n > 5)
        return false;
    double x[5], y[5];
    for (int i = 0; i < n; ++i) {
        if (sub->getCurve(i))
            return false;
        state->transform(sub->getX(i), sub->getY(i), &x[i], &y[i]);
    }
    // Each side runs along an axis.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (std::abs(x[i] - x[j]) > kAxisTolerance && std::abs(y[i] - y[j]) > kAxisTolerance)
            return false;
    }
    const double left = std::min({x[0], x[1], x[2], x[3]});
    const double right = std::max({x[0], x[1], x[2], x[3]});
    const double bottom = std::min({y[0], y[1], y[2], y[3]});
    const double top = std::max({y[0], y[1], y[2], y[3]});
    return left <= kPageEdgeTolerance && bottom <= kPageEdgeTolerance &&
           right >= state->getPageWidth() - kPageEdgeTolerance &&
           top >= state->getPageHeight() - kPageEdgeTolerance;
}

} // namespace

void EpsEventDev::startPage(int, GfxState* state, XRef*) {
    if (!m_pageStart)
        return;
    m_events.codes.push_back(EpsEvents::kStartPage);
    m_events.numbers.push_back(state ? state->getPageWidth() : 0);
    m_events.numbers.push_back(state ? state->getPageHeight() : 0);
}

void EpsEventDev::endPage() {
    if (!m_pageEnd)
        return;
    m_events.codes.push_back(EpsEvents::kEndPage);
    Hand();
}

void EpsEventDev::markPoint(const char* name) {
    if (!name)
        return;
    if (m_muted && std::strcmp(name, kEndOfReplay) == 0)
        m_muted = false;
    else if (!m_muted && std::strcmp(name, kEndOfPart) == 0)
        m_reachedEnd = true;
}

void EpsEventDev::fill(GfxState* state) {
    if (!m_muted && !IsPageBackground(state))
        AddPath(state, true);
}

void EpsEventDev::stroke(GfxState* state) {
    if (!m_muted)
        AddPath(state, false);
}

// The path as the writer writes it: its colour, then each subpath of two points or more as
// its start, its lines and curves, and its closing; the points on the page.
void EpsEventDev::AddPath(GfxState* state, bool fill) {
    std::vector<uint8_t>& codes = m_events.codes;
    std::vector<double>& numbers = m_events.numbers;
    codes.push_back(fill ? EpsEvents::kFill : EpsEvents::kStroke);

    GfxColorSpace* space = fill ? state->getFillColorSpace() : state->getStrokeColorSpace();
    const GfxColor* colour = fill ? state->getFillColor() : state->getStrokeColor();
    const GfxColorSpaceMode mode = space ? space->getMode() : csDeviceGray;
    if (!space) {
        codes.push_back(EpsEvents::kNoColour);
    } else if (mode == csDeviceGray || mode == csCalGray) {
        GfxGray gray;
        space->getGray(colour, &gray);
        codes.push_back(EpsEvents::kGray);
        numbers.push_back(colToDbl(gray));
    } else if (mode == csDeviceCMYK || (mode == csICCBased && space->getNComps() == 4)) {
        GfxCMYK cmyk;
        space->getCMYK(colour, &cmyk);
        codes.push_back(EpsEvents::kCmyk);
        for (GfxColorComp c : {cmyk.c, cmyk.m, cmyk.y, cmyk.k})
            numbers.push_back(colToDbl(c));
    } else {
        GfxRGB rgb;
        space->getRGB(colour, &rgb);
        codes.push_back(EpsEvents::kRgb);
        for (GfxColorComp c : {rgb.r, rgb.g, rgb.b})
            numbers.push_back(colToDbl(c));
    }

    if (const GfxPath* path = state->getPath()) {
        auto point = [&](const GfxSubpath* sub, int i) {
            double x, y;
            state->transform(sub->getX(i), sub->getY(i), &x, &y);
            numbers.push_back(x);
            numbers.push_back(y);
        };
        for (int s = 0; s < path->getNumSubpaths(); ++s) {
            const GfxSubpath* sub = path->getSubpath(s);
            const int n = sub->getNumPoints();
            if (n < 2)
                continue;
            codes.push_back(EpsEvents::kMove);
            point(sub, 0);
            for (int i = 1; i < n;) {
                if (sub->getCurve(i) && i + 2 < n) {
                    codes.push_back(EpsEvents::kCurve);
                    point(sub, i);
                    point(sub, i + 1);
                    point(sub, i + 2);
                    i += 3;
                } else {
                    codes.push_back(EpsEvents::kLine);
                    point(sub, i);
                    ++i;
                }
            }
            if (sub->isClosed())
                codes.push_back(EpsEvents::kClose);
        }
    }
    codes.push_back(EpsEvents::kPathEnd);
    Hand();
}
