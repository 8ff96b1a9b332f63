#pragma once

// Everything that the warm-up's draws change, kept before them and put back after: the GL's attribute
// stacks on the desktop; the show's own record of the state in a browser, whose GL has no such stacks.
void KeepGlState();
void PutGlStateBack();
