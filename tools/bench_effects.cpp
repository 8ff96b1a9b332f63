// Micro-benchmarks of the per-frame geometry of the effect scenes, without the cost of the GL calls:
// the tube's rebuild and the metaball passes (field, normals, classification and interpolation).
#include "scenes/CBalls.h"
#include "scenes/CTunnel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kMillisPerTick = 33.0f;
constexpr float kPhasePerTick = 2.357f; // 33 ms of 14-ms phase steps

struct Field {
    std::unique_ptr<MetaballGrid> grid = std::make_unique<MetaballGrid>();
    Ball balls[kBallCount] = {{{0, 0, 0}, 0.35f}, {{0, 0, 0}, 0.35f}};
    float time = 0;

    Field() {
        BuildGrid(*grid);
        Next();
    }
    void Next() {
        time += kMillisPerTick;
        MoveBalls(time, balls);
        SampleField(balls, *grid);
        EstimateNormals(*grid);
    }
};

// Classification, then interpolation of every crossed cell in drawing order; returns the vertex count so
// nothing is optimised away.
int ExtractAll(MetaballGrid& grid) {
    ClassifyCells(grid);
    int vertices = 0;
    SurfaceVertex out[kMaxCellVertices];
    ForEachSurfaceCell(grid, [&](const GridCell& cell) {
        vertices += PolygonizeCell(cell, out);
        benchmark::DoNotOptimize(out);
    });
    return vertices;
}

void BM_TunnelRebuild(benchmark::State& state) {
    TunnelGrid points;
    float phase = 0;
    for (auto _ : state) {
        BuildTunnelGrid(phase, points);
        benchmark::DoNotOptimize(points);
        phase += kPhasePerTick;
    }
}
BENCHMARK(BM_TunnelRebuild);

void BM_MetaballFieldPass(benchmark::State& state) {
    Field field;
    for (auto _ : state) {
        field.time += kMillisPerTick;
        MoveBalls(field.time, field.balls);
        SampleField(field.balls, *field.grid);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MetaballFieldPass);

void BM_MetaballNormalPass(benchmark::State& state) {
    Field field;
    for (auto _ : state) {
        EstimateNormals(*field.grid);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MetaballNormalPass);

void BM_MetaballExtraction(benchmark::State& state) {
    Field field;
    int vertices = 0;
    for (auto _ : state)
        vertices = ExtractAll(*field.grid);
    state.counters["vertices"] = vertices;
}
BENCHMARK(BM_MetaballExtraction);

// One frame of the surface: all passes together.
void BM_MetaballAllPasses(benchmark::State& state) {
    Field field;
    for (auto _ : state) {
        field.Next();
        benchmark::DoNotOptimize(ExtractAll(*field.grid));
    }
}
BENCHMARK(BM_MetaballAllPasses);

} // namespace
