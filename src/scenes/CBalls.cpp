/*
 * Draws two moving balls that melt into one surface, by marching cubes over a fixed grid. The
 * constructor lays out the grid once; each Render places the balls from `time`, samples their
 * field at the grid points, derives normals and marks each cell by which corners lie below the
 * surface level. The cells are then turned into triangles one at a time and emitted with sphere
 * mapping. Each step reads what the one before it wrote into `grid`, so their order is fixed.
 */
#include "scenes/CBalls.h"

#include "scenes/ShowMath.h"
#include "scenes/SphereMap.h"

#include <cmath>

namespace {

constexpr float kBallRadius = 0.35f;

// Ball paths: periods in milliseconds of ball time and amplitudes in object units.
constexpr float kWobblePeriod = 600.0f;
constexpr double kWobbleAmplitude = 0.25;
constexpr float kBall1XPeriod = 700.0f, kBall1YPeriod = 600.0f;
constexpr double kBall1Amplitude = 0.3;
constexpr float kBall2Period = 400.0f;
constexpr double kBall2Amplitude = 0.4;

void Copy3(const float* from, float* to) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// The surface's crossing of edge e, between its corners a and b.
void InterpolateEdge(const GridCell& cell, int edge, SurfaceVertex& out) {
    const GridPoint& a = *cell.corners[kEdgeCorners[edge][0]];
    const GridPoint& b = *cell.corners[kEdgeCorners[edge][1]];
    const float va = a.value;
    const float vb = b.value;
    // A corner exactly on the surface is the vertex itself; equal values would divide by zero.
    if (std::fabs(va) == kIsoLevel || va == vb) {
        Copy3(a.pos, out.pos);
        Copy3(a.normal, out.normal);
        return;
    }
    if (std::fabs(vb) == kIsoLevel) {
        Copy3(b.pos, out.pos);
        Copy3(b.normal, out.normal);
        return;
    }
    // The share of the way from a to b at which the value reaches 1: with va = 0.5 and vb = 1.5 it
    // is 0.5, the middle of the edge. Position and normal are blended by the same share.
    const auto mu = static_cast<float>((1.0 - static_cast<double>(va)) / static_cast<double>(vb - va));
    for (int n = 0; n < 3; ++n) {
        out.pos[n] = a.pos[n] + mu * (b.pos[n] - a.pos[n]);
        out.normal[n] = a.normal[n] + mu * (b.normal[n] - a.normal[n]);
    }
}

} // namespace

void BuildGrid(MetaballGrid& grid) {
    for (int k = 0; k < kGridSamples; ++k)
        for (int j = 0; j < kGridSamples; ++j)
            for (int i = 0; i < kGridSamples; ++i) {
                GridPoint& p = grid.points[k][j][i];
                // Index 0 gives -1 and index kGridCells gives 1 on x and y; z runs the other way,
                // from 1 down to -1.
                p.pos[0] = static_cast<float>(2.0 * i / kGridCells - 1.0);
                p.pos[1] = static_cast<float>(2.0 * j / kGridCells - 1.0);
                p.pos[2] = static_cast<float>(1.0 - 2.0 * k / kGridCells);
                // EstimateNormals skips the outermost points, so these zeros stay in force there.
                p.normal[0] = p.normal[1] = p.normal[2] = 0;
                p.value = 0;
            }
    for (int k = 0; k < kGridCells; ++k)
        for (int j = 0; j < kGridCells; ++j)
            for (int i = 0; i < kGridCells; ++i) {
                // Cells point into this grid's own points, so new field values reach them without
                // rebuilding. A copied grid would still point at the points of the first one.
                const GridPoint*(&c)[8] = grid.cells[k][j][i].corners;
                // Corners 0 to 3 go round the face at j, and 4 to 7 repeat that round at j + 1.
                // The edge and triangle tables, and the bits in ClassifyCells, depend on this
                // numbering.
                c[0] = &grid.points[k][j][i];
                c[1] = &grid.points[k][j][i + 1];
                c[2] = &grid.points[k + 1][j][i + 1];
                c[3] = &grid.points[k + 1][j][i];
                c[4] = &grid.points[k][j + 1][i];
                c[5] = &grid.points[k][j + 1][i + 1];
                c[6] = &grid.points[k + 1][j + 1][i + 1];
                c[7] = &grid.points[k + 1][j + 1][i];
            }
}

// Sets x and y afresh from the time, with no memory of earlier frames, so any time can be drawn
// directly. The z of both centres stays at the constructor's 0.
void MoveBalls(float time, Ball (&balls)[kBallCount]) {
    const auto w = static_cast<float>(kWobbleAmplitude * CosOf(time / kWobblePeriod));
    balls[0].center[0] = static_cast<float>(-kBall1Amplitude * CosOf(time / kBall1XPeriod) - w);
    balls[0].center[1] = static_cast<float>(kBall1Amplitude * SinOf(time / kBall1YPeriod) - w);
    balls[1].center[0] = static_cast<float>(kBall2Amplitude * SinOf(time / kBall2Period) + w);
    balls[1].center[1] = static_cast<float>(kBall2Amplitude * CosOf(time / kBall2Period) - w);
}

