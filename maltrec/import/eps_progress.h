// CEpsProgress: the progress dialog of the EPS run's phase, when one is shown. The bar moves
// only when the whole percentage changes, and the count at which it next does is kept, so the
// per-token check makes no division.
#pragma once

#include "platform/core/types.h"

class CPercentageDlg;

class CEpsProgress {
public:
    CEpsProgress() = default;
    ~CEpsProgress();
    CEpsProgress(const CEpsProgress&) = delete;
    CEpsProgress& operator=(const CEpsProgress&) = delete;

    // Batch runs without an operator may do without the dialog; shown by default.
    void SetShown(bool shown) { m_bShown = shown; }
    // Closes the dialog open before and opens one saying readout.
    void Open(const wchar_t* readout);
    void Close();
    // done of total counted; true when the dialog's Cancel was pressed.
    bool Step(ULONGLONG done, ULONGLONG total) {
        if (!m_pDialog || done < m_nNextAt)
            return false;
        return Move(done, total);
    }
    // Whether Step at done would move the bar, and the count at which it next does.
    bool Due(ULONGLONG done) const { return m_pDialog && done >= m_nNextAt; }
    ULONGLONG NextAt() const { return m_pDialog ? m_nNextAt : ~ULONGLONG(0); }
    CPercentageDlg* Dialog() const { return m_pDialog; }

private:
    bool Move(ULONGLONG done, ULONGLONG total);

    CPercentageDlg* m_pDialog = nullptr;
    bool m_bShown = true;
    int m_nPos = -1;
    ULONGLONG m_nNextAt = 0;
};
