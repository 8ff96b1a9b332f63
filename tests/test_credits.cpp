// The credits: the order of the random draws, the per-frame motion of every object, where the objects land
// on the screen and how they blend, the scrolling background, when the scene ends, and that the real credit
// pictures' words never meet in flight.

#include "GlTestEnv.h"
#include "SceneTicks.h"
#include "scenes/CCredits.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kEarlierDraws = 18; // made by the first scene before this one initialises
constexpr int kSceneDraws = 39;

// The system library's generator as the show meets it: never seeded, the earlier scene's draws taken.
void RewindRand() {
    std::srand(1);
    for (int n = 0; n < kEarlierDraws; ++n)
        std::rand();
}

// The value that the scene should make of the next draw: low + (high - low) x rand / 2^31.
float NextRange(float low, float high) {
    return (high - low) * (static_cast<float>(std::rand()) / 2147483648.0f) + low;
}

struct Start {
    float speed[kGreetCount], x[kGreetCount], y[kGreetCount];
    float catSpeed, catX, catY;
};

// The 39 draws in the scene's order: per greet its speed, y, then x; then the cat's speed, x, then y.
Start ExpectedStart() {
    RewindRand();
    Start s{};
    for (int i = 0; i < kGreetCount; ++i) {
        s.speed[i] = NextRange(0.01f, 0.04f);
        s.y[i] = NextRange(-0.6f, 0.6f);
        s.x[i] = NextRange(1, 5);
    }
    s.catSpeed = NextRange(-0.006f, -0.01f);
    s.catX = NextRange(-1, -3);
    s.catY = NextRange(-0.6f, 0.6f);
    return s;
}

constexpr Rgba kBackColour{40, 40, 40, 255};
constexpr Rgba kCatColour{200, 30, 0, 255};
constexpr Rgba kShipColour{0, 200, 30, 255};
constexpr Rgba kGreetColour{0, 0, 60, 255};                   // added onto what lies below
constexpr int kGreetSize = 32, kCatSize = 64, kShipSize = 16; // pixels; one world unit is 512 of them

class CreditsScene : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= kGreetCount; ++i)
            WriteSolidPng(dir.Path(GreetPath(i)), kGreetSize, kGreetSize, kGreetColour);
        WriteSolidPng(dir.Path("data/credits/cat.png"), kCatSize, kCatSize, kCatColour);
        WriteSolidPng(dir.Path("data/credits/ship.png"), kShipSize, kShipSize, kShipColour);
        WriteBackground();
        RewindRand();
        ASSERT_TRUE(scene.Init());
        nextDraw = std::rand();
        scene.Start();
    }
    void TearDown() override {
        scene.Stop();
        scene.Release();
    }
    virtual void WriteBackground() { WriteSolidPng(dir.Path("data/credits/bg.png"), 1024, 768, kBackColour); }

    int nextDraw = 0; // the generator's first value after the scene's Init
    FixtureDir dir;
    CCredits scene{TestScreen()};
    SceneTicks ticks{scene};
};

TEST_F(CreditsScene, StartsFromTheRandomDrawsInOrder) {
    const Start s = ExpectedStart();
    for (int i = 0; i < kGreetCount; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(scene.Greet(i)->Speed(), s.speed[i]);
        EXPECT_EQ(scene.Greet(i)->Position().x, s.x[i]);
        EXPECT_EQ(scene.Greet(i)->Position().y, s.y[i]);
    }
    EXPECT_EQ(scene.CatSpeed(), s.catSpeed);
    EXPECT_EQ(scene.CatX(), s.catX);
    EXPECT_EQ(scene.CatY(), s.catY);
    EXPECT_LT(s.catSpeed, 0.0f) << "the cat drifts right";
    RewindRand();
    for (int n = 0; n < kSceneDraws; ++n)
        std::rand();
    EXPECT_EQ(nextDraw, std::rand()) << "the scene makes exactly 39 draws";
}

