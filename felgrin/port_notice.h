// What a transport found that the operator is to be told: the transports find it and keep it,
// the driver, which talks to the person, takes it and shows it in the order it was found.
#pragma once

#include "platform/core/cstring.h"

#include <vector>

struct SPortNotice {
    CString text;
    UINT type; // the message box's buttons and icon
    // Told only when the caller wants to hear why an open failed.
    bool onlyWhenAsked;
};

class CPortNotices {
public:
    void Add(const CString& text, UINT type, bool onlyWhenAsked = false) {
        m_notices.push_back({text, type, onlyWhenAsked});
    }
    // Moves what another keeper holds behind what this one holds.
    void TakeFrom(CPortNotices& other) {
        for (SPortNotice& n : other.Take())
            m_notices.push_back(std::move(n));
    }
    // What was found since the last take.
    std::vector<SPortNotice> Take() {
        std::vector<SPortNotice> taken;
        taken.swap(m_notices);
        return taken;
    }

private:
    std::vector<SPortNotice> m_notices;
};
