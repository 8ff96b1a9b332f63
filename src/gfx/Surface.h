#pragma once

#include <GL/gl.h>
#include <SDL.h>

#include <cstdint>
#include <vector>

// The pixels of a surface as tightly packed rows, first stored row first. Surfaces whose rows carry padding
// (a 3-byte image whose width is not a multiple of 4) are repacked; others are used in place.
// Lock the surface for the lifetime of this object when it needs locking.
class TightRows {
public:
    explicit TightRows(const SDL_Surface* surface);
    const void* Data() const { return data; }
    uint32_t Size() const { return size; } // width x bytes per pixel x height

private:
    std::vector<uint8_t> repacked;
    const void* data;
    uint32_t size;
};

// Uploads tight rows with unpack alignment 1 and puts back whatever alignment was in force.
class TightUnpack {
public:
    TightUnpack() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpack() { glPixelStorei(GL_UNPACK_ALIGNMENT, previous); }
    TightUnpack(const TightUnpack&) = delete;
    TightUnpack& operator=(const TightUnpack&) = delete;

private:
    GLint previous = 4;
};
