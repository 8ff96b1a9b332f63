// The browser's GL emulation answers only WebGL's own queries, so texturing and the current colour are read
// from the emulation's own records. Pixel zoom, polygon mode, texture generation and unpack alignment keep no
// state there that a frame depends on: pixel maps are quads and sphere mapping is computed (the seams).

#include "driver/ShowGlState.h"

#include <GL/glext.h>
#include <emscripten.h>

#include <iterator>

namespace {

constexpr GLenum kCapabilityNames[] = {GL_BLEND, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_CULL_FACE, GL_SCISSOR_TEST};
constexpr int kTexturing = 2; // index of GL_TEXTURE_2D above

EM_JS(int, EmulatedTexturing, (), { return GLImmediate.TexEnvJIT.getTexUnitType(0) != 0; });
EM_JS(void, ReadEmulatedColor, (float* rgba), { HEAPF32.set(GLImmediate.clientColor, rgba >> 2); });

} // namespace

ShowGlState ShowGlState::Capture() {
    static_assert(std::size(kCapabilityNames) <= kCapabilities);
    ShowGlState state;
    for (size_t i = 0; i < std::size(kCapabilityNames); ++i)
        state.enabled[i] = i == kTexturing ? EmulatedTexturing() : glIsEnabled(kCapabilityNames[i]);
    glGetIntegerv(GL_BLEND_SRC_RGB, &state.blendSource);
    glGetIntegerv(GL_BLEND_DST_RGB, &state.blendDestination);
    glGetIntegerv(GL_DEPTH_FUNC, &state.depthFunction);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &state.clearDepth);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, state.clearColor);
    ReadEmulatedColor(state.color);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &state.textureEnvMode);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.texture);
    glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
    return state;
}

void ShowGlState::Restore() const {
    for (size_t i = 0; i < std::size(kCapabilityNames); ++i)
        if (enabled[i])
            glEnable(kCapabilityNames[i]);
        else
            glDisable(kCapabilityNames[i]);
    glBlendFunc(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDestination));
    glDepthFunc(static_cast<GLenum>(depthFunction));
    glClearDepth(clearDepth);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glColor4f(color[0], color[1], color[2], color[3]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, textureEnvMode);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glMatrixMode(static_cast<GLenum>(matrixMode));
}
