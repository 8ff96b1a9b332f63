/*
 * Draws a bent tube that seems to rush past a fixed eye. Draw turns the clock into a
 * whole-numbered phase, and Render derives the vertices, the band greys and the texture
 * coordinates from that phase and the band number. No position carries over from frame to frame,
 * so a given phase gives the same picture however many frames came before it.
 */
#include "scenes/CTunnel.h"

#include "gfx/VertexDefaults.h"
#include "scenes/SceneGlState.h"
#include "scenes/ShowMath.h"

namespace {

constexpr const char* kTexturePath = "data/tunnel.png";
constexpr uint32_t kSceneLengthMicros = 18400000;
constexpr uint32_t kMicrosPerPhase = 14000;
constexpr float kTunnelDepth = -4.2f; // the mouth's distance in front of the eye

constexpr float kMouthRadius = 3.0f;
constexpr float kRadiusStepsPerUnit = 12.0f;       // the radius shrinks by 1/12 per step
constexpr double kSpokeAngle = 0.5235987755982988; // pi / 6
constexpr int kFullBrightBands = 20;
constexpr float kFadeBands = 10.0f;
constexpr float kPhasePerTextureHeight = 50.0f;

// The terms of the bent centre line at path parameter s: cx(s) = x1 + x2, cy(s) = y1 + y2.
struct PathTerms {
    double x1, x2, y1, y2;
};

// The angles are divided in float and the sines taken in double. The unequal divisors keep the
// bends from repeating together.
PathTerms PathAt(float s) {
    return {2 * SinOf(s / 29.0f), CosOf(s / 13.0f), 2 * CosOf(s / 33.0f), SinOf(s / 17.0f)};
}

} // namespace

void BuildTunnelGrid(float phase, TunnelGrid& points) {
    // Each ring is shifted by the path's offset from the mouth's point, so the mouth stays on the axis.
    const PathTerms mouth = PathAt(phase);
    for (int i = 0; i < kTunnelSpokes; ++i) {
        const double angle = i * kSpokeAngle;
        const double cosA = std::cos(angle);
        const double sinA = std::sin(angle);
        for (int k = 0; k < kTunnelSteps; ++k) {
            // The path advances 2 per ring and 1 per phase step, so ring k takes over the path
            // point of ring k + 1 after two phase steps: the bends come nearer at half a ring per
            // step.
            const float s = 2.0f * static_cast<float>(k) + phase;
            // The radius falls from 3 at step 0 to 0.5 at step 30, the last one drawn, and stays
            // above zero at step 31.
            const float r = kMouthRadius - static_cast<float>(k) / kRadiusStepsPerUnit;
            const PathTerms path = PathAt(s);
            float* p = points[i][k];
            p[0] = static_cast<float>(r * cosA + path.x1 + path.x2 - mouth.x1 - mouth.x2);
            p[1] = static_cast<float>(r * sinA + path.y1 + path.y2 - mouth.y1 - mouth.y2);
            p[2] = static_cast<float>(-k);
        }
    }
}

float TunnelBandGrey(int band) {
    if (band <= kFullBrightBands)
        return 1.0f;
    // Band 21 gives 0.9 and band 29, the last drawn, 0.1; band 30 would be black.
    return 1.0f - static_cast<float>(band - kFullBrightBands) / kFadeBands;
}

float TunnelU(int spoke) {
    return static_cast<float>(spoke) / kTunnelSpokes - 0.25f;
}

float TunnelV(int step, float phase) {
    return static_cast<float>(step) / (kTunnelSteps - 1) + phase / kPhasePerTextureHeight;
}

CRealTunnel::CRealTunnel() {
    rebuiltEachFrame = true; // the grid comes from the phase alone; the bands' grey is set before each band
}

void CRealTunnel::SetTexParams() {
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<float>(GL_LINEAR_MIPMAP_LINEAR));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<float>(GL_LINEAR));
}

void CRealTunnel::Render() {
    BuildTunnelGrid(phase, points);
    for (int a = 0; a < kTunnelBands; ++a) {
        const float grey = TunnelBandGrey(a);
        glColor3f(grey, grey, grey);
        const float v0 = TunnelV(a, phase);
        const float v1 = TunnelV(a + 1, phase);
        glBegin(GL_QUADS);
        for (int i = 0; i < kTunnelSpokes; ++i) {
            // The last spoke joins back to spoke 0 for its position, but u uses i + 1: spoke 12
            // gives 0.75, where spoke 0 would give -0.25 and run the whole texture backwards
            // across one quad.
            const int j = (i + 1) % kTunnelSpokes;
            const float u0 = TunnelU(i);
            const float u1 = TunnelU(i + 1);
            // The corners go around the quad's edge; swapping the last two would make it cross
            // itself.
            glTexCoord2f(u0, v0);
            glVertex3fv(points[i][a]);
            glTexCoord2f(u1, v0);
            glVertex3fv(points[j][a]);
            glTexCoord2f(u1, v1);
            glVertex3fv(points[j][a + 1]);
            glTexCoord2f(u0, v1);
            glVertex3fv(points[i][a + 1]);
        }
        glEnd();
    }
}

CTunnel::CTunnel(SDL_Surface* screen) : CPart(screen) {}

bool CTunnel::Init() {
    tunnel = new CRealTunnel;
    tunnel->LoadMipmaps(kTexturePath);
    tunnel->SetTextured(true);
    tunnel->SetWireframe(false);
    return true;
}

void CTunnel::Start() {
    StartTimer();
    SetTexturedDepthState();
}

void CTunnel::Stop() {
    glColor3f(1, 1, 1); // the last band left the colour at 0.1
    PutBackVertexDefaults();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

bool CTunnel::Draw() {
    const uint32_t t = GetTime();
    glTranslatef(0, 0, kTunnelDepth);
    // The integer division comes before the cast, so the phase moves in whole steps: 30000
    // microseconds give 2.
    tunnel->phase = static_cast<float>(t / kMicrosPerPhase);
    tunnel->Draw();
    return t <= kSceneLengthMicros;
}

void CTunnel::Release() {
    DeleteOwned(tunnel);
}
