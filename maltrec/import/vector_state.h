// The processor's vector unit as the display leaves it. The display library's raster fills
// (Qt 6.4's AVX2 memory fill) return with the upper halves of the AVX registers still in use;
// until they are cleared, every SSE instruction of this program waits on them, and arithmetic
// such as an arc's sines and cosines runs several times slower than without a display. A
// reader clears them before its long arithmetic.
#pragma once

// Clears the upper halves of the AVX registers; nothing on a processor without AVX.
void FnClearUpperVectorState();
