/*
 * Reads the fixed-function GL state into a record with Capture and writes the same fields back
 * with Restore, through whatever GL context is current. Both walk one capability table in the same
 * order, so slot i of `enabled` means the same capability in each. Every other query in Capture
 * has its setter in Restore; a field added to one must be added to the other, or it would be
 * recorded and not put back.
 */
#include "driver/ShowGlState.h"

#include <iterator>

namespace {

// Every capability the show switches, and two it never does, so a stray one would show.
constexpr GLenum kCapabilityNames[] = {GL_BLEND,     GL_DEPTH_TEST,    GL_TEXTURE_2D,
                                       GL_LIGHTING,  GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
                                       GL_NORMALIZE, GL_CULL_FACE,     GL_SCISSOR_TEST};

void Switch(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

ShowGlState ShowGlState::Capture() {
    // Ties the table's length to the record's array, so adding a capability to one alone stops the
    // build.
    static_assert(std::size(kCapabilityNames) == kCapabilities);
    ShowGlState state;
    for (int i = 0; i < kCapabilities; ++i)
        state.enabled[i] = glIsEnabled(kCapabilityNames[i]);
    glGetIntegerv(GL_BLEND_SRC, &state.blendSource);
    glGetIntegerv(GL_BLEND_DST, &state.blendDestination);
    glGetIntegerv(GL_DEPTH_FUNC, &state.depthFunction);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &state.clearDepth);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, state.clearColor);
    glGetIntegerv(GL_SHADE_MODEL, &state.shadeModel);
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &state.perspectiveHint);
    glGetFloatv(GL_CURRENT_COLOR, state.color);
    glGetFloatv(GL_CURRENT_NORMAL, state.normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, state.texCoord);
    // This query writes two values, front then back, so it needs the two-element array; Restore
    // sets each face separately.
    glGetIntegerv(GL_POLYGON_MODE, state.polygonMode);
    glGetFloatv(GL_ZOOM_X, &state.zoom[0]);
    glGetFloatv(GL_ZOOM_Y, &state.zoom[1]);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &state.unpackAlignment);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &state.textureEnvMode);
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &state.texGenMode[0]);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &state.texGenMode[1]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.texture);
    glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
    return state;
}

void ShowGlState::Restore() const {
    for (int i = 0; i < kCapabilities; ++i)
        Switch(kCapabilityNames[i], enabled[i]);
    glBlendFunc(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDestination));
    glDepthFunc(static_cast<GLenum>(depthFunction));
    glClearDepth(clearDepth);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glShadeModel(static_cast<GLenum>(shadeModel));
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, static_cast<GLenum>(perspectiveHint));
    glColor4fv(color);
    glNormal3fv(normal);
    glTexCoord4fv(texCoord);
    glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonMode[0]));
    glPolygonMode(GL_BACK, static_cast<GLenum>(polygonMode[1]));
    glPixelZoom(zoom[0], zoom[1]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, textureEnvMode);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, texGenMode[0]);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, texGenMode[1]);
    // Only the texture's name was kept, not its image, so the texture must still exist: binding a
    // deleted name would create an empty one.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glMatrixMode(static_cast<GLenum>(matrixMode));
}
