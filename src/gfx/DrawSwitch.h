#pragma once

// The graphics layer's one switch between drawing and computing only. While drawing is off, every object
// still runs its Draw, sets the GL state it sets and moves what it moves, but sends no pixels and no
// geometry to the GL: a seek runs a scene's earlier ticks this way, at the cost of their arithmetic alone.
// The show never switches it off.
void SetDrawing(bool on);
bool DrawingOn();

// Clears the colour and depth buffers for a new frame; nothing while drawing is off.
void ClearFrame();
