// The light on Mesa's OpenGL: the vector helper, the switches its life turns on and off, and the position and
// spot direction that OpenGL holds after a Draw.

#include "GlTestEnv.h"
#include "gfx/GLight.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

constexpr float kTolerance = 1e-5f;

void ExpectNear(const float* seen, std::initializer_list<float> wanted, const char* what) {
    int i = 0;
    for (float w : wanted) {
        EXPECT_NEAR(seen[i], w, kTolerance) << what << " component " << i;
        ++i;
    }
}

struct DifferenceCase {
    Vec3 a, b;
    float distance;
    Vec3 direction;
};

TEST(NormalizedDifference, GivesDistanceAndUnitDirectionFromBToA) {
    const DifferenceCase cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 0, {0, 0, 0}},       // equal points: no direction, no division by zero
        {{3, 4, 0}, {0, 0, 0}, 5, {0.6f, 0.8f, 0}}, //
        {{0, 0, 0}, {0, 0, 2}, 2, {0, 0, -1}},      // from b towards a, not the other way
        {{-1, 1, 1}, {-1, -1, 3}, 2.8284271f, {0, 0.70710678f, -0.70710678f}},
    };
    for (const DifferenceCase& c : cases) {
        Vec3 out{9, 9, 9};
        EXPECT_NEAR(NormalizedDifference(c.a, c.b, out), c.distance, kTolerance);
        const float seen[] = {out.x, out.y, out.z};
        ExpectNear(seen, {c.direction.x, c.direction.y, c.direction.z}, "direction");
    }
}

class GLightTest : public ::testing::Test {
protected:
    void SetUp() override {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        BeginTestFrame();
    }
    void TearDown() override {
        glDisable(GL_LIGHTING);
        glColor4f(1, 1, 1, 1);
        glLoadIdentity();
    }
};

TEST_F(GLightTest, LifeSwitchesItsOwnLightAndLeavesLightingOn) {
    constexpr int kIndex = 3;
    {
        GLight light(kIndex);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + kIndex));
        EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + kIndex - 1)) << "only the light with its own index";
    }
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + kIndex));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

// OpenGL keeps a light's position in eye space: the object position through the model-view matrix of the
// Draw.
TEST_F(GLightTest, PointLightGoesThroughTheModelViewMatrix) {
    GLight light(0);
    light.SetPosition(1, 2, 3);
    light.SetRotation(90, 0, 0); // a light has no transform of its own: neither rotation nor scale apply
    light.SetScale(5, 5, 5);
    glTranslatef(10, 20, 30);
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    light.Draw();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);

    GLfloat position[4], cutoff;
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    ExpectNear(position, {11, 22, 33, 1}, "position");
    glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &cutoff);
    EXPECT_EQ(cutoff, 180.0f) << "a light that was never pointed is no spot";
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[i], before[i]) << "model-view entry " << i;
}

TEST_F(GLightTest, PointedLightIsDirectionalWithARotatedSpotDirection) {
    GLight light(1);
    light.SetPosition(4, 0, 0);
    EXPECT_NEAR(light.PointAt(1, 0, 0), 3, kTolerance);
    glTranslatef(10, 20, 30); // moves no direction
    glRotatef(90, 0, 0, 1);   // x turns into y
    light.Draw();

    GLfloat position[4], direction[3], cutoff;
    glGetLightfv(GL_LIGHT1, GL_POSITION, position);
    glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, direction);
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    ExpectNear(position, {0, 4, 0, 0}, "position");
    ExpectNear(direction, {0, 1, 0}, "spot direction, from the target towards the light");
    EXPECT_EQ(cutoff, 90.0f);

    EXPECT_NEAR(light.PointAt(Vec3{4, 0, 0}), 0, kTolerance) << "pointing at itself";
}

TEST_F(GLightTest, ColourBecomesCurrentOnlyOnceSet) {
    GLight light(0);
    GLfloat current[4];
    glColor4f(0, 0, 1, 1);
    light.Draw();
    glGetFloatv(GL_CURRENT_COLOR, current);
    ExpectNear(current, {0, 0, 1, 1}, "untouched colour");
    light.SetColor(1, 0.5f, 0.25f, 1);
    light.Draw();
    glGetFloatv(GL_CURRENT_COLOR, current);
    ExpectNear(current, {1, 0.5f, 0.25f, 1}, "light colour");
}

} // namespace
