#pragma once

// Puts back what GL starts with for everything that the scenes can change and ShowGlState does not hold:
// the attribute and client attribute stacks emptied, the texture and model-view matrices back to one
// identity each and the projection stack to its bottom (the show's projection), every light, the light
// model and the materials as GL sets them. Before new scenes are made, so that they start as at the show's
// start whatever the old ones left.
void GlFreshStart();
