// Loaded into the show with LD_PRELOAD: notes the monotonic time of every tick that is posted
// (SDL_PushEvent of a user event), of every tick that the main thread receives (SDL_PollEvent, or
// SDL_WaitEvent in builds that waited with it) and of the end of the buffer swap that follows, and which
// scene drew each frame. Writes the report (TickStats.h) to the file named by TICK_PROBE_OUT (standard error
// without it): once TICK_PROBE_SECONDS have passed since the first tick, or else at exit. A show that draws
// slower than it ticks handles a quit request only after its queued ticks, so a report of a part of the show
// must not wait for the exit. TICK_PROBE_SCENES names the scenes in show order, separated by spaces.
//
// It counts the GL calls that put pixels into the frame buffer, for a test to read in its own process through
// TickProbeDrawingCalls (with the probe preloaded into the test).
//
// It also times the start-up, from the program's start to the first tick that it receives, and counts the GL
// driver's look-ups in its shader cache on the main thread: the driver makes one for each drawing state that
// it meets for the first time, just before it generates (or loads) the code for it, so one after the first
// scene's start is a frame that waits for that work.

#include "TickStats.h"

#include <GL/gl.h>
#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sstream>
#include <string>

namespace {

constexpr int kMaxTicks = 1 << 16; // half an hour of ticks

double NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The times of one kind of tick. One thread writes (the tick thread posts, the main thread receives); a
// time is published by the count after it is stored, so other threads may read the log at any moment.
struct TickLog {
    double ms[kMaxTicks];
    int scene[kMaxTicks]; // received ticks: the scene current when the tick came
    std::atomic<int> count{0};

    void Note(double now, int currentScene = -1) {
        const int index = count.load(std::memory_order_relaxed);
        if (index >= kMaxTicks)
            return;
        ms[index] = now;
        scene[index] = currentScene;
        count.store(index + 1, std::memory_order_release);
    }
    std::vector<double> Times() const {
        return std::vector<double>(ms, ms + count.load(std::memory_order_acquire));
    }
};

TickLog posted;
TickLog received;

// When the buffer swap after each received tick ended (NaN: the tick swapped nothing), published like a
// TickLog's times: entries below `count` are final.
struct SwapLog {
    double endMs[kMaxTicks];
    std::atomic<int> count{0};

    // The swap that just ended belongs to the last tick received; the ticks before it that have no end yet
    // swapped nothing.
    void Note(double now) {
        const int tick = received.count.load(std::memory_order_relaxed) - 1;
        int index = count.load(std::memory_order_relaxed);
        if (tick < index || tick >= kMaxTicks)
            return;
        for (; index < tick; ++index)
            endMs[index] = NAN;
        endMs[tick] = now;
        count.store(tick + 1, std::memory_order_release);
    }
} swaps;

// Every scene's Start sets the perspective-correction hint, once, and nothing else sets it: its calls count
// the scenes started, so the current scene's index is the count less one.
int scenesStarted = 0;

std::atomic<long> drawingCalls{0};

// Shader cache look-ups on the main thread, before the first scene started and per scene after.
struct LookupLog {
    pthread_t mainThread = pthread_self(); // the probe is loaded on the main thread
    int atStartup = 0;
    std::vector<int> perScene;

    // The driver opens an entry of its cache to read it: not its index, nor a file it is writing.
    void Note(const char* path, int flags) {
        if (!pthread_equal(pthread_self(), mainThread) || (flags & O_ACCMODE) != O_RDONLY ||
            !std::strstr(path, "/mesa_shader_cache/") || std::strstr(path, "/index"))
            return;
        if (scenesStarted == 0) {
            ++atStartup;
            return;
        }
        if (static_cast<int>(perScene.size()) < scenesStarted)
            perScene.resize(scenesStarted);
        ++perScene[scenesStarted - 1];
    }
} lookups;

std::vector<FrameTimes> Frames() {
    const std::vector<double> postedMs = posted.Times();
    const std::vector<double> receivedMs = received.Times();
    const int ended = swaps.count.load(std::memory_order_acquire);
    std::vector<FrameTimes> frames;
    for (size_t i = 0; i < std::min(postedMs.size(), receivedMs.size()); ++i) {
        const bool swapped = static_cast<int>(i) < ended && !std::isnan(swaps.endMs[i]);
        frames.push_back(
            {received.scene[i], receivedMs[i] - postedMs[i], swapped ? swaps.endMs[i] - receivedMs[i] : -1});
    }
    return frames;
}

template <class Function> Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Report {
    // Processes that the program starts would inherit the probe and overwrite the report at their exit:
    // only this process is probed.
    Report() {
        if (const char* path = std::getenv("TICK_PROBE_OUT"))
            outPath = path;
        if (const char* seconds = std::getenv("TICK_PROBE_SECONDS"))
            windowMs = std::atof(seconds) * 1000;
        if (const char* names = std::getenv("TICK_PROBE_SCENES")) {
            std::istringstream words(names);
            for (std::string name; words >> name;)
                sceneNames.push_back(name);
        }
        unsetenv("TICK_PROBE_OUT");
        unsetenv("TICK_PROBE_SECONDS");
        unsetenv("TICK_PROBE_SCENES");
        unsetenv("LD_PRELOAD");
    }
    ~Report() { Write(); }
    // Writes the report once; later calls do nothing.
    void Write() {
        if (written.exchange(true))
            return;
        std::FILE* out = outPath.empty() ? stderr : std::fopen(outPath.c_str(), "w");
        if (!out)
            return;
        std::fputs(TickReport(posted.Times(), received.Times(), Frames(), sceneNames).c_str(), out);
        std::fputs(ShaderLookupReport(lookups.atStartup, lookups.perScene, sceneNames).c_str(), out);
        if (received.count.load(std::memory_order_acquire) > 0)
            std::fprintf(out, "start-up: %.0f ms from the program's start to its first tick\n",
                         received.ms[0] - startMs);
        if (out != stderr)
            std::fclose(out);
    }
    double startMs = NowMs(); // the probe is loaded with the program, before its main starts
    std::string outPath;
    double windowMs = 0; // 0: report at exit
    std::vector<std::string> sceneNames;
    std::atomic<bool> written{false};
} report;

// The show takes its events with SDL_PollEvent; older builds waited with SDL_WaitEvent, which polls inside
// the library: a tick is noted once, by the outermost of the two.
thread_local bool taking = false;

template <class Take> int NoteReceived(Take take, SDL_Event* event) {
    if (taking)
        return take(event);
    taking = true;
    const int result = take(event);
    taking = false;
    if (result == 1 && event && event->type == SDL_USEREVENT)
        received.Note(NowMs(), scenesStarted - 1);
    return result;
}

} // namespace

