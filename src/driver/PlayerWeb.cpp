#include "driver/PlayerWeb.h"

#include "driver/SceneTable.h"

#include <GL/gl.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Ticks timed together when measuring: a read-back stalls the browser's drawing pipeline, so one per tick
// would time the stall more than the tick.
constexpr int kMeasureBatch = 8;

std::unique_ptr<ShowSeek> seek; // the show, until it ends
bool playing = false;           // following the music; false while paused
bool measuring = false;
struct SceneTicks {
    int ticks = 0;
    std::vector<double> batchMs; // each batch's time per tick
};
std::vector<SceneTicks> measured; // per scene, when measuring

EM_JS(void, TellPageReady, (), { Module.onShowReady(); });
EM_JS(void, TellPageEnded, (), { Module.onShowEnd(); });
// Where the music is heard now, in seconds of the track: the show's clock while it plays.
EM_JS(double, MusicSeconds, (), { return Module.musicSeconds(); });

// The browser shows the canvas when the animation frame ends.
void ShowFrame() {}

void EndShow() {
    emscripten_cancel_main_loop();
    playing = false;
    seek.reset();
    std::puts("Exited cleanly");
    TellPageEnded();
}

int DueTick() {
    return static_cast<int>(MusicSeconds() * 1000 / kTickMs);
}

void RunMeasuredBatch() {
    const int scene = seek->CurrentScene();
    const double begin = emscripten_get_now();
    int ran = 0;
    while (ran < kMeasureBatch && seek->Running() && seek->CurrentScene() == scene) {
        seek->Step(ShowFrame);
        ++ran;
    }
    // A browser's glFinish returns at once; reading a pixel back waits until the frames are drawn.
    GLubyte pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    measured[scene].ticks += ran;
    measured[scene].batchMs.push_back((emscripten_get_now() - begin) / ran);
}

// The tick that the music has reached is drawn. A browser that fell behind draws no frame for the ticks it
// missed: it goes there as a seek does, computing them without drawing, so the show keeps in step with the
// music.
void CatchUp() {
    const int due = DueTick();
    const int tick = seek->CurrentTick();
    if (due == tick + 1 || (due > tick && tick == seek->LastTick()))
        seek->Step(ShowFrame); // after the last frame, the tick on which the show ends
    else if (due > tick)
        seek->SeekTo(std::min(due, seek->LastTick()));
}

void AnimationFrame() {
    // Of the browser's events only the page's closing is the show's: the page plays, pauses and seeks it
    // through the functions below, and a tick runs only when the music is due one, so no event may run one.
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) {
            EndShow();
            return;
        }
    if (playing && seek->Running())
        measuring ? RunMeasuredBatch() : CatchUp();
    if (!seek->Running())
        EndShow();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

void ServePlayer(std::unique_ptr<ShowSeek> show, bool measure) {
    seek = std::move(show);
    measuring = measure;
    measured.assign(seek->SceneCount(), {});
    seek->Begin();
    seek->Timeline();
    emscripten_set_main_loop(AnimationFrame, 0, false);
    TellPageReady();
}

// The tick whose frame is on the canvas; 0 before the first.
extern "C" EMSCRIPTEN_KEEPALIVE int ShowTick() {
    return seek ? seek->CurrentTick() : 0;
}

// The tick nearest `seconds` of show time, as the offline renderer picks it.
extern "C" EMSCRIPTEN_KEEPALIVE int TickNearest(double seconds) {
    return NearestTick(seconds);
}

// The show follows the music, started at the tick on the canvas.
extern "C" EMSCRIPTEN_KEEPALIVE void PlayShow() {
    playing = true;
}

extern "C" EMSCRIPTEN_KEEPALIVE void PauseShow() {
    playing = false;
}

// Draws the frame of `tick`, kept within the show's frames; returns the tick drawn.
extern "C" EMSCRIPTEN_KEEPALIVE int SeekShow(int tick) {
    if (seek)
        seek->SeekTo(std::clamp(tick, 1, seek->LastTick()));
    return ShowTick();
}

// One tick forward, drawn; the show ends after its last.
extern "C" EMSCRIPTEN_KEEPALIVE int StepShow() {
    if (seek)
        seek->Step(ShowFrame);
    if (seek && !seek->Running())
        EndShow();
    return ShowTick();
}

// Escape: the show ends as the native show ends on it.
extern "C" EMSCRIPTEN_KEEPALIVE void QuitShow() {
    if (seek)
        EndShow();
}

// The show's length and its scenes as chapters, as JSON: the tick on which the show ends, and each scene's
// first frame and name from the scene table; null once the show has ended.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ShowTimeline() {
    if (!seek)
        return "null";
    static std::string json;
    json = "{\"tickSeconds\":" + std::to_string(TickSeconds(1)) +
           ",\"endTick\":" + std::to_string(seek->LastTick() + 1) + ",\"scenes\":[";
    for (int i = 0; i < seek->SceneCount(); ++i)
        json += std::string(i ? "," : "") +
                "{\"firstTick\":" + std::to_string(seek->Timeline()[i].firstTick) + ",\"name\":\"" +
                kSceneTable[i].chapter + "\"}";
    json += "]}";
    return json.c_str();
}

// The median over its batches of each scene's time per tick so far, milliseconds, as JSON; the page's
// measuring mode reads it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* TickTimes() {
    static std::string json;
    json = "[";
    for (size_t i = 0; i < measured.size(); ++i) {
        char entry[64];
        std::snprintf(entry, sizeof entry, "%s{\"ticks\":%d,\"medianMs\":%.3f}", i ? "," : "",
                      measured[i].ticks, Median(measured[i].batchMs));
        json += entry;
    }
    json += "]";
    return json.c_str();
}
