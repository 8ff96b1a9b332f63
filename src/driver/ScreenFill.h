#pragma once

// The multimedia library draws the show into a 1024x768 buffer and scales it, 4:3 and centred, into a window
// that a window manager makes as large as the screen.

// Before the library starts: design pixels scale to whole blocks of screen pixels (nearest neighbour), unless
// the user has chosen the library's scaling method.
void ChooseScreenScaling();

// Once the video mode is set: on an X display with no window manager nobody makes the window as large as the
// screen, though the library scales for the screen's size; the window is made to cover the screen here.
void CoverScreenWithoutWindowManager();
