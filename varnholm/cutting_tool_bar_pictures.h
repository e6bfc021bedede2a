// The cutting toolbar's button pictures, which the commands' rows name.
#pragma once

#include "varnholm/design_commands.h"

namespace cutting_pictures {

// Declared so that the command rows in design_commands.cpp can point at the pictures. Each one is
// defined as constexpr in cutting_tool_bar_pictures.cpp.
extern const CuttingPicture kCopy;
extern const CuttingPicture kPaste;
extern const CuttingPicture kUndo;
extern const CuttingPicture kRedo;
extern const CuttingPicture kSelector;
extern const CuttingPicture kZoomIn;
extern const CuttingPicture kZoomSelected;
extern const CuttingPicture kZoomOut;
extern const CuttingPicture kZoomToFit;
extern const CuttingPicture kPan;
extern const CuttingPicture kRotate;
extern const CuttingPicture kRotate90;
extern const CuttingPicture kNewRoll;
// kSend and kSendWithMarks serve the two send-to-cutter commands.
extern const CuttingPicture kSend;
extern const CuttingPicture kSendWithMarks;
extern const CuttingPicture kCutterSize;

} // namespace cutting_pictures