// The screen rectangle, in design pixels, of an object centred at world (x, y) on the plane 1.81 in front of
// the eye, y up.
constexpr float kPixelsPerUnit = 384 / (1.81f * 0.41421356f); // 0.41421356 = tan(22.5 degrees)
struct Box {
    float left, top, right, bottom;
    // The pixel whose centre (px + 0.5, py + 0.5) lies inside.
    bool Holds(int px, int py) const {
        return px + 0.5f > left && px + 0.5f < right && py + 0.5f > top && py + 0.5f < bottom;
    }
    // Whether an edge passes within `margin` of the pixel's centre, so rounding could go either way.
    bool NearEdge(int px, int py, float margin) const {
        const float cx = px + 0.5f, cy = py + 0.5f;
        const bool acrossX = cx > left - margin && cx < right + margin;
        const bool acrossY = cy > top - margin && cy < bottom + margin;
        return (acrossY && (std::fabs(cx - left) < margin || std::fabs(cx - right) < margin)) ||
               (acrossX && (std::fabs(cy - top) < margin || std::fabs(cy - bottom) < margin));
    }
};
Box Place(float x, float y, int widthPixels, int heightPixels) {
    const float cx = 512 + x * kPixelsPerUnit, cy = 384 - y * kPixelsPerUnit;
    const float halfW = widthPixels * 0.5f, halfH = heightPixels * 0.5f;
    return {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}
Box Place(float x, float y, int sizePixels) {
    return Place(x, y, sizePixels, sizePixels);
}

uint8_t AddChannel(int a, int b) {
    return static_cast<uint8_t>(std::min(a + b, 255));
}

// After n frames every object stands where its per-frame steps put it, greets and cat drawn at their places
// of the frame before, the cat and ship blended over the background and the greets added on top. Pixels a
// step inside each object's left and right edges show a drawing one frame early or late, the moves being
// 3 pixels a frame or more.
TEST_F(CreditsScene, ObjectsStandWhereTheirStepsPutThem) {
    constexpr int kFrames = 150;
    for (int n = 1; n <= kFrames; ++n)
        ASSERT_TRUE(ticks.Next());
    Start s = ExpectedStart();
    float catDrawnX = s.catX;
    for (int n = 1; n < kFrames; ++n) {
        catDrawnX -= s.catSpeed;
        for (int i = 0; i < kGreetCount; ++i)
            s.x[i] -= s.speed[i];
    }
    EXPECT_EQ(scene.CatX(), catDrawnX - s.catSpeed);
    for (int i = 0; i < kGreetCount; ++i)
        EXPECT_EQ(scene.Greet(i)->Position().x, s.x[i] - s.speed[i]) << "greet " << i + 1;

    std::vector<Box> greets;
    for (int i = 0; i < kGreetCount; ++i)
        greets.push_back(Place(s.x[i], s.y[i], kGreetSize));
    const Box cat = Place(catDrawnX, s.catY, kCatSize);
    const float shipAngle = 0.1f * (kFrames - 1);
    const Box ship = Place(0.1f * std::sin(shipAngle), 0.2f + 0.1f * std::cos(shipAngle), kShipSize);
    std::vector<Box> objects = greets;
    objects.push_back(cat);
    objects.push_back(ship);

    int checked = 0;
    for (size_t n = 0; n < objects.size(); ++n) {
        const Box& object = objects[n];
        const int py = static_cast<int>((object.top + object.bottom) / 2);
        for (int px : {static_cast<int>(object.left) + 1, static_cast<int>(object.right) - 2}) {
            if (px < 0 || px >= 1024 || py < 0 || py >= 768)
                continue;
            bool ambiguous = false;
            for (size_t m = 0; m < objects.size(); ++m)
                ambiguous |= m != n && objects[m].NearEdge(px, py, 2);
            if (ambiguous)
                continue;
            Rgba expected = kBackColour;
            if (cat.Holds(px, py))
                expected = kCatColour;
            if (ship.Holds(px, py))
                expected = kShipColour;
            for (const Box& greet : greets)
                if (greet.Holds(px, py))
                    expected = {AddChannel(expected.r, kGreetColour.r),
                                AddChannel(expected.g, kGreetColour.g),
                                AddChannel(expected.b, kGreetColour.b), expected.a};
            const Rgba seen = ReadScreenPixel(px, py);
            EXPECT_EQ((Rgba{seen.r, seen.g, seen.b, 255}), expected)
                << "object " << n << " at " << px << ", " << py;
            ++checked;
        }
    }
    EXPECT_GE(checked, 12) << "too few objects on the screen to tell";
}

// The ship starts at the top of its circle, (0, 0.3), and turns a tenth of a radian per frame.
TEST_F(CreditsScene, ShipsFirstTwoPlaces) {
    EXPECT_EQ(ShipPosition(0, 0).x, 0.0f);
    EXPECT_FLOAT_EQ(ShipPosition(0, 0).y, 0.3f);
    EXPECT_NEAR(ShipPosition(0.1f, 0.1f).x, 0.00998, 1e-5);
    EXPECT_NEAR(ShipPosition(0.1f, 0.1f).y, 0.2995, 1e-4);

    // On the screen: (512, 230) in the first frame, five pixels right and a fraction lower in the second.
    ASSERT_TRUE(ticks.Next());
    EXPECT_EQ(ReadScreenPixel(506, 230), kShipColour);
    EXPECT_EQ(ReadScreenPixel(523, 230), kBackColour);
    ASSERT_TRUE(ticks.Next());
    EXPECT_EQ(ReadScreenPixel(506, 230), kBackColour);
    EXPECT_EQ(ReadScreenPixel(523, 230), kShipColour);
}

// Stopping leaves the colour white for the scenes after it, whatever was current.
TEST_F(CreditsScene, EndsOnTheReadingAtTheFramesStart) {
    ASSERT_TRUE(ticks.At(18400000));
    EXPECT_FALSE(ticks.At(18401000));
    glColor4f(0.5f, 0.25f, 0.125f, 0.5f);
    scene.Stop();
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 1, 1, 1}));
    scene.Start(); // TearDown stops it again
}

