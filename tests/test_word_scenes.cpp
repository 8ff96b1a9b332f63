// The title and end scenes drawn from a fixture of solid-colour pictures: each word's x frame by frame
// through its slide, a stall past several thresholds, the drawing order and the end two frames after the
// last threshold.

#include "PixelSceneTest.h"
#include "scenes/CEnd.h"
#include "scenes/CTitle.h"

#include <functional>

namespace {

constexpr Rgba kBackground{20, 20, 80, 255};
constexpr Rgba kFind{255, 0, 0, 255}, kThe{0, 255, 0, 255}, kVrolp{0, 0, 255, 255}, kEnd{255, 255, 0, 255},
    kZeros{255, 0, 255, 255};

// Words as wide as the screen, and tall enough that the top row overlaps the middle one and the middle the
// bottom one.
constexpr int kWordW = 1024, kWordH = 230;
const std::vector<FixtureImage> kImages = {
    {"data/title_end/bg.png", 1024, 768, kBackground}, {"data/title_end/find.png", kWordW, kWordH, kFind},
    {"data/title_end/the.png", kWordW, kWordH, kThe},  {"data/title_end/vrolp.png", kWordW, kWordH, kVrolp},
    {"data/title_end/end.png", kWordW, kWordH, kEnd},  {"data/title_end/00.png", kWordW, kWordH, kZeros},
};

// Screen rows that only one word row covers: top (36 to 255), middle (266 to 355), bottom (486 to 585).
constexpr int kTopRow = 40, kMiddleRow = 300, kBottomRow = 500;
constexpr float kOffLeft = -1024;

struct WordScene {
    const char* name;
    std::function<std::unique_ptr<CPart>()> make;
    Rgba words[3];          // in the order they slide in
    int rows[3];            // where each is looked for
    uint32_t thresholds[4]; // microseconds
};

const WordScene kScenes[] = {
    {"title",
     [] { return std::make_unique<CTitle>(TestScreen()); },
     {kFind, kThe, kVrolp},
     {kTopRow, kMiddleRow, kBottomRow},
     {3251999, 4640999, 6053999, 10296999}},
    {"end",
     [] { return std::make_unique<CEnd>(TestScreen()); },
     {kThe, kEnd, kZeros},
     {kMiddleRow, kTopRow, kBottomRow},
     {2999999, 6999999, 10999999, 32999999}},
};

// A word's x, read from the right end of its visible part in its own screen row; -1024 when none shows.
float WordX(const Frame& frame, Rgba colour, int row) {
    const Box b = frame.Find(colour, {0, row, 1023, row});
    return b.Empty() ? kOffLeft : static_cast<float>(b.x1 - (kWordW - 1));
}

// The words are drawn top row first, so where they overlap the middle word covers the top one and the
// bottom word both.
void ExpectLowerWordOnTop(const WordScene& scene, const Frame& frame) {
    const int top = scene.rows[0] == kTopRow ? 0 : 1, middle = 1 - top;
    EXPECT_EQ(frame.At(10, 100), scene.words[top]);
    EXPECT_EQ(frame.At(10, 260), scene.words[middle]);
    EXPECT_EQ(frame.At(10, 400), scene.words[2]);
    EXPECT_EQ(frame.At(10, 600), kBackground);
}

struct WordFrame {
    uint32_t t;
    bool goesOn;
    float x[3];
};

void Play(const WordScene& scene, const std::vector<WordFrame>& frames) {
    SceneRun run(scene.make());
    for (const WordFrame& f : frames) {
        SCOPED_TRACE(testing::Message() << "t = " << f.t);
        EXPECT_EQ(run.DrawAt(f.t), f.goesOn);
        const Frame frame;
        EXPECT_TRUE(Frame::Same(frame.At(1023, 700), kBackground));
        for (int w = 0; w < 3; ++w)
            EXPECT_EQ(WordX(frame, scene.words[w], scene.rows[w]), f.x[w]) << "word " << w + 1;
        if (f.x[0] == 0 && f.x[1] == 0 && f.x[2] == 0)
            ExpectLowerWordOnTop(scene, frame);
    }
}

constexpr uint32_t kTick = 33000;
// A word's x from the frame whose reading passes the threshold before its state on: that frame and the
// first of its state draw it at the start, each later one where the frame before moved it.
constexpr float kSlide[] = {-1024, -1024, -824, -624, -424, -224, -24, 0, 0};

TEST(WordScenes, SlideEachWordInFrameByFrame) {
    FixtureDir fixture;
    WriteFixtureImages(fixture, kImages);
    for (const WordScene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        std::vector<WordFrame> frames = {{1000, true, {kOffLeft, kOffLeft, kOffLeft}}};
        float x[3] = {kOffLeft, kOffLeft, kOffLeft};
        for (int w = 0; w < 3; ++w) {
            // The last reading not above the threshold keeps the state; the next one moves it on.
            const uint32_t start = scene.thresholds[w] + 1;
            frames.push_back({start - 1000, true, {x[0], x[1], x[2]}});
            for (int i = 0; i < 9; ++i) {
                x[w] = kSlide[i];
                frames.push_back({start + i * kTick, true, {x[0], x[1], x[2]}});
            }
        }
        const uint32_t last = scene.thresholds[3] + 1;
        frames.push_back({last - 1000, true, {0, 0, 0}});
        frames.push_back({last, true, {0, 0, 0}});
        frames.push_back({last + kTick, false, {0, 0, 0}});
        Play(scene, frames);
    }
}

// After a stall past every threshold the state still moves one step per frame, and a word whose state is
// left early stays where it was.
TEST(WordScenes, StallPastSeveralThresholdsStepsOneStatePerFrame) {
    FixtureDir fixture;
    WriteFixtureImages(fixture, kImages);
    for (const WordScene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        const uint32_t late = 40000000;
        Play(scene, {
                        {1000, true, {kOffLeft, kOffLeft, kOffLeft}},
                        {late, true, {kOffLeft, kOffLeft, kOffLeft}},
                        {late + kTick, true, {kOffLeft, kOffLeft, kOffLeft}},
                        {late + 2 * kTick, true, {-824, kOffLeft, kOffLeft}},
                        {late + 3 * kTick, true, {-824, -824, kOffLeft}},
                        {late + 4 * kTick, false, {-824, -824, -824}},
                    });
    }
}

} // namespace
