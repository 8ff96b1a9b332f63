#pragma once

#include <GL/gl.h>
#include <SDL.h>

// How a pixel map reaches the window, unscaled and untouched by the matrices. The pixels go once, at load
// time, into a pixel buffer object, and each draw is one glDrawPixels from it. A GL without pixel drawing
// keeps them as a texture instead and draws a window-aligned textured quad over the same pixels.

// Uploads a decoded image; `name` is the buffer (or texture) to fill, made when it is 0.
void UploadPixMap(SDL_Surface* image, GLuint& name);
// Deletes what UploadPixMap made.
void DeletePixMap(GLuint name);
// Draws the image with its top-left corner at window position (x, y), y up from the bottom, and rows going
// downwards from there.
void DrawPixMap(const SDL_Surface* image, GLenum format, GLuint name, float x, float y);
