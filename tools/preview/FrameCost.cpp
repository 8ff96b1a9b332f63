/*
 * Keeps the latest drawing times in a ring and draws them as bars that end at the right edge. Add
 * moves `next`, from which both Last and Draw work out their places.
 */
#include "FrameCost.h"

#include "Overlay.h"

#include "driver/ShowTime.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kKeptFrames = 150; // five seconds of ticks
constexpr int kGraphHeight = 36;    // design pixels for two ticks' time: the tick's line halfway up
constexpr int kBarWidth = 1;
const GLfloat kWithinTick[4] = {0.3f, 0.85f, 0.4f, 0.9f};
const GLfloat kOverTick[4] = {1, 0.2f, 0.15f, 1};
const GLfloat kTickLine[4] = {1, 1, 1, 0.6f};

double TickMs() {
    return TickSeconds(1) * 1000;
}

} // namespace

void FrameCost::Add(double milliseconds) {
    if (costs.size() < kKeptFrames) {
        costs.push_back(milliseconds);
        // While the ring fills, `next` equals the size, so after three costs Last reads (3 + 3 -
        // 1) % 3 = 2. At 150 it wraps to 0, the oldest, which is overwritten next.
        next = costs.size() % kKeptFrames;
        return;
    }
    costs[next] = milliseconds;
    next = (next + 1) % kKeptFrames;
}

void FrameCost::Draw(HudText& text, int right, int bottom) const {
    const int width = static_cast<int>(kKeptFrames) * kBarWidth;
    const int left = right - width;
    const int top = bottom - kGraphHeight;
    FillRect(left, top, width, kGraphHeight, kHudBacking);
    // Oldest on the left.
    for (size_t i = 0; i < costs.size(); ++i) {
        const double cost = costs[(next + i) % costs.size()];
        // Full height means two ticks or more: a frame of one and a half ticks gets 0.75 * 36 = 27
        // pixels.
        const float height = static_cast<float>(std::min(cost / (2 * TickMs()), 1.0) * kGraphHeight);
        const float x = static_cast<float>(right - static_cast<int>(costs.size() - i) * kBarWidth);
        FillRect(x, bottom - height, kBarWidth, height, cost > TickMs() ? kOverTick : kWithinTick);
    }
    FillRect(left, top + kGraphHeight / 2.0f, width, 1, kTickLine);
    char label[48];
    std::snprintf(label, sizeof label, "draw %.1f / %.0f ms", Last(), TickMs());
    text.Draw(label, right - text.Width(label), top - text.LineHeight() + kHudPadding, kHudBacking);
}
