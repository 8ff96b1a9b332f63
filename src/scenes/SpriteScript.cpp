/*
 * Draws a scene from a table of timed rows. Run picks the rows that cover the clock reading,
 * RowStep turns the time into a step count, and DrawLayer places and draws each layer at that
 * step. The started flags, the segment start and the walk frame last across calls, so one script
 * object follows one forward run of the clock.
 */
#include "scenes/SpriteScript.h"

#include "gfx/GPixMap.h"

#include <cassert>

namespace {

constexpr uint32_t kWalkCycle = 15;    // steps of one walk cycle
constexpr uint32_t kWalkHoldSteps = 9; // the frame holds for the first 9 steps of a cycle
                                       // and changes every frame in the rest

int Evaluate(const ScriptCoord& c, uint32_t step) {
    if (c.factor == 0)
        return c.base;
    // The division comes first and drops the remainder: base 688, factor 1 and divisor 2 give 690
    // at both step 4 and step 5.
    return c.base + c.factor * static_cast<int>(step / static_cast<uint32_t>(c.divisor));
}

} // namespace

Position LayerPosition(const ScriptLayer& layer, uint32_t step) {
    return {Evaluate(layer.x, step), Evaluate(layer.y, step)};
}

int NextWalkFrame(int walkFrame, uint32_t step) {
    // Steps 0 to 8 of a cycle keep the frame, while steps 9 to 14 advance it on every call, so the
    // leg speed there follows the frame rate.
    if (step % kWalkCycle < kWalkHoldSteps)
        return walkFrame;
    return (walkFrame + 1) % kWalkFrames;
}

SpriteScript::SpriteScript(const int (&walkSprites)[kWalkFrames]) {
    for (int i = 0; i < kWalkFrames; ++i)
        this->walkSprites[i] = walkSprites[i];
}

void SpriteScript::Run(const ScriptRow* rows, std::size_t count, uint32_t t, GPixMap* const* sprites,
                       std::size_t firstRow) {
    assert(firstRow + count <= kMaxScriptRows);
    for (std::size_t i = 0; i < count; ++i) {
        const ScriptRow& row = rows[i];
        // Both ends are inclusive, so a reading exactly on a shared boundary draws both rows, the
        // later one on top.
        if (t < row.from || t > row.to)
            continue;
        const uint32_t step = RowStep(row, firstRow + i, t);
        for (const ScriptLayer& layer : row.layers) {
            if (layer.kind == LayerKind::None)
                break;
            DrawLayer(layer, step, sprites);
        }
    }
}

uint32_t SpriteScript::RowStep(const ScriptRow& row, std::size_t number, uint32_t t) {
    if (row.stepMicros == 0)
        return 0;
    // Steps count from the first frame that reaches the row, not from its nominal start: first
    // reached at 5210000 with 8000 per step, a reading of 5226000 gives step 2. All rows share one
    // segment start, so moving rows have to follow one another in time.
    if (!segmentStarted[number]) {
        segmentStarted[number] = true;
        segmentStart = t;
    }
    return (t - segmentStart) / row.stepMicros;
}

void SpriteScript::DrawLayer(const ScriptLayer& layer, uint32_t step, GPixMap* const* sprites) {
    // Zero means the layer is never hidden. A hidden walk layer also leaves the walk frame
    // unchanged.
    if (layer.hiddenFromStep != 0 && step >= layer.hiddenFromStep)
        return;
    GPixMap* map = sprites[layer.kind == LayerKind::Walk ? walkSprites[walkFrame] : layer.sprite];
    if (map) {
        if (layer.kind != LayerKind::Background) {
            const Position at = LayerPosition(layer, step);
            map->SetPos(static_cast<float>(at.x), static_cast<float>(at.y));
        }
        map->Draw();
    }
    // The sprite is chosen before the counter moves on.
    if (layer.kind == LayerKind::Walk)
        walkFrame = NextWalkFrame(walkFrame, step);
}