// A background whose left half is one colour and right half another shows the texture's shift and its
// repeat: the halves' border moves left a hundredth of the width per frame and the left half comes round
// again on the right.
constexpr Rgba kLeftHalf{220, 40, 40, 255}, kRightHalf{40, 40, 220, 255};

class CreditsBackground : public CreditsScene {
protected:
    void WriteBackground() override {
        WritePng(dir.Path("data/credits/bg.png"), 1024, 768, PngLayout::Rgb,
                 [](int x, int) { return x < 512 ? kLeftHalf : kRightHalf; });
    }
};

TEST_F(CreditsBackground, ScrollsAndRepeatsWithoutSeam) {
    constexpr int kRow = 750; // below the band where greets and cat fly
    ASSERT_TRUE(ticks.Next());
    EXPECT_EQ(scene.Background()->Scroll(), 0.01f);
    EXPECT_EQ(ReadScreenPixel(505, kRow), kLeftHalf);
    EXPECT_EQ(ReadScreenPixel(519, kRow), kRightHalf);
    for (int frame = 2; frame <= 61; ++frame)
        ASSERT_TRUE(ticks.Next());
    // Frame 61 is shifted by 0.6 of the width: the border at 0.4 x 1024, the wrap at 0.4 x 1024 + 512.
    EXPECT_EQ(ReadScreenPixel(400, kRow), kRightHalf);
    EXPECT_EQ(ReadScreenPixel(420, kRow), kLeftHalf);
    EXPECT_EQ(ReadScreenPixel(910, kRow), kLeftHalf);
    EXPECT_EQ(ReadScreenPixel(930, kRow), kRightHalf);
}

// The real credit pictures in flight. They are added onto the screen, so where two credits' words meet
// neither reads; wherever two share the screen, the letters of each keep a glow's reach from the other's.
constexpr int kGreetW = 512, kGreetH = 128; // drawn one picture pixel to one screen pixel
constexpr uint8_t kLetterAlpha = 192;       // above any glow: a glow's alpha is at most 0.55
constexpr float kGlowReach = 10;            // pixels; a name's glow is under 1 % of its letters' light there
// The last frame reads the clock past the scene's length.
constexpr int kSceneFrames = static_cast<int>(18400000 / SceneTicks::kTickMicros) + 2;

// The smallest box, in picture pixels, holding every pixel of the picture with letter alpha.
Box LettersOf(const std::string& path) {
    SDL_Surface* picture = IMG_Load(path.c_str());
    Box letters{kGreetW, kGreetH, 0, 0};
    if (!picture) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return letters;
    }
    EXPECT_EQ(picture->w, kGreetW) << path;
    EXPECT_EQ(picture->h, kGreetH) << path;
    EXPECT_EQ(picture->format->BytesPerPixel, 4) << path;
    const auto* rows = static_cast<const uint8_t*>(picture->pixels);
    for (int y = 0; y < std::min(picture->h, kGreetH); ++y)
        for (int x = 0; x < std::min(picture->w, kGreetW); ++x)
            if (rows[y * picture->pitch + x * 4 + 3] >= kLetterAlpha)
                letters = {std::min(letters.left, static_cast<float>(x)),
                           std::min(letters.top, static_cast<float>(y)),
                           std::max(letters.right, static_cast<float>(x + 1)),
                           std::max(letters.bottom, static_cast<float>(y + 1))};
    SDL_FreeSurface(picture);
    return letters;
}

// Whether two boxes share screen pixels once the first has grown by `margin` on every side.
bool MeetOnScreen(const Box& a, const Box& b, float margin) {
    const float left = std::max({a.left - margin, b.left, 0.0f});
    const float right = std::min({a.right + margin, b.right, 1024.0f});
    const float top = std::max({a.top - margin, b.top, 0.0f});
    const float bottom = std::min({a.bottom + margin, b.bottom, 768.0f});
    return left < right && top < bottom;
}

TEST(CreditPictures, WordsOfTwoCreditsNeverMeetInFlight) {
    std::vector<Box> letters;
    for (int i = 1; i <= kGreetCount; ++i)
        letters.push_back(LettersOf(std::string(SHOW_SOURCE_DIR) + "/" + GreetPath(i)));
    Start s = ExpectedStart();
    int meetings = 0;
    for (int frame = 1; frame <= kSceneFrames; ++frame) {
        std::vector<Box> onScreen;
        for (int i = 0; i < kGreetCount; ++i) {
            const Box picture = Place(s.x[i], s.y[i], kGreetW, kGreetH);
            const Box& l = letters[i];
            onScreen.push_back(
                {picture.left + l.left, picture.top + l.top, picture.left + l.right, picture.top + l.bottom});
            s.x[i] -= s.speed[i];
        }
        for (int i = 0; i < kGreetCount; ++i)
            for (int j = i + 1; j < kGreetCount; ++j)
                if (MeetOnScreen(onScreen[i], onScreen[j], kGlowReach) && ++meetings <= 5)
                    ADD_FAILURE() << "credits " << i + 1 << " and " << j + 1 << " meet in frame " << frame;
    }
    EXPECT_EQ(meetings, 0) << "frames and pairs of credits whose words meet";
}

} // namespace
