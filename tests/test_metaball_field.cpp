// The metaball passes run here on plain data, without GL.
#include "scenes/CBalls.h"
#include "scenes/MarchingCubesTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the metaball grid, the marching cubes tables and the triangles they yield. A frame is
// sampled first, because both the normals and the cell cases are derived from the sampled values.
// The helpers then name each triangle corner by the grid edge it lies on, so triangles from
// neighbouring cells can be matched exactly rather than by rounded positions. LoneCell bypasses
// the grid and hands PolygonizeCell corners with chosen values.
struct Frame {
    // Cells hold pointers to points of their own grid. Keeping the grid behind a pointer leaves
    // those valid if a Frame is moved, and keeps a large object off the stack.
    std::unique_ptr<MetaballGrid> grid = std::make_unique<MetaballGrid>();
    Ball balls[kBallCount] = {{{0, 0, 0}, 0.35f}, {{0, 0, 0}, 0.35f}};

    Frame() { BuildGrid(*grid); }
    void Run() {
        SampleField(balls, *grid);
        EstimateNormals(*grid);
        ClassifyCells(*grid);
    }
};

// A grid edge, named by its two samples in address order; the same in every cell that shares it.
using GridEdge = std::pair<const GridPoint*, const GridPoint*>;

// A neighbouring cell can reach the same two samples under another edge number and in the opposite
// order. Sorting by address gives both cells the same key; all samples lie in one array, so their
// addresses have a fixed order.
GridEdge EdgeOf(const GridCell& cell, int edge) {
    const GridPoint* a = cell.corners[kEdgeCorners[edge][0]];
    const GridPoint* b = cell.corners[kEdgeCorners[edge][1]];
    return a < b ? GridEdge{a, b} : GridEdge{b, a};
}

struct SampleIndex {
    int i, j, k;
};

SampleIndex IndexOf(const MetaballGrid& grid, const GridPoint* p) {
    // Undoes the array layout, in which the last index runs fastest and becomes i. With 26 samples
    // per axis, points[3][4][5] is at 3 * 676 + 4 * 26 + 5 = 2137, which gives back i = 5, j = 4,
    // k = 3.
    const auto n = static_cast<int>(p - &grid.points[0][0][0]);
    return {n % kGridSamples, n / kGridSamples % kGridSamples, n / (kGridSamples * kGridSamples)};
}

// True when both grid edges lie in one face of the sampled cube.
bool OnSameCubeFace(const MetaballGrid& grid, const GridEdge& e, const GridEdge& f) {
    const SampleIndex s[4] = {IndexOf(grid, e.first), IndexOf(grid, e.second), IndexOf(grid, f.first),
                              IndexOf(grid, f.second)};
    // All four samples must share the same bound on the same axis. The two bounds are tested
    // separately, so samples spread over opposite faces do not count.
    for (int bound : {0, kGridCells}) {
        bool onI = true, onJ = true, onK = true;
        for (const SampleIndex& x : s) {
            onI = onI && x.i == bound;
            onJ = onJ && x.j == bound;
            onK = onK && x.k == bound;
        }
        if (onI || onJ || onK)
            return true;
    }
    return false;
}

// Every triangle of the frame as grid edges, checking that each cell's emitted vertices are its table row and
// that a grid edge gets the same vertex in every cell that shares it.
std::vector<GridEdge> TriangleEdges(const MetaballGrid& grid) {
    std::vector<GridEdge> triangles;
    std::map<GridEdge, SurfaceVertex> vertexOnEdge;
    for (const auto& plane : grid.cells)
        for (const auto& row : plane)
            for (const GridCell& cell : row) {
                SurfaceVertex out[kMaxCellVertices];
                const int count = PolygonizeCell(cell, out);
                const int index = CellCase(cell);
                // The stored case sits in an array parallel to the cells, so the cell's offset
                // from the first cell also indexes its case.
                EXPECT_EQ((&grid.cases[0][0][0])[&cell - &grid.cells[0][0][0]], index);
                const int8_t* tri = kTriTable[index];
                for (int n = 0; n < count; ++n) {
                    EXPECT_NE(tri[n], -1);
                    const GridEdge edge = EdgeOf(cell, tri[n]);
                    triangles.push_back(edge);
                    // The first cell to reach an edge records its vertex. emplace leaves that
                    // entry alone for later cells, and their vertices are compared with it.
                    const auto [seen, fresh] = vertexOnEdge.emplace(edge, out[n]);
                    for (int c = 0; c < 3 && !fresh; ++c)
                        EXPECT_NEAR(seen->second.pos[c], out[n].pos[c], 1e-6);
                }
                // The emitted count must stop right at the row's terminator, so no triangle is cut
                // off or added.
                EXPECT_EQ(tri[count], -1);
            }
    return triangles;
}