void SampleField(const Ball (&balls)[kBallCount], MetaballGrid& grid) {
    const float r1 = balls[0].radius * balls[0].radius;
    const float r2 = balls[1].radius * balls[1].radius;
    const float* c1 = balls[0].center;
    const float* c2 = balls[1].center;
    GridPoint* p = &grid.points[0][0][0];
    GridPoint* const end = p + kGridSamples * kGridSamples * kGridSamples;
    for (; p != end; ++p) {
        const float x1 = p->pos[0] - c1[0], y1 = p->pos[1] - c1[1], z1 = p->pos[2] - c1[2];
        const float x2 = p->pos[0] - c2[0], y2 = p->pos[1] - c2[1], z2 = p->pos[2] - c2[2];
        // Each ball adds its squared radius over the squared distance. One ball alone gives 1 at
        // its own radius, 0.1225 / 0.1225 for 0.35; where the balls come near, the sum reaches 1
        // farther out, which joins them.
        p->value = r1 / (x1 * x1 + y1 * y1 + z1 * z1) + r2 / (x2 * x2 + y2 * y2 + z2 * z2);
    }
}

// Takes differences between the two neighbours along each index, so it needs this frame's field
// values. The loops leave out the outer points, which lack a neighbour on one side. The results
// are not scaled to unit length.
void EstimateNormals(MetaballGrid& grid) {
    const auto& v = grid.points;
    for (int k = 1; k < kGridCells; ++k)
        for (int j = 1; j < kGridCells; ++j)
            for (int i = 1; i < kGridCells; ++i) {
                float* n = grid.points[k][j][i].normal;
                n[0] = v[k][j][i - 1].value - v[k][j][i + 1].value;
                n[1] = v[k][j - 1][i].value - v[k][j + 1][i].value;
                n[2] = v[k - 1][j][i].value - v[k + 1][j][i].value;
            }
}

// Compares each point once and shares the flag among the cells that touch it, instead of comparing
// eight corners per cell. The bits must stay in the order CellCase uses: corners 0 and 3 below
// give 1 + 8 = 9.
void ClassifyCells(MetaballGrid& grid) {
    const GridPoint* p = &grid.points[0][0][0];
    uint8_t* below = &grid.below[0][0][0];
    for (int n = 0; n < kGridSamples * kGridSamples * kGridSamples; ++n)
        below[n] = p[n].value < kIsoLevel;
    const auto& b = grid.below;
    for (int k = 0; k < kGridCells; ++k)
        for (int j = 0; j < kGridCells; ++j)
            for (int i = 0; i < kGridCells; ++i)
                grid.cases[k][j][i] =
                    static_cast<uint8_t>(b[k][j][i] | b[k][j][i + 1] << 1 | b[k + 1][j][i + 1] << 2 |
                                         b[k + 1][j][i] << 3 | b[k][j + 1][i] << 4 | b[k][j + 1][i + 1] << 5 |
                                         b[k + 1][j + 1][i + 1] << 6 | b[k + 1][j + 1][i] << 7);
}

// A corner exactly at the level counts as not below. Case 0 has no corner below and 255 has all
// eight; neither is crossed by the surface.
int CellCase(const GridCell& cell) {
    int index = 0;
    for (int c = 0; c < 8; ++c)
        if (cell.corners[c]->value < kIsoLevel)
            index |= 1 << c;
    return index;
}

int PolygonizeCell(const GridCell& cell, SurfaceVertex (&out)[kMaxCellVertices]) {
    const int index = CellCase(cell);
    const unsigned mask = kEdgeTable[index];
    if (mask == 0)
        return 0;
    // Only crossings named in the mask are filled in, so the triangle table may refer to no
    // others. Each is worked out once, then copied for every triangle that uses it.
    SurfaceVertex crossings[kCellEdges];
    for (int e = 0; e < kCellEdges; ++e)
        if (mask & (1u << e))
            InterpolateEdge(cell, e, crossings[e]);
    int count = 0;
    // A row of the table lists edge numbers in drawing order and ends at -1.
    for (const int8_t* edge = kTriTable[index]; *edge != -1; ++edge)
        out[count++] = crossings[*edge];
    return count;
}

CBalls::CBalls() {
    rebuiltEachFrame = true; // the balls and the surface come from `time` alone
    SetUpSphereMap();
    for (Ball& ball : balls)
        ball = {{0, 0, 0}, kBallRadius};
    // Positions and cell corners never change after this; Render refreshes only values, normals
    // and cell cases.
    BuildGrid(grid);
}

void CBalls::BeginRender() {
    BeginSphereMap();
}

void CBalls::EndRender() {
    EndSphereMap();
}

void CBalls::SetTexParams() {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A filter without mipmaps, so the texture needs only its base level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void CBalls::Render() {
    MoveBalls(time, balls);
    SampleField(balls, grid);
    EstimateNormals(grid);
    ClassifyCells(grid);
    BeginSurface();
    ForEachSurfaceCell(grid, [this](const GridCell& cell) { Polygonize(cell); });
    EndSurface();
}

void CBalls::Polygonize(const GridCell& cell) {
    SurfaceVertex vertices[kMaxCellVertices];
    const int count = PolygonizeCell(cell, vertices);
    if (count == 0)
        return;
    EmitSphereMapped(vertices, count);
}
