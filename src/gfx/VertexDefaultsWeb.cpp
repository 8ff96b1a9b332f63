// The browser's GL emulation keeps no current texture coordinate or normal between glBegin/glEnd pairs: it
// would take them as vertex data. Nothing is left behind, so nothing is put back.

#include "gfx/VertexDefaults.h"

void PutBackVertexDefaults() {}