// Counts how many triangles share each triangle side that does not lie in a face of the cube; a closed
// surface has two on every one.
std::map<std::pair<GridEdge, GridEdge>, int> InteriorSideUse(const MetaballGrid& grid,
                                                             const std::vector<GridEdge>& triangles) {
    std::map<std::pair<GridEdge, GridEdge>, int> uses;
    for (size_t t = 0; t < triangles.size(); t += 3)
        for (int s = 0; s < 3; ++s) {
            // The side runs from corner s to the next, with corner 2 wrapping to 0. Two adjacent
            // triangles may walk it in opposite directions, so its ends are sorted into one key.
            GridEdge a = triangles[t + s], b = triangles[t + (s + 1) % 3];
            if (b < a)
                std::swap(a, b);
            if (!OnSameCubeFace(grid, a, b))
                ++uses[{a, b}];
        }
    return uses;
}

double SurfaceArea(const MetaballGrid& grid) {
    double area = 0;
    // Adds half the length of the cross product of two sides for each triangle. Only cells this
    // visitor reaches are counted, so a skipped surface cell would show as missing area.
    ForEachSurfaceCell(grid, [&](const GridCell& cell) {
        SurfaceVertex v[kMaxCellVertices];
        const int count = PolygonizeCell(cell, v);
        for (int n = 0; n < count; n += 3) {
            double e1[3], e2[3];
            for (int c = 0; c < 3; ++c) {
                e1[c] = v[n + 1].pos[c] - v[n].pos[c];
                e2[c] = v[n + 2].pos[c] - v[n].pos[c];
            }
            const double cx = e1[1] * e2[2] - e1[2] * e2[1];
            const double cy = e1[2] * e2[0] - e1[0] * e2[2];
            const double cz = e1[0] * e2[1] - e1[1] * e2[0];
            area += 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
        }
    });
    return area;
}

// A lone cell whose corner c lies at x = c with the normal (c, 1, 2), every value `value`.
struct LoneCell {
    GridPoint points[8];
    GridCell cell;

    explicit LoneCell(float value) {
        for (int c = 0; c < 8; ++c) {
            const auto x = static_cast<float>(c);
            points[c] = {{x, 0, 0}, {x, 1, 2}, value};
            // The cell points into this same object, so a copied LoneCell would still refer to the
            // points of its source.
            cell.corners[c] = &points[c];
        }
    }
};

} // namespace

TEST(MetaballField, BallCentresAtTimeZero) {
    // The centres start at 9 in x and y, so the expected values can only come from MoveBalls.
    Ball balls[kBallCount] = {{{9, 9, 0}, 0.35f}, {{9, 9, 0}, 0.35f}};
    MoveBalls(0, balls);
    EXPECT_FLOAT_EQ(balls[0].center[0], -0.55f);
    EXPECT_FLOAT_EQ(balls[0].center[1], -0.25f);
    EXPECT_FLOAT_EQ(balls[1].center[0], 0.25f);
    EXPECT_FLOAT_EQ(balls[1].center[1], 0.15f);
    EXPECT_EQ(balls[0].center[2], 0);
    EXPECT_EQ(balls[1].center[2], 0);
}

