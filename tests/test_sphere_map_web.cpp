// The browser build's sphere-map coordinates against the GL's own sphere-map generation, on the metaball
// surface as the scene draws it and under other model-view matrices: both read back through feedback mode.

#include "GlTestEnv.h"
#include "scenes/CBalls.h"
#include "scenes/SphereMap.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct View {
    const char* name;
    float ballTime; // milliseconds of ball time: where the balls are and how far the surface has turned
    std::function<void(float ballTime)> transform; // applied to the identity model-view
};

void PrintTo(const View& view, std::ostream* out) {
    *out << view.name;
}

// Like the metaball scene: the surface 2.5 units in front of the eye, turned a degree per 30 ms about the
// view axis.
void SceneTransform(float ballTime) {
    glTranslatef(0, 0, -2.5f);
    glRotatef(ballTime / 30.0f, 0, 0, 1);
}

const View kViews[] = {
    {"SceneAtStart", 0, SceneTransform},
    {"SceneLater", 9000, SceneTransform},
    {"TiltedAndOffCentre", 4000,
     [](float) {
         glTranslatef(0.4f, -0.3f, -3);
         glRotatef(35, 1, 2, 0.5f);
     }},
    {"StretchedUnevenly", 6000,
     [](float) {
         glTranslatef(0, 0, -4);
         glRotatef(20, 0, 1, 0);
         glScalef(1.5f, 0.6f, 2);
     }},
    {"Mirrored", 2000,
     [](float) {
         glTranslatef(0, 0, -3);
         glScalef(-1, 1, 1);
     }},
};

// The same formula as the GL's, evaluated in another order (the GL inverts the model-view its own way and
// takes reciprocal square roots): the coordinates agree to a few steps of a float (under 6e-7 on Mesa). The
// limit leaves room for another GL's rounding and is a 400th of a texel of the 256-pixel ball texture; a
// fault in the formula puts coordinates hundredths or more away.
constexpr float kTolerance = 1e-5f;

// The surface's vertices at `ballTime`, as the metaball object polygonizes them.
std::vector<SurfaceVertex> Surface(float ballTime) {
    const auto surface = std::make_unique<CBalls>();
    MoveBalls(ballTime, surface->balls);
    SampleField(surface->balls, surface->grid);
    EstimateNormals(surface->grid);
    ClassifyCells(surface->grid);
    std::vector<SurfaceVertex> vertices;
    ForEachSurfaceCell(surface->grid, [&](const GridCell& cell) {
        SurfaceVertex cellVertices[kMaxCellVertices];
        const int count = PolygonizeCell(cell, cellVertices);
        vertices.insert(vertices.end(), cellVertices, cellVertices + count);
    });
    return vertices;
}

struct TexCoord {
    float s, t;
};

// The texture coordinates of the vertices of the `count` triangles that `emit` draws, in order, read back
// through feedback mode. A projection that takes in every vertex keeps them all.
std::vector<TexCoord> FeedbackTexCoords(size_t count, const std::function<void()>& emit) {
    constexpr size_t kVertexFloats = 3 + 4 + 4;               // window position, colour, texture coordinates
    constexpr size_t kTriangleFloats = 2 + 3 * kVertexFloats; // token and vertex count first
    std::vector<GLfloat> buffer(count * kTriangleFloats);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    emit();
    const GLint used = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    std::vector<TexCoord> coords;
    for (GLint i = 0; i < used;) {
        if (buffer[i] != GL_POLYGON_TOKEN)
            return {};
        const int vertices = static_cast<int>(buffer[i + 1]);
        i += 2;
        for (int v = 0; v < vertices; ++v, i += kVertexFloats) {
            const GLfloat* texture = &buffer[i + 3 + 4];
            coords.push_back({texture[0] / texture[3], texture[1] / texture[3]});
        }
    }
    return coords;
}

class BrowserSphereMap : public ::testing::TestWithParam<View> {};

TEST_P(BrowserSphereMap, GivesTheGlsCoordinates) {
    const View& view = GetParam();
    const std::vector<SurfaceVertex> vertices = Surface(view.ballTime);
    ASSERT_GT(vertices.size(), 1000u) << "the surface is there";
    // The GL takes texture coordinates only for a texture unit in use.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glLoadIdentity();
    view.transform(view.ballTime);

    const size_t triangles = vertices.size() / 3;
    const std::vector<TexCoord> expected = FeedbackTexCoords(triangles, [&] {
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glEnable(GL_NORMALIZE);
        glBegin(GL_TRIANGLES);
        for (const SurfaceVertex& vertex : vertices) {
            glNormal3fv(vertex.normal);
            glVertex3fv(vertex.pos);
        }
        glEnd();
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_NORMALIZE);
    });
    const std::vector<TexCoord> computed = FeedbackTexCoords(triangles, [&] {
        SetUpSphereMap();
        BeginSphereMap();
        BeginSurface();
        EmitSphereMapped(vertices.data(), static_cast<int>(vertices.size()));
        EndSurface();
        EndSphereMap();
    });
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
    glLoadIdentity();

    ASSERT_EQ(expected.size(), vertices.size()) << "vertices read back from the GL's generation";
    ASSERT_EQ(computed.size(), vertices.size()) << "vertices read back from the browser's";
    float largest = 0;
    size_t worst = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float error =
            std::fmax(std::fabs(computed[i].s - expected[i].s), std::fabs(computed[i].t - expected[i].t));
        if (error > largest) {
            largest = error;
            worst = i;
        }
    }
    EXPECT_LE(largest, kTolerance) << "vertex " << worst << " of " << vertices.size() << ": ("
                                   << computed[worst].s << ", " << computed[worst].t << ") for ("
                                   << expected[worst].s << ", " << expected[worst].t << ")";
    std::printf("%zu vertices, largest difference %.3g\n", vertices.size(), largest);
}

INSTANTIATE_TEST_SUITE_P(Views, BrowserSphereMap, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
