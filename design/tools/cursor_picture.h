// A cursor's picture kept as rows of characters (platform/framework/tool_bar_glyphs.h), with
// its hot spot, registered for the cursor resource.
#pragma once

#include "platform/framework/tool_bar_glyphs.h"
#include "platform/windowing/cursor.h"

struct CursorPicture {
    UINT id;
    POINT hotSpot;
    platform::ToolBarGlyph rows;
};

// Every cursor picture is this many pixels a side.
constexpr int kCursorPictureSize = 32;

inline void RegisterCursorPicture(const CursorPicture& picture) {
    platform::RegisterCursorImage(
        picture.id, picture.hotSpot, kCursorPictureSize, kCursorPictureSize,
        platform::ToolBarStripFromGlyphs({picture.rows}, kCursorPictureSize, kCursorPictureSize));
}