TEST(MetaballField, GridSamplesSpanTheCubeOffTheCoordinatePlanes) {
    Frame frame;
    const MetaballGrid& g = *frame.grid;
    EXPECT_FLOAT_EQ(g.points[0][0][0].pos[0], -1);
    EXPECT_FLOAT_EQ(g.points[0][0][0].pos[2], 1);
    EXPECT_FLOAT_EQ(g.points[25][25][25].pos[1], 1);
    EXPECT_FLOAT_EQ(g.points[25][25][25].pos[2], -1);
    // The spacing is 2 / 25 = 0.08, so sample 12 lies at -1 + 0.96 = -0.04 and sample 13 at 0.04,
    // with none at 0. The first index runs from z = 1 downwards: 1 - 13 * 0.08 = -0.04.
    EXPECT_FLOAT_EQ(g.points[13][12][12].pos[0], -0.04f);
    EXPECT_FLOAT_EQ(g.points[13][12][12].pos[2], -0.04f);
    const GridCell& cell = g.cells[3][4][5];
    EXPECT_EQ(cell.corners[0], &g.points[3][4][5]);
    EXPECT_EQ(cell.corners[2], &g.points[4][4][6]);
    EXPECT_EQ(cell.corners[6], &g.points[4][5][6]);
    EXPECT_EQ(cell.corners[7], &g.points[4][5][5]);
}

TEST(MetaballField, TablesEqualTheReferenceData) {
    std::ifstream file(TEST_FIXTURES "/marching-cubes-tables.txt");
    ASSERT_TRUE(file) << "reference tables missing";
    std::string line;
    int rows = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int index = 0;
        std::string mask;
        fields >> index >> mask;
        // Rows must come in order without gaps, so the row count at the end proves that each case
        // was compared.
        ASSERT_EQ(index, rows);
        EXPECT_EQ(kEdgeTable[index], std::stoul(mask, nullptr, 16)) << "case " << index;
        int n = 0, edge = 0;
        while (fields >> edge)
            EXPECT_EQ(kTriTable[index][n++], edge) << "case " << index;
        // Only the listed edges were compared, so the terminator is checked too; otherwise a
        // longer table row would pass.
        EXPECT_EQ(kTriTable[index][n], -1) << "case " << index;
        ++rows;
    }
    EXPECT_EQ(rows, kCellCases);
}

TEST(MetaballField, EdgeMasksMarkTheEdgesBetweenInsideAndOutsideCorners) {
    for (int index = 0; index < kCellCases; ++index) {
        unsigned expected = 0;
        // Bit c of the index belongs to corner c, and an edge is crossed when its two corner bits
        // differ. Case 1 sets only corner 0, which touches edges 0, 3 and 8, so the mask is 1 + 8
        // + 256 = 0x109.
        for (int e = 0; e < kCellEdges; ++e)
            if (((index >> kEdgeCorners[e][0]) & 1) != ((index >> kEdgeCorners[e][1]) & 1))
                expected |= 1u << e;
        EXPECT_EQ(kEdgeTable[index], expected) << "case " << index;
        for (int n = 0; kTriTable[index][n] != -1; ++n)
            EXPECT_TRUE(expected & (1u << kTriTable[index][n])) << "case " << index;
    }
}

TEST(MetaballField, CornerExactlyOnTheSurfaceIsTheVertex) {
    // Corner 0 sits on the surface, every other corner is outside: case 254, one triangle on edges 0, 3
    // and 8, all of which touch corner 0 (as their first corner, or as edge 3's second).
    LoneCell lone(0.5f);
    // A value of exactly 1 does not count as outside, so this corner's bit stays clear while the
    // other seven set theirs: 255 - 1 = 254.
    lone.points[0].value = 1.0f;
    SurfaceVertex out[kMaxCellVertices];
    ASSERT_EQ(PolygonizeCell(lone.cell, out), 3);
    for (const SurfaceVertex& v : {out[0], out[1], out[2]}) {
        EXPECT_EQ(v.pos[0], 0);
        // The y and z parts of the normal are the same at every corner, so interpolation must
        // return them unchanged wherever the vertex lies.
        EXPECT_EQ(v.normal[1], 1);
        EXPECT_EQ(v.normal[2], 2);
    }
}

