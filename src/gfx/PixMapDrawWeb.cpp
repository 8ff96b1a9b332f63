#include "gfx/PixMapDraw.h"

#include "gfx/DrawSwitch.h"
#include "gfx/Surface.h"

namespace {

// The state the quad sets, put back afterwards as the pixel draw would have left it.
class SavedQuadState {
public:
    SavedQuadState() {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
        textured = glIsEnabled(GL_TEXTURE_2D);
    }
    ~SavedQuadState() {
        glBindTexture(GL_TEXTURE_2D, binding);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
        if (!textured)
            glDisable(GL_TEXTURE_2D);
    }
    SavedQuadState(const SavedQuadState&) = delete;
    SavedQuadState& operator=(const SavedQuadState&) = delete;

private:
    GLint binding = 0;
    GLint envMode = GL_MODULATE;
    GLboolean textured = GL_FALSE;
};

} // namespace

void UploadPixMap(SDL_Surface* image, GLuint& name) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    if (name == 0)
        glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const TightRows rows(image);
    const GLenum format = image->format->Amask ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, format, image->w, image->h, 0, format, GL_UNSIGNED_BYTE, rows.Data());
    // One texel per window pixel, sampled at its centre: the picture's own pixels, as a pixel draw gives.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, binding);
}

void DeletePixMap(GLuint name) {
    glDeleteTextures(1, &name);
}

void DrawPixMap(const SDL_Surface* image, GLenum, GLuint name, float x, float y) {
    if (!DrawingOn())
        return; // the quad puts back every piece of state it sets
    const SavedQuadState saved;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window coordinates, in which eye z 1 lands at window depth 0, where a pixel draw's fragments lie.
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float right = x + static_cast<float>(image->w);
    const float bottom = y - static_cast<float>(image->h);
    constexpr float kNear = 1;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x, y, kNear);
    glTexCoord2f(1, 0);
    glVertex3f(right, y, kNear);
    glTexCoord2f(1, 1);
    glVertex3f(right, bottom, kNear);
    glTexCoord2f(0, 1);
    glVertex3f(x, bottom, kNear);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