extern "C" int SDL_PushEvent(SDL_Event* event) {
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_PushEvent");
    if (event && event->type == SDL_USEREVENT) {
        const double now = NowMs();
        posted.Note(now);
        if (report.windowMs > 0 && now - posted.ms[0] >= report.windowMs)
            report.Write();
    }
    return real(event);
}

extern "C" int SDL_WaitEvent(SDL_Event* event) {
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_WaitEvent");
    return NoteReceived(real, event);
}

extern "C" int SDL_PollEvent(SDL_Event* event) {
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_PollEvent");
    return NoteReceived(real, event);
}

extern "C" void SDL_GL_SwapBuffers() {
    static const auto real = Real<void (*)()>("SDL_GL_SwapBuffers");
    real();
    swaps.Note(NowMs());
}

extern "C" void glHint(GLenum target, GLenum mode) {
    static const auto real = Real<void (*)(GLenum, GLenum)>("glHint");
    if (target == GL_PERSPECTIVE_CORRECTION_HINT)
        ++scenesStarted;
    real(target, mode);
}

// The driver opens its cache's files with open, through the large-file name or the plain one: one function
// on this system, so both names take this one.
extern "C" int open(const char* path, int flags, ...) {
    static const auto real = Real<int (*)(const char*, int, ...)>("open");
    va_list rest;
    va_start(rest, flags);
    const bool withMode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = withMode ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    lookups.Note(path, flags);
    return real(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));

extern "C" long TickProbeDrawingCalls() {
    return drawingCalls.load();
}

// Each way there is of drawing into the frame buffer: counted, then passed on to the GL.
#define COUNTED_DRAWING(name, parameters, arguments)                                                         \
    extern "C" void name parameters {                                                                        \
        static const auto real = Real<void(*) parameters>(#name);                                            \
        ++drawingCalls;                                                                                      \
        real arguments;                                                                                      \
    }

COUNTED_DRAWING(glBegin, (GLenum mode), (mode))
COUNTED_DRAWING(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
COUNTED_DRAWING(glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),
                (mode, count, type, indices))
COUNTED_DRAWING(glDrawRangeElements,
                (GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const GLvoid* indices),
                (mode, start, end, count, type, indices))
COUNTED_DRAWING(glArrayElement, (GLint i), (i))
COUNTED_DRAWING(glCallList, (GLuint list), (list))
COUNTED_DRAWING(glCallLists, (GLsizei n, GLenum type, const GLvoid* lists), (n, type, lists))
COUNTED_DRAWING(glDrawPixels,
                (GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels),
                (width, height, format, type, pixels))
COUNTED_DRAWING(glCopyPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum type),
                (x, y, width, height, type))
COUNTED_DRAWING(glBitmap,
                (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
                 const GLubyte* bitmap),
                (width, height, xorig, yorig, xmove, ymove, bitmap))
COUNTED_DRAWING(glClear, (GLbitfield mask), (mask))
COUNTED_DRAWING(glAccum, (GLenum op, GLfloat value), (op, value))
COUNTED_DRAWING(glRectf, (GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2), (x1, y1, x2, y2))
COUNTED_DRAWING(glRecti, (GLint x1, GLint y1, GLint x2, GLint y2), (x1, y1, x2, y2))
COUNTED_DRAWING(glRectd, (GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2), (x1, y1, x2, y2))
COUNTED_DRAWING(glRects, (GLshort x1, GLshort y1, GLshort x2, GLshort y2), (x1, y1, x2, y2))
COUNTED_DRAWING(glEvalMesh1, (GLenum mode, GLint i1, GLint i2), (mode, i1, i2))
COUNTED_DRAWING(glEvalMesh2, (GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2), (mode, i1, i2, j1, j2))
