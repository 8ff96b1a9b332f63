#pragma once

// Puts the current texture coordinate and normal, which the last vertex drawn leaves behind, back to the GL's
// start values: what a scene leaves with drawing switched off (DrawSwitch.h), where no vertex is sent, so a
// seek's checkpoints are the same whether its walk drew or not.
void PutBackVertexDefaults();
