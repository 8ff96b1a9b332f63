#pragma once

// One draw of the C library's rand() as the show has always drawn it: the GNU C library's sequence from its
// default seed. A browser's C library has another generator, so there the same sequence is computed here.
int RandomDraw();
