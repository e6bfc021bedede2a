// The nester's placement written from its rules, not from its code: a plain list of free areas,
// rescanned from its head for every placement, every insertion and every merge, each rule
// worded as the nester's description words it. Far too slow for a long roll, it is the oracle
// the indexed nester must agree with copy for copy, so that a fault in the nester's search, its
// tile-mode tables or its free-area index shows.
#pragma once

#include "hobrand/tile_repos.h"

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

class CRescanningNester {
public:
    struct Settings {
        int mode = 0x41;
        LONG spacingX = 4000, spacingY = 6000;
        int pitchX = 0, pitchY = 0;
        int vinyl = 0, biteFeed = 0;
    };

    CRescanningNester(const CWindow& sheet, const Settings& settings);

    // The free list exactly as given (a loaded design keeps its order).
    void Assign(const std::vector<CWindow>& free);
    std::vector<CWindow> Free() const { return {m_free.begin(), m_free.end()}; }

    // The search for a place of the copy: 0 none, 1 placed as it is, 2 placed turned. Outside
    // test mode the free list is updated.
    int fn_AutoTile(CTileRepos& rec, const CTileRepos& saved, int copiesLeft, int keep,
                    int autoRotate, int test);
    // The copy's footprint: 0 bare, 1 with its gaps, 2 with its gaps swapped for a turn.
    CWindow fnGetTransArea(const CTileRepos& rec, int mode) const;

private:
    using Area = std::list<CWindow>::iterator;
    // Where a search may put the copy: one free area, or an area joined with a later one.
    struct Space {
        Area area;
        std::optional<Area> neighbour;
        CWindow room;
    };

    bool TooSmall(const CWindow& area, const CTileRepos& rec, int keep, int autoRotate) const;
    std::optional<CWindow> Joined(const CWindow& a, const CWindow& n) const;
    int PutInto(CTileRepos& rec, const Space& space, int copiesLeft, int keep,
                int autoRotate) const;
    bool KeepsItAsItIs(const CWindow& foot, const CWindow& room, int copiesLeft) const;
    int64_t FitWaste(int64_t w, int64_t h, int64_t a, int64_t b, int64_t n) const;
    int Corner(const CWindow& room, const CWindow& foot, bool alternating) const;
    void Take(const CTileRepos& rec, const Space& space);
    void Trim(const CWindow& foot, Area used);
    void AddRoundCopy(const CWindow& copy, const CWindow& area);
    bool Precedes(const CWindow& a, const CWindow& b) const;
    void Insert(const CWindow& w);
    bool MergeFirstPair();
    std::optional<CWindow> MergedWith(const CWindow& a, const CWindow& b) const;

    CWindow m_sheet;
    Settings m_s;
    std::list<CWindow> m_free;
};
