// The keys of the menu bar: Alt or F10 pressed and released alone hands the bar to the
// keyboard, showing a hidden bar for the moment (and again hides it); a mnemonic with Alt
// shows a hidden bar for the moment with that menu open; any other key or a mouse button in
// between cancels a pending Alt.
#pragma once

#include "platform/windowing/window.h"

namespace kelvane {

constexpr WPARAM kKeyAlt = 0x12; // VK_MENU
constexpr WPARAM kKeyF10 = 0x79;

class MenuBarKeys {
public:
    enum class Action {
        Pass,          // to the frame's own translation
        Swallow,       // dropped
        ShowForNow,    // show the bar (temporarily) and hand it to the keyboard
        HideAfterPass, // pass first, then hide the temporary bar
        HandOver,      // pass first, then hand the bar to the keyboard
    };

    // visible: the bar shows; modifiers: Ctrl or Shift held; mnemonic: the key is one of the
    // bar's mnemonics; captured: the mouse is captured.
    Action OnMessage(UINT msg, WPARAM key, LPARAM lp, bool visible, bool modifiers, bool mnemonic,
                     bool captured);
    // The window lost the keyboard: an Alt that went down before is not waited for (its release
    // may come after the keyboard came back by another way).
    void CancelPending() { m_bAltPending = false; }
    bool Temporary() const { return m_bTemporary; }
    void SetTemporary(bool on) { m_bTemporary = on; }

private:
    bool m_bAltPending = false;
    bool m_bTemporary = false;
};

} // namespace kelvane