TEST(MetaballField, InterpolatesBetweenTheCornersOfACrossedEdge) {
    LoneCell lone(0.5f);
    lone.points[0].value = 3.0f; // edge 0 is crossed at mu = (1 - 3) / (0.5 - 3) = 0.8
    SurfaceVertex out[kMaxCellVertices];
    ASSERT_EQ(PolygonizeCell(lone.cell, out), 3);
    // Corner 0 lies at x = 0 and corner 1 at x = 1, so the vertex's x equals mu.
    EXPECT_FLOAT_EQ(out[0].pos[0], 0.8f);
}

TEST(MetaballField, CellsAllInsideOrAllOutsideEmitNothing) {
    // The middle value puts all eight corners exactly on the surface. They count alike, so no edge
    // is crossed and no triangle results.
    for (float value : {2.0f, 1.0f, 0.5f}) {
        LoneCell lone(value);
        SurfaceVertex out[kMaxCellVertices];
        EXPECT_EQ(PolygonizeCell(lone.cell, out), 0) << "value " << value;
    }
}

TEST(MetaballField, SurfaceOfAFrameIsClosedAwayFromTheCubeFaces) {
    for (float time : {0.0f, 1234.5f, 9876.0f}) {
        Frame frame;
        MoveBalls(time, frame.balls);
        frame.Run();
        const std::vector<GridEdge> triangles = TriangleEdges(*frame.grid);
        // Without a minimum, an empty surface would pass the loop below, which would have nothing
        // to check. Each triangle adds three entries, so this asks for more than 100 triangles.
        ASSERT_GT(triangles.size(), 300u) << "time " << time;
        // A count of 1 would mean a hole along that side, and 3 or more would mean overlapping
        // triangles.
        for (const auto& [side, count] : InteriorSideUse(*frame.grid, triangles))
            ASSERT_EQ(count, 2) << "time " << time;
    }
}

TEST(MetaballField, OneBallAtTheOriginGivesASphere) {
    Frame frame;
    frame.balls[1].radius = 0; // only the first ball adds to the field
    frame.Run();
    const std::vector<GridEdge> triangles = TriangleEdges(*frame.grid);
    for (const auto& [side, count] : InteriorSideUse(*frame.grid, triangles))
        ASSERT_EQ(count, 2);
    const double radius = frame.balls[0].radius;
    const double sphere = 4 * M_PI * radius * radius;
    // The expected area is 4 * pi * 0.35 * 0.35, about 1.539, and the tolerance about 0.046. Flat
    // triangles only approximate the round surface, so an exact match cannot be asked for.
    EXPECT_NEAR(SurfaceArea(*frame.grid), sphere, 0.03 * sphere);
}

TEST(MetaballField, NormalsAreFieldDifferencesAndZeroOnTheFaces) {
    Frame frame;
    MoveBalls(500, frame.balls);
    frame.Run();
    const auto& p = frame.grid->points;
    const float* n = p[7][8][9].normal;
    // Each component is the value at the preceding index minus the value at the following one,
    // neither scaled by the spacing nor normalized, so exact comparison works.
    EXPECT_EQ(n[0], p[7][8][8].value - p[7][8][10].value);
    EXPECT_EQ(n[1], p[7][7][9].value - p[7][9][9].value);
    EXPECT_EQ(n[2], p[6][8][9].value - p[8][8][9].value);
    // A sample on a face has no neighbour on one side for such a difference. The sum of squares is
    // 0 only when both the x and y parts are 0.
    for (const GridPoint* face : {&p[0][5][5], &p[5][25][5], &p[5][5][0]})
        EXPECT_EQ(face->normal[0] * face->normal[0] + face->normal[1] * face->normal[1], 0);
}
