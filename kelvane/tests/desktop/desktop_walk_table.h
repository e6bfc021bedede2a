// What each command of the program does as the walk of every command sees it. A command the
// table does not know is walked all the same: whatever it opens must end with Escape and leave
// the design and the view as they were.
#pragma once

namespace desktop {

enum class Does {
    Nothing,  // nothing the drawing shows; whatever it opens ends with Escape
    Dialog,   // opens a window that takes the keyboard and ends with Escape (or its Cancel)
    Design,   // changes the design; Undo puts it back
    View,     // changes the view; `restore` puts it back
    Toggle,   // turns a setting over; the same command again turns it back
    Tool,     // picks a tool; Escape ends it
    Closes,   // closes the design's window; the walk opens the design again
    Opens,    // opens another design window; the walk closes it again
    Exits,    // ends the program: the last step of a walk
    Unreached // not walked, for the reason in `note`
};

struct WalkRow {
    unsigned id;
    Does does;
    unsigned restore;       // View: the command that puts the view back
    const char* note;       // why it cannot be reached, or what the walk checks
    const char* knownFault; // a fault being mended elsewhere: its checks are reported, not failed
};

// The row of a command; a Does::Nothing row without a note for one the table does not know.
const WalkRow& RowOf(unsigned id);
// Whether the table knows the command.
bool Known(unsigned id);

} // namespace desktop
