#pragma once

#include "gfx/GObject.h"
#include "scenes/MarchingCubesTables.h"

#include <cstdint>

// The metaball field: two balls moving in the plane z = 0, sampled on a fixed grid over the cube [-1, 1]^3,
// and its iso-surface at field value 1 extracted by marching cubes. The passes are plain functions on plain
// data so they run without GL; CBalls only sends what they computed.

constexpr int kGridCells = 25;               // cells along each axis
constexpr int kGridSamples = kGridCells + 1; // samples along each axis
constexpr int kBallCount = 2;
constexpr float kIsoLevel = 1.0f;
constexpr int kMaxCellVertices = 15; // five triangles

struct Ball {
    float center[3];
    float radius; // contributes radius^2 / distance^2 to the field
};

struct GridPoint {
    float pos[3];    // fixed object-space position
    float normal[3]; // unnormalised: field differences, zero on the faces of the grid
    float value;     // field value, recomputed every frame
};

// The eight samples of one cell, in the corner order of MarchingCubesTables.h; shared, not owned.
struct GridCell {
    const GridPoint* corners[8];
};

struct MetaballGrid {
    GridPoint points[kGridSamples][kGridSamples][kGridSamples]; // [k][j][i]: z, y, x
    GridCell cells[kGridCells][kGridCells][kGridCells];         // [k][j][i]
    uint8_t below[kGridSamples][kGridSamples][kGridSamples];    // 1 where a sample's value is below the level
    uint8_t cases[kGridCells][kGridCells][kGridCells];          // each cell's marching-cubes case
};

struct SurfaceVertex {
    float pos[3];
    float normal[3];
};

// Sample positions (x and y rise from -1 to 1 with i and j, z falls from 1 to -1 with k), zero normals and
// the cell table of direct pointers to the samples.
void BuildGrid(MetaballGrid& grid);
// The balls' centres at animation time `time` (milliseconds); radii and z stay.
void MoveBalls(float time, Ball (&balls)[kBallCount]);
// Field values at every sample.
void SampleField(const Ball (&balls)[kBallCount], MetaballGrid& grid);
// Normals at every interior sample from central differences of the values.
void EstimateNormals(MetaballGrid& grid);
// Every cell's case into `cases`, in memory order, so the extraction skips the empty cells at once.
void ClassifyCells(MetaballGrid& grid);
// Calls `visit(cell)` on every cell that the surface crosses, in drawing order (x outermost, z innermost);
// needs ClassifyCells first.
template <class Visit> void ForEachSurfaceCell(const MetaballGrid& grid, Visit&& visit);
// The cell's marching-cubes case: bit c set when corner c's value is below the iso level.
int CellCase(const GridCell& cell);
// The triangles of one cell into `out`, three vertices each; returns the vertex count (0 to 15).
int PolygonizeCell(const GridCell& cell, SurfaceVertex (&out)[kMaxCellVertices]);

template <class Visit> void ForEachSurfaceCell(const MetaballGrid& grid, Visit&& visit) {
    for (int i = 0; i < kGridCells; ++i)
        for (int j = 0; j < kGridCells; ++j)
            for (int k = 0; k < kGridCells; ++k)
                if (kEdgeTable[grid.cases[k][j][i]] != 0)
                    visit(grid.cells[k][j][i]);
}

// The environment-mapped metaball surface. The scene writes `time` and `lastTime` and sets the rotation
// before each Draw; everything else is recomputed from `time` in Render.
class CBalls : public GObject {
public:
    CBalls(); // builds the grid and configures sphere-map texture generation, once for the program

    void Render() override;                // moves the balls, runs the passes and emits the surface
    void BeginRender() override;           // sphere-map generation and normalising on
    void EndRender() override;             // and off again
    void SetTexParams() override;          // modulate, linear filters (the mipmap levels go unsampled)
    void Polygonize(const GridCell& cell); // emits one cell's triangles into Render's surface

    float time = 0;     // animation time, milliseconds
    float lastTime = 0; // the scene's previous raw time sample, milliseconds
    Ball balls[kBallCount];
    MetaballGrid grid;
};
