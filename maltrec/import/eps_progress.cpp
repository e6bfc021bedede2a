#include "maltrec/import/eps_progress.h"

#include "pivora/percentage_dlg.h"

CEpsProgress::~CEpsProgress() {
    Close();
}

void CEpsProgress::Open(const wchar_t* readout) {
    Close();
    if (!m_bShown)
        return;
    m_pDialog = new CPercentageDlg(0, CPercentageDlg::IDD_PERCENTAGE);
    if (!m_pDialog->Create(AfxGetMainWnd())) {
        delete m_pDialog;
        m_pDialog = nullptr;
        return;
    }
    m_pDialog->SetReadout(readout, 0);
    m_nPos = -1;
    m_nNextAt = 0;
}

void CEpsProgress::Close() {
    if (!m_pDialog)
        return;
    m_pDialog->SetPos(100);
    m_pDialog->DestroyWindow();
    delete m_pDialog;
    m_pDialog = nullptr;
}

bool CEpsProgress::Move(ULONGLONG done, ULONGLONG total) {
    const int pos = total ? int(done * 100 / total) : 100;
    m_nNextAt = total ? ((ULONGLONG(pos) + 1) * total + 99) / 100 : 0;
    if (pos == m_nPos)
        return false;
    // Setting the bar pumps the window messages, so a press of Cancel is seen here; one pump a
    // step is enough.
    m_nPos = pos;
    m_pDialog->SetPos(pos);
    return m_pDialog->HasCancelledSincePump() != 0;
}
