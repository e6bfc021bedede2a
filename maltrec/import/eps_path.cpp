/*
 * Closes the open sub-path back to its first point and cuts the path to its first sub-paths.
 */
#include "maltrec/import/eps_path.h"

void CEpsPath::CloseOpen() {
    if (OpenCount() == 0)
        return;
    // A copy, since push_back can move the row out from under a reference.
    const CSb first = m_Points[m_Starts.back()];
    const CSb& last = m_Points.back();
    if (first.pt.x != last.pt.x || first.pt.y != last.pt.y)
        m_Points.push_back(first);
}

void CEpsPath::KeepFirst(size_t n) {
    if (n < m_Starts.size()) {
        m_Points.resize(m_Starts[n]);
        m_Starts.resize(n);
    }
    m_bOpen = false;
}
