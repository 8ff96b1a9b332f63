/*
 * Draws a background picture, a turning metaball surface and two doors that slide apart in front
 * of them. Init allocates the four objects that Draw uses, so it has to run first. Each frame
 * takes a single clock reading, which sets the surface's time, the moment the doors start and the
 * scene's end, while the doors' speed counts in frames.
 */
#include "scenes/CMetaBalls.h"

#include "gfx/GImage.h"
#include "gfx/VertexDefaults.h"
#include "scenes/CBalls.h"
#include "scenes/SceneGlState.h"

namespace {

constexpr const char* kBackgroundPath = "data/metavrolp/bg.png";
constexpr const char* kBallTexturePath = "data/metavrolp/metaball.png";
constexpr const char* kDoorLeftPath = "data/metavrolp/door_left.png";
constexpr const char* kDoorRightPath = "data/metavrolp/door_right.png";

constexpr uint32_t kSceneLengthMicros = 18400000;
constexpr uint32_t kDoorsOpenMicros = 2000000;
constexpr float kSceneDepth = -2.5f;
constexpr float kBackgroundHalfWidth = 1.5f; // a fixed 3 x 2.2 rectangle, whatever the image's size
constexpr float kBackgroundHalfHeight = 1.1f;
constexpr float kDoorDepth = 0.85f;       // in front of the background and the surface
constexpr float kDoorStep = 0.02f;        // per frame
constexpr double kDoorsGoneX = 1.4;       // past this the doors are no longer drawn
constexpr float kBallMsPerDegree = 30.0f; // the surface turns a degree per 30 ms of ball time
constexpr uint32_t kMicrosPerMilli = 1000;

GImage* NewUprightImage() {
    auto* image = new GImage;
    image->SetRotation(0, 180, 180);
    return image;
}

GImage* NewDoor(const char* path) {
    GImage* door = NewUprightImage();
    door->LoadTexture(path);
    door->blend = true;
    door->SetPosition(0, 0, kDoorDepth);
    return door;
}

} // namespace

// The frame keeps the x values from before the step, so the doors are shown one step behind the
// stored ones. Visibility is judged on the stepped right x alone and covers both doors.
DoorFrame StepDoors(uint32_t t, float& doorLeftX, float& doorRightX) {
    DoorFrame frame{false, doorLeftX, doorRightX, false};
    if (t > kDoorsOpenMicros) {
        frame.moved = true;
        doorLeftX = doorLeftX - kDoorStep;
        doorRightX = kDoorStep + doorRightX;
    }
    frame.drawn = static_cast<double>(doorRightX) < kDoorsGoneX;
    return frame;
}

// Averages this reading with the previous one to even out jitter: after 1000 ms, a reading of 1040
// ms gives 1020. The raw reading is stored, not the average, so the lag never builds up.
float SmoothBallTime(uint32_t t, float& lastTime) {
    const auto ms = static_cast<float>(t / kMicrosPerMilli);
    const float time = (lastTime + ms) * 0.5f;
    lastTime = ms;
    return time;
}

CMetaBalls::CMetaBalls(SDL_Surface* screen) : CPart(screen) {}

CMetaBalls::~CMetaBalls() {
    Release();
}

bool CMetaBalls::Init() {
    background = NewUprightImage();
    background->LoadMipmaps(kBackgroundPath);
    background->SetVertices(-kBackgroundHalfWidth, -kBackgroundHalfHeight, kBackgroundHalfWidth,
                            -kBackgroundHalfHeight, kBackgroundHalfWidth, kBackgroundHalfHeight,
                            -kBackgroundHalfWidth, kBackgroundHalfHeight);
    balls = new CBalls;
    balls->LoadMipmaps(kBallTexturePath);
    doorLeft = NewDoor(kDoorLeftPath);
    doorRight = NewDoor(kDoorRightPath);
    return true;
}

void CMetaBalls::Start() {
    StartTimer();
    SetTexturedDepthState();
}

void CMetaBalls::Stop() {
    PutBackVertexDefaults(); // the surface's last normal
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
}

bool CMetaBalls::Draw() {
    const uint32_t t = GetTime();
    glTranslatef(0, 0, kSceneDepth);
    background->Draw();
    // Has to precede the surface's Draw, which places the balls from this time. At 3000 ms the
    // rotation below is 100 degrees.
    balls->time = SmoothBallTime(t, balls->lastTime);
    balls->SetRotation(0, 0, balls->time / kBallMsPerDegree);
    balls->Draw();
    const DoorFrame doors = StepDoors(t, doorLeftX, doorRightX);
    if (doors.moved) {
        doorLeft->SetPosition(doors.leftX, 0, kDoorDepth);
        doorRight->SetPosition(doors.rightX, 0, kDoorDepth);
    }
    // Drawn last, so the doors blend over the finished background and surface.
    if (doors.drawn) {
        doorLeft->Draw();
        doorRight->Draw();
    }
    // The frame that passes the length is still drawn in full.
    return t <= kSceneLengthMicros;
}

void CMetaBalls::Release() {
    DeleteOwned(background);
    DeleteOwned(balls);
    DeleteOwned(doorLeft);
    DeleteOwned(doorRight);
}
