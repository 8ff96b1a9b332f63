#pragma once

// One draw of the C library's rand() as the show has always drawn it: the GNU C library's sequence from its
// default seed. A browser's C library has another generator, so there the same sequence is computed here.
int RandomDraw();

// The draws made so far. Only the scenes' Init draw, all at start-up, so a seek that makes a scene again
// puts the generator back where it stood for that scene's Init, and the scene draws the same numbers.
long RandomDrawsMade();
// Puts the generator back to just after the first `count` draws of its sequence.
void RewindRandomDraws(long count);
