#pragma once

#include <cstddef>

class GPixMap;

// The drawing state of the scenes drawn with pixel maps: blending by the images' alpha, no depth test, no
// lighting. StopPixelScene switches off what StartPixelScene switched on.
void StartPixelScene();
void StopPixelScene();

// Creates one pixel map per path, in order, each loaded right after it is made.
void LoadPixMaps(GPixMap** maps, const char* const* paths, std::size_t count);
// Deletes the pixel maps in order and nulls them; a second call does nothing.
void ReleasePixMaps(GPixMap** maps, std::size_t count);
