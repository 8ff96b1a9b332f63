// The show's entry point in a browser. The page (src/driver/web/) starts it with the packed data/ in place
// and, once the viewer's click has started the music, calls StartShow. The browser calls back once per
// animation frame; each call runs the ticks whose time has come on the 33 ms schedule counted from the start,
// several when the browser was late, as the native show runs the ticks queued behind a slow frame.
//
// With the arguments `--at SECONDS` it draws instead, with no sound, the frame of the tick nearest that
// show time on a virtual clock that moves exactly 33 ms per tick (ShowSeek), as the offline renderer picks
// it; then it sets the page's title to "ready".

#include "driver/Show.h"
#include "driver/ShowSeek.h"
#include "driver/ShowTime.h"

#include <GL/gl.h>
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Ticks run in one animation frame at most. A browser far behind catches up over several frames, and keys
// pressed meanwhile (which reach the page only between frames) are heard within a few ticks.
constexpr int kMaxTicksPerFrame = 8;

Show show;
double startMs = 0; // page clock at the show's start, milliseconds
int ticksRun = 0;
bool measuring = false;                  // time every tick, until the GL has drawn it
std::vector<std::vector<double>> tickMs; // per scene, when measuring

// The browser shows the canvas when the animation frame ends.
void Present() {}

EM_JS(void, TellPageReady, (), { Module.onShowReady(); });
EM_JS(void, TellPageEnded, (), { Module.onShowEnd(); });
EM_JS(void, SetTitle, (const char* title), { document.title = UTF8ToString(title); });

void EndShow() {
    emscripten_cancel_main_loop();
    ReleaseScenes(show);
    std::puts("Exited cleanly");
    TellPageEnded();
}

void RunMeasuredTick() {
    const int scene = show.current;
    const double begin = emscripten_get_now();
    RunTick(show, Present);
    // A browser's glFinish returns at once; reading a pixel back waits until the frame is drawn.
    GLubyte pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    tickMs[scene].push_back(emscripten_get_now() - begin);
}

void AnimationFrame() {
    SDL_Event event;
    while (!show.quit && SDL_PollEvent(&event))
        HandleEvent(show, event, Present);
    const auto due = static_cast<int>((emscripten_get_now() - startMs) / kTickMs);
    for (int run = 0; run < kMaxTicksPerFrame && !show.quit && ticksRun < due; ++run) {
        ++ticksRun;
        if (measuring)
            RunMeasuredTick();
        else
            RunTick(show, Present);
    }
    if (show.quit)
        EndShow();
}

// The frame of the tick nearest `seconds`, reached as the offline renderer reaches it. The scenes stay: the
// page goes on showing the frame.
int DrawFrameAt(double seconds, SDL_Surface* screen) {
    static ShowSeek seek(screen);
    if (!seek.Init()) {
        std::puts("Unable to init parts");
        return 1;
    }
    seek.Begin();
    const bool drawn = seek.SeekTo(NearestTick(seconds));
    if (!drawn)
        std::printf("No frame at %.3f s: the show ended before\n", seconds);
    SetTitle(drawn ? "ready" : "no frame");
    return 0;
}

} // namespace

// Called by the page on the viewer's click, with the music starting at this moment.
extern "C" EMSCRIPTEN_KEEPALIVE void StartShow() {
    BeginShow(show);
    startMs = emscripten_get_now();
    emscripten_set_main_loop(AnimationFrame, 0, false);
}

// The median tick time of each scene so far, milliseconds, as JSON; the page's measuring mode reads it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* TickTimes() {
    static std::string json;
    json = "[";
    for (size_t i = 0; i < tickMs.size(); ++i) {
        std::vector<double> times = tickMs[i];
        double median = 0;
        if (!times.empty()) {
            std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
            median = times[times.size() / 2];
        }
        char entry[64];
        std::snprintf(entry, sizeof entry, "%s{\"ticks\":%zu,\"medianMs\":%.3f}", i ? "," : "", times.size(),
                      median);
        json += entry;
    }
    json += "]";
    return json.c_str();
}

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
    if (argc == 3 && std::strcmp(argv[1], "--at") == 0)
        return DrawFrameAt(std::atof(argv[2]), screen);
    measuring = argc == 2 && std::strcmp(argv[1], "--measure") == 0;
    show.parts = CreateScenes(screen);
    tickMs.resize(show.parts.size());
    if (!InitScenes(show)) {
        std::puts("Unable to init parts");
        return 1;
    }
    TellPageReady();
    return 0;
}
