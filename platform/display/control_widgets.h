// The window model's standard controls as real Qt widgets: the widget mirrors the control's
// state, and what the person does comes back to the control as the messages it expects.
#pragma once

#include "platform/windowing/window.h"

#include <string>
#include <utility>
#include <vector>

class QObject;
class QWidget;

namespace platform::display {

enum class ControlKind {
    None,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Static,
    Progress,
    ComboBox,
    ListBox,
    IpAddress,
    Edit,
    UpDown,
    ListView,
    Slider,
    ToolBarCtrl,
    TabControl,
};

// None for a window that is not a standard control (it shows its own back buffer).
ControlKind ControlKindOf(HWND hwnd);
QWidget* CreateControlWidget(HWND hwnd, ControlKind kind, QWidget* parent);
// Model to widget: text (when it changed from `shownText`), check state and range. Amid long
// work a progress bar's shown value moves at most every kProgressPaceMs, and at once to the end
// of its range or back; a person reads no more from it, and each move costs a paint.
void SyncControl(HWND hwnd, ControlKind kind, QWidget* widget, std::wstring& shownText,
                 bool amidWork = false);
inline constexpr ULONGLONG kProgressPaceMs = 100;
// The text without the platform's mnemonic marks ("&&" stays one '&').
std::wstring WithoutMnemonics(const std::wstring& text);
// The keys listed (a Qt key and its virtual key), pressed on the widget without Ctrl, Alt or
// Meta, go to the model's window as WM_KEYDOWN while it is enabled, and not to the widget.
void SendKeysToWindow(QObject* widget, HWND window, std::vector<std::pair<int, int>> keys);

} // namespace platform::display
