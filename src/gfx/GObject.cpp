/*
 * Gives drawable objects their shared life: registration in a list of live objects, picture
 * loading and the fixed drawing sequence. LoadTexture and LoadMipmaps first try to take over a
 * picture that a deleted object handed on, and otherwise decode the file, bind a texture name and
 * upload. Both paths run the virtual SetTexParams with the surface in place and the texture bound,
 * because subclasses read the image's size there. Only a finished upload marks the picture as fit
 * for handing on, which the destructor then attempts before freeing it.
 */
#include "gfx/GObject.h"

#include "gfx/DrawSwitch.h"
#include "gfx/ImageFile.h"
#include "gfx/Mipmaps.h"
#include "gfx/Surface.h"

#include <algorithm>
#include <cstdio>

namespace {

ImageLoadObserver imageLoadObserver = nullptr;

std::vector<GObject*>& LiveObjects() {
    // Being local, the list is built by the first object's constructor, so it exists for objects
    // with static storage too and outlives them at exit.
    static std::vector<GObject*> objects;
    return objects;
}

void ReportMissing(const std::string& path) {
    std::printf("No such texname: %s\n", path.c_str());
    std::fflush(stdout);
}

// The bound texture's wrapping and filtering as GL gives a texture made anew: all that a scene's
// SetTexParams sets, and what every GL the show runs on (the browser's too) lets a texture change.
void ResetTexParams() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

} // namespace

GObject::GObject() {
    LiveObjects().push_back(this);
}

// Frees the image whether or not it was uploaded: a pixel map never sets `loaded`, and its image would leak.
GObject::~GObject() {
    // A successful hand-on passes both the image and the GL name to the hand-on list, so the image
    // must not be freed here as well.
    if (!HandOnPicture({picture, surface, texture}))
        FreeImage(surface);
    std::vector<GObject*>& objects = LiveObjects();
    // The search always finds the object: the constructor added it, and objects cannot be copied.
    objects.erase(std::find(objects.begin(), objects.end(), this));
}

const std::vector<GObject*>& LiveGObjects() {
    return LiveObjects();
}

void GObject::SetColor(float r, float g, float b, float a) {
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
    hasColor = true;
}

void ObserveImageLoads(ImageLoadObserver observer) {
    imageLoadObserver = observer;
}

bool GObject::LoadImage(const std::string& path) {
    // Told before the path is checked, so empty and missing paths are reported too.
    if (imageLoadObserver)
        imageLoadObserver(*this, path);
    if (path.empty())
        return false;
    const FileStamp stamp = StampOf(path); // before reading: a file written meanwhile counts as changed
    bool opened = false;
    SDL_Surface* decoded = ReadImageFile(path, opened);
    if (!opened)
        return false;
    // Reached only when the new file has opened. Clearing `loaded` makes Draw go untextured until
    // the upload is complete.
    if (surface) {
        FreeImage(surface);
        surface = nullptr;
        loaded = false;
    }
    surface = decoded;
    // The upload stays None until a loader has sent the pixels. An object deleted before that
    // frees its image instead of handing on a texture that does not match it.
    picture = {path, stamp, PictureUpload::None};
    return surface != nullptr;
}

bool GObject::TakeOver(const std::string& path, PictureUpload upload) {
    HandedOnPicture taken;
    // An object that already holds an image or a GL name is refused, since the assignments below
    // would lose them.
    if (surface || texture != 0 || !TakeHandedOnPicture(path, upload, taken))
        return false;
    // Told only on success; after a refusal LoadImage tells the observer, so a load is reported
    // once.
    if (imageLoadObserver)
        imageLoadObserver(*this, path);
    picture = taken.load;
    surface = taken.image;
    texture = taken.name;
    return true;
}

GLenum GObject::PixelFormat() const {
    return surface->format->Amask ? GL_RGBA : GL_RGB;
}

bool GObject::LoadAndBind(const std::string& path) {
    if (!LoadImage(path)) {
        ReportMissing(path);
        return false;
    }
    // The name is made once and reused by later loads into the same object.
    if (texture == 0)
        glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    return true;
}

void GObject::LoadTexture(const std::string& path) {
    if (TakeOver(path, PictureUpload::Texture)) {
        BindTakenOver();
        return;
    }
    if (!LoadAndBind(path))
        return;
    LockImage(surface);
    const TightRows rows(surface);
    const TightUnpack unpack;
    // The third argument is the older form of the internal format, a count of components: 3 for a
    // 24-bit image, 4 for a 32-bit one.
    glTexImage2D(GL_TEXTURE_2D, 0, surface->format->BytesPerPixel, surface->w, surface->h, 0, PixelFormat(),
                 GL_UNSIGNED_BYTE, rows.Data());
    UnlockImage(surface);
    // Runs before `loaded` is set and while the texture is still bound, since glTexParameteri acts
    // on the bound texture.
    SetTexParams();
    loaded = true;
    picture.upload = PictureUpload::Texture;
}

void GObject::LoadMipmaps(const std::string& path) {
    if (TakeOver(path, PictureUpload::Mipmaps)) {
        BindTakenOver();
        return;
    }
    if (!LoadAndBind(path))
        return;
    SetTexParams();
    LockImage(surface);
    const TightRows rows(surface);
    const TightUnpack unpack;
    BuildMipmaps(PixelFormat(), surface->w, surface->h, rows.Data());
    UnlockImage(surface);
    loaded = true;
    picture.upload = PictureUpload::Mipmaps;
}

void GObject::BindTakenOver() {
    glBindTexture(GL_TEXTURE_2D, texture);
    ResetTexParams(); // as a texture made anew has them: the object before may have set others
    SetTexParams();   // this object's own, and its quad sized to the picture
    loaded = true;
}

void GObject::SetTexParams() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void GObject::Draw() {
    glPushMatrix();
    // GL applies the last call first: a vertex is scaled, turned about z, y and x, and then moved.
    // With scale 2 and position x 5, and no rotation, x = 1 lands at 7.
    glTranslatef(position.x, position.y, position.z);
    glRotatef(rotation.x, 1, 0, 0);
    glRotatef(rotation.y, 0, 1, 0);
    glRotatef(rotation.z, 0, 0, 1);
    glScalef(scale.x, scale.y, scale.z);
    BeginRender();
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    // Without a colour of its own, the object takes whatever current colour was left by the
    // previous one.
    if (hasColor)
        glColor4f(color[0], color[1], color[2], color[3]);
    const bool withTexture = loaded && textured;
    if (withTexture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // With drawing off, other objects still run Render for the state it changes and hold back
    // their geometry themselves.
    if (DrawingOn() || !rebuiltEachFrame)
        Render();
    if (withTexture)
        glDisable(GL_TEXTURE_2D);
    EndRender();
    glPopMatrix();
}
