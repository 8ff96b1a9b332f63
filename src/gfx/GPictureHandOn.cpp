/*
 * Keeps the pictures of deleted objects for new ones that load the same file in the same way. A
 * GPictureHandOn object only opens and closes the exchange; the list is shared by the whole
 * program. While it is open, HandOnPicture moves ownership of an image and its GL name into the
 * list, and TakeHandedOnPicture moves it out to one taker.
 */
#include "gfx/GPictureHandOn.h"

#include "gfx/ImageFile.h"
#include "gfx/PixMapDraw.h"

#include <sys/stat.h>

#include <vector>

namespace {

bool handOnOpen = false;
std::vector<HandedOnPicture> handedOn;

void Free(const HandedOnPicture& picture) {
    FreeImage(picture.image);
    // A pixel map's name belongs to a buffer and not to a texture, so the upload kind decides how
    // it is deleted.
    if (picture.load.upload == PictureUpload::PixMap)
        DeletePixMap(picture.name);
    else
        glDeleteTextures(1, &picture.name);
}

} // namespace

bool FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           changedSeconds == other.changedSeconds && changedNanos == other.changedNanos &&
           found == other.found;
}

FileStamp StampOf(const std::string& path) {
    struct stat status;
    // The default stamp has `found` false, which keeps a missing file from ever matching in
    // TakeHandedOnPicture.
    if (stat(path.c_str(), &status) != 0)
        return {};
    return {static_cast<uint64_t>(status.st_dev),         static_cast<uint64_t>(status.st_ino),
            static_cast<uint64_t>(status.st_size),        static_cast<int64_t>(status.st_mtim.tv_sec),
            static_cast<int64_t>(status.st_mtim.tv_nsec), true};
}

GPictureHandOn::GPictureHandOn() {
    handOnOpen = true;
}

GPictureHandOn::~GPictureHandOn() {
    // Deletes GL names, so the GL context must still be current when the hand-on closes.
    for (const HandedOnPicture& picture : handedOn)
        Free(picture);
    handedOn.clear();
    handOnOpen = false;
}

bool HandOnPicture(const HandedOnPicture& picture) {
    if (!handOnOpen || picture.load.upload == PictureUpload::None || picture.name == 0)
        return false;
    handedOn.push_back(picture);
    return true;
}

bool TakeHandedOnPicture(const std::string& path, PictureUpload upload, HandedOnPicture& taken) {
    if (handedOn.empty())
        return false;
    const FileStamp now = StampOf(path);
    for (auto picture = handedOn.begin(); picture != handedOn.end(); ++picture) {
        const PictureLoad& load = picture->load;
        // The upload kind must match too: a single-level texture cannot stand in for a mipmapped
        // one. `now.found` is needed because the stamps of two missing files compare equal.
        if (load.path == path && load.upload == upload && now.found && load.stamp == now) {
            // Copied before the erase, which invalidates the iterator. Removing the entry gives
            // the picture a single owner; a second object loading the same file needs another
            // entry.
            taken = *picture;
            handedOn.erase(picture);
            return true;
        }
    }
    return false;
}
