// The desktop's fonts looked up on a thread of their own while the program starts: the first
// text the frame shows would otherwise wait while the font configuration is read, every
// installed font listed and its fonts matched, which nothing before it needs.
#pragma once

namespace platform::display {

// Starts the look-up; once, after the application object is made, by a program that sets no
// environment variable from then on: the font configuration is read with getenv, and a setenv
// meanwhile may free the array it reads (tests set theirs for each test, after the display
// started).
void StartFontWarmUp();
// Waits for it to end; before the application object goes.
void EndFontWarmUp();

} // namespace platform::display
