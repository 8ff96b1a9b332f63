// The show's entry point in a browser. The page (src/driver/web/) starts it with the packed data/ in place;
// once every scene has loaded, the player (PlayerWeb.cpp) takes the show, and the page plays, pauses and
// seeks it.
//
// With the arguments `--at SECONDS` it draws instead, with no sound, the frame of the tick nearest that
// show time on a virtual clock that moves exactly 33 ms per tick (ShowSeek), as the offline renderer picks
// it; then it sets the page's title to "ready".

#include "driver/PlayerWeb.h"
#include "driver/Show.h"
#include "driver/ShowSeek.h"
#include "driver/ShowTime.h"
#include "driver/Warmup.h"

#include <GL/gl.h>
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

EM_JS(void, SetTitle, (const char* title), { document.title = UTF8ToString(title); });

// The frame of the tick nearest `seconds`, reached as the offline renderer reaches it. The scenes stay: the
// page goes on showing the frame.
void DrawFrameAt(double seconds, std::unique_ptr<ShowSeek> seek) {
    static const std::unique_ptr<ShowSeek> shown = std::move(seek);
    shown->Begin();
    const bool drawn = shown->SeekTo(NearestTick(seconds));
    if (!drawn)
        std::printf("No frame at %.3f s: the show ended before\n", seconds);
    SetTitle(drawn ? "ready" : "no frame");
}

} // namespace

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenDepth, SDL_OPENGL);
    if (!screen) {
        std::printf("Unable to set 1024x768 video: %s\n", SDL_GetError());
        return 1;
    }
    SetUpProjection(screen);
    // The GL emulation gives its shaders a texture matrix only once that matrix has been selected, and sends
    // it only once it has changed: selected and loaded before anything is drawn, every shader has it.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    auto seek = std::make_unique<ShowSeek>(screen);
    if (!seek->Init()) {
        std::puts("Unable to init parts");
        return 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--at") == 0)
        DrawFrameAt(std::atof(argv[2]), std::move(seek));
    else {
        WarmUpDrawing();
        ServePlayer(std::move(seek), argc == 2 && std::strcmp(argv[1], "--measure") == 0);
    }
    return 0;
}
