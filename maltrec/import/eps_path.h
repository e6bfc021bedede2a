// CEpsPath: the path an EPS run is building, until it is painted or dropped. Its sub-paths'
// points lie in one row, each sub-path running from its start to the next one's; the last may
// still be open for drawing. Items are made only for painted sub-paths, each sized to its points
// at once, and the row is used again by the next path.
#pragma once

#include "pivora/sb.h"

#include <cstddef>
#include <vector>

class CEpsPath {
public:
    // Sub-paths, the open one included.
    size_t SubPaths() const { return m_Starts.size(); }
    bool HasOpen() const { return m_bOpen; }
    // Starts a sub-path open for drawing; the open one before it stays as it is.
    void Open() {
        m_Starts.push_back(m_Points.size());
        m_bOpen = true;
    }
    // The open sub-path takes no more points; it stays in the path.
    void EndOpen() { m_bOpen = false; }
    // Points of the open sub-path (0 when none is open).
    size_t OpenCount() const { return m_bOpen ? m_Points.size() - m_Starts.back() : 0; }
    const CSb& LastPoint() const { return m_Points.back(); }
    void Add(const CSb& p) { m_Points.push_back(p); }
    // Ends the open sub-path on its first point, unless it ends there already.
    void CloseOpen();
    // The points of sub-path i.
    const CSb* Points(size_t i) const { return m_Points.data() + m_Starts[i]; }
    size_t Count(size_t i) const {
        return (i + 1 < m_Starts.size() ? m_Starts[i + 1] : m_Points.size()) - m_Starts[i];
    }
    // Keeps the first n sub-paths, all closed for drawing.
    void KeepFirst(size_t n);
    void Clear() {
        m_Points.clear();
        m_Starts.clear();
        m_bOpen = false;
    }

private:
    std::vector<CSb> m_Points;
    std::vector<size_t> m_Starts;
    bool m_bOpen = false;
};
