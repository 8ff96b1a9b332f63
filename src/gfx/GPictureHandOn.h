#pragma once

#include <GL/gl.h>
#include <SDL.h>

#include <cstdint>
#include <string>

// How an object's picture went to the GL.
enum class PictureUpload { None, Texture, Mipmaps, PixMap };

// What identifies a file's contents without reading it: device, inode, size and time of last change.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t changedSeconds = 0, changedNanos = 0;
    bool found = false;
    bool operator==(const FileStamp& other) const;
};
FileStamp StampOf(const std::string& path);

// The picture an object loaded: its path, the file's stamp when it was decoded, and how it was uploaded.
struct PictureLoad {
    std::string path;
    FileStamp stamp;
    PictureUpload upload = PictureUpload::None;
};

// A decoded picture and the GL name it was uploaded to (a texture, or a pixel map's buffer).
struct HandedOnPicture {
    PictureLoad load;
    SDL_Surface* image = nullptr;
    GLuint name = 0;
};

// While one is open, an object deleted hands its decoded picture and GL name on instead of freeing the
// picture, and an object that then loads the same file in the same way takes them over instead of decoding
// and uploading it again, unless the file has changed since. What nobody took is freed when it closes, GL
// names and all. So a scene made again (a seek, a reload) costs neither its loading time nor GL memory.
// One at a time.
class GPictureHandOn {
public:
    GPictureHandOn();
    ~GPictureHandOn();
    GPictureHandOn(const GPictureHandOn&) = delete;
    GPictureHandOn& operator=(const GPictureHandOn&) = delete;
};

// For GObject: keeps `picture` when a hand-on is open and it was uploaded; false otherwise (the caller
// frees).
bool HandOnPicture(const HandedOnPicture& picture);
// For GObject: takes over a picture handed on for `path` and `upload` whose file is unchanged; false if none.
bool TakeHandedOnPicture(const std::string& path, PictureUpload upload, HandedOnPicture& taken);
