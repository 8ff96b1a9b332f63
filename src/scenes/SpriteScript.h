#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

class GPixMap;

// One coordinate of a script layer, in design pixels: base + factor * (step div divisor), step being the
// row's count of steps since its first frame. A still coordinate has factor 0.
struct ScriptCoord {
    int base;
    int factor;
    int divisor;
};

constexpr ScriptCoord Still(int value) {
    return {value, 0, 1};
}

// What a layer of a script row draws.
enum class LayerKind {
    None,       // ends a row's layers (the value-initialised layer)
    Background, // drawn where it stands, never moved
    Sprite,     // placed at (x, y), then drawn
    Walk,       // the walk's current frame placed at (x, y); the frame counter then advances
};

struct ScriptLayer {
    LayerKind kind;
    int sprite; // index into the scene's pixel maps; unused by a walk layer
    ScriptCoord x, y;
    uint32_t hiddenFromStep; // the layer is skipped from this step on; 0: never hidden
};

constexpr ScriptLayer Background(int sprite) {
    return {LayerKind::Background, sprite, {}, {}, 0};
}
constexpr ScriptLayer Place(int sprite, ScriptCoord x, ScriptCoord y, uint32_t hiddenFromStep = 0) {
    return {LayerKind::Sprite, sprite, x, y, hiddenFromStep};
}
constexpr ScriptLayer Place(int sprite, int x, int y) {
    return Place(sprite, Still(x), Still(y));
}
constexpr ScriptLayer Walk(ScriptCoord x, int y) {
    return {LayerKind::Walk, 0, x, Still(y), 0};
}

constexpr std::size_t kMaxRowLayers = 4;

// A row of a scene's timeline: a window of scene time, inclusive at both ends, and the layers drawn in it in
// order. A moving row (stepMicros > 0) takes its start time in its first frame and counts its step as
// (t - start) div stepMicros; a still row's step is always 0.
struct ScriptRow {
    uint32_t from, to; // microseconds of scene time
    uint32_t stepMicros;
    ScriptLayer layers[kMaxRowLayers];
};

struct Position {
    int x, y;
};

// Where a layer goes at a step of its row.
Position LayerPosition(const ScriptLayer& layer, uint32_t step);

// The walk's frame counter after a frame drawn at step s (one pixel per step): it moves on to the next of
// the three frames while s mod 15 lies in 9 to 14 and holds otherwise.
int NextWalkFrame(int walkFrame, uint32_t step);

constexpr std::size_t kMaxScriptRows = 32;
constexpr int kWalkFrames = 3;

// The running state of one scene's timeline: the start time of the moving row in progress, which moving rows
// have started, and the walk's frame counter. Nothing here is reset: each row starts once per program.
class SpriteScript {
public:
    // The pixel maps that walk layers draw for frames 0, 1 and 2 are sprites[walkSprites[frame]].
    explicit SpriteScript(const int (&walkSprites)[kWalkFrames]);

    // Runs every row whose window holds t, in order, so a frame on a shared boundary runs both rows.
    // `firstRow` numbers the rows, for scenes that keep their timeline in more than one table.
    void Run(const ScriptRow* rows, std::size_t count, uint32_t t, GPixMap* const* sprites,
             std::size_t firstRow = 0);
    template <std::size_t N>
    void Run(const ScriptRow (&rows)[N], uint32_t t, GPixMap* const* sprites, std::size_t firstRow = 0) {
        static_assert(N <= kMaxScriptRows, "too many script rows");
        Run(rows, N, t, sprites, firstRow);
    }

private:
    uint32_t RowStep(const ScriptRow& row, std::size_t number, uint32_t t);
    void DrawLayer(const ScriptLayer& layer, uint32_t step, GPixMap* const* sprites);

    int walkSprites[kWalkFrames];
    uint32_t segmentStart = 0;                  // scene time of the running moving row's first frame
    std::bitset<kMaxScriptRows> segmentStarted; // by row number
    int walkFrame = 0;                          // 0, 1 or 2
};
