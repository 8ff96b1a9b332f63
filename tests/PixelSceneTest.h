#pragma once

// Shared by the tests of the scenes drawn with pixel maps: a fixture data/ of solid-colour pictures, frames
// drawn at chosen scene times on the virtual clock, and where each colour landed on the screen.

#include "GlTestEnv.h"
#include "SceneTicks.h"
#include "driver/CPart.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

// One picture of a scene's fixture: a solid colour, opaque unless its alpha says otherwise.
struct FixtureImage {
    const char* path;
    int width, height;
    Rgba colour;
};

inline void WriteFixtureImages(const FixtureDir& fixture, const std::vector<FixtureImage>& images) {
    for (const FixtureImage& image : images)
        WriteSolidPng(fixture.Path(image.path), image.width, image.height, image.colour);
}

// A rectangle of design pixels, inclusive at both ends; empty when x0 > x1.
struct Box {
    int x0, y0, x1, y1;
    bool Empty() const { return x0 > x1 || y0 > y1; }
    bool operator==(const Box& o) const {
        return (Empty() && o.Empty()) || (x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1);
    }
};
inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    if (b.Empty())
        return out << "(nowhere)";
    return out << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}
constexpr Box kNowhere{0, 0, -1, -1};

// The part of a width x height picture placed at design point (x, y) that lies on the screen.
inline Box OnScreen(int x, int y, int width, int height) {
    Box b{std::max(x, 0), std::max(y, 0), std::min(x + width - 1, 1023), std::min(y + height - 1, 767)};
    return b.Empty() ? kNowhere : b;
}

// The whole screen read back once, searched for colours.
class Frame {
public:
    Frame() : pixels(1024 * 768) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // x to the right, y down from the top.
    Rgba At(int x, int y) const { return pixels[(767 - y) * 1024 + x]; }
    // The smallest box within `area` holding every pixel of `colour` (alpha ignored); kNowhere when there
    // is none.
    Box Find(Rgba colour, Box area = {0, 0, 1023, 767}) const {
        Box b{1024, 768, -1, -1};
        for (int y = area.y0; y <= area.y1; ++y)
            for (int x = area.x0; x <= area.x1; ++x)
                if (Same(At(x, y), colour)) {
                    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
                }
        return b.Empty() ? kNowhere : b;
    }
    bool Shows(Rgba colour) const { return !Find(colour).Empty(); }
    static bool Same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

private:
    std::vector<Rgba> pixels;
};

// Where a colour is expected on a frame.
struct Seen {
    Rgba colour;
    Box box;
};

// Each colour of `watched` lies exactly in its box of `seen`, and is nowhere on the frame when `seen` does
// not name it.
inline void ExpectColours(const Frame& frame, const std::vector<Rgba>& watched,
                          const std::vector<Seen>& seen) {
    for (const Rgba& colour : watched) {
        Box expected = kNowhere;
        for (const Seen& s : seen)
            if (Frame::Same(s.colour, colour))
                expected = s.box;
        EXPECT_EQ(frame.Find(colour), expected) << "colour " << colour;
    }
}

// A scene on the virtual clock, started at scene time 0 and drawn at the scene times asked for.
class SceneRun {
public:
    enum Initialised { kNotYet, kInitialised };
    // Initialises the scene unless it has been, then starts it.
    explicit SceneRun(std::unique_ptr<CPart> part, Initialised initialised = kNotYet)
        : scene(std::move(part)), ticks(*scene) {
        if (initialised == kNotYet) {
            EXPECT_TRUE(scene->Init());
        }
        scene->Start();
    }
    ~SceneRun() {
        scene->Stop();
        scene->Release();
    }
    // Draws one frame at scene time `t` (microseconds, not before the last frame); its Draw result.
    bool DrawAt(uint32_t t) { return ticks.At(t); }

private:
    std::unique_ptr<CPart> scene;
    SceneTicks ticks;
};

// One frame of a scene's script: its scene time, what Draw returns, whether the background shows and where
// the sprites are (every watched sprite not named is nowhere).
struct ScriptFrame {
    uint32_t t;
    bool goesOn;
    bool background;
    std::vector<Seen> sprites;
};

// A pixel that shows `colour` whenever the background is drawn.
struct Probe {
    int x, y;
    Rgba colour;
};

// What a script test looks at: the fixture's pictures, the sprites' colours and the background's probes.
struct ScriptWatch {
    std::vector<FixtureImage> images;
    std::vector<Rgba> sprites;
    std::vector<Probe> background;
};

// Draws the frames in order from the scene's start and checks each.
inline void PlayScript(std::unique_ptr<CPart> scene, const ScriptWatch& watch,
                       const std::vector<ScriptFrame>& frames) {
    FixtureDir fixture;
    WriteFixtureImages(fixture, watch.images);
    SceneRun run(std::move(scene));
    for (const ScriptFrame& f : frames) {
        SCOPED_TRACE(testing::Message() << "t = " << f.t);
        EXPECT_EQ(run.DrawAt(f.t), f.goesOn);
        const Frame frame;
        for (const Probe& p : watch.background)
            EXPECT_EQ(Frame::Same(frame.At(p.x, p.y), p.colour), f.background)
                << "background at " << p.x << "," << p.y;
        ExpectColours(frame, watch.sprites, f.sprites);
    }
}

// Frames of a walk whose row starts at scene time `start`, at s = 0, 4, ..., 32 pixels (one per 8 ms), with
// the sprite that each draws where `at` puts it. The walk chooses its picture before the counter moves on,
// so the frames drawn are 0, 0, 0, 0, 1, 1, 1, 2 and then 0 again.
inline std::vector<ScriptFrame> WalkFrames(uint32_t start, const Rgba (&walk)[3], Box (*at)(int s)) {
    const int frameAt[] = {0, 0, 0, 0, 1, 1, 1, 2, 0};
    std::vector<ScriptFrame> frames;
    for (int i = 0; i < 9; ++i) {
        const int s = 4 * i;
        frames.push_back({start + 8000u * s, true, true, {{walk[frameAt[i]], at(s)}}});
    }
    return frames;
}
