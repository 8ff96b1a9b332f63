/*
 * Words the show's state as short parts, packs them into lines at the top and draws the timeline
 * and the cost graph below. Draw counts the lines it used, so that the notice starts beneath them.
 */
#include "Hud.h"

#include "Overlay.h"
#include "driver/Show.h"
#include "driver/ShowTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const GLfloat kNoticeBacking[4] = {0.55f, 0.05f, 0.05f, 0.85f};
constexpr int kNoticeLines = 4; // a longer notice is cut: the terminal has all of it

} // namespace

std::string ShowClock(int tick) {
    // Rounded to whole milliseconds before it is split, so that the carry reaches the minutes:
    // 59.9996 s reads 1:00.000, not 0:60.000.
    const long millis = std::lround(TickSeconds(tick) * 1000);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%ld:%02ld.%03ld", millis / 60000, millis / 1000 % 60, millis % 1000);
    return clock;
}

void Hud::Draw(const HudState& state) {
    const Overlay overlay;
    std::string mode = std::string(state.paused ? "paused" : "playing") + (state.looping ? ", looping" : "");
    if (state.speed != "1")
        mode += ", speed " + state.speed;
    if (state.rangeIn > 0 && state.rangeOut > state.rangeIn)
        mode += ", range " + ShowClock(state.rangeIn) + "-" + ShowClock(state.rangeOut);
    // Each zoom step doubles, so 3 reads x8; the cap keeps the text to the most that MostZoom
    // gives for this show.
    if (state.zoom > 0)
        mode += ", zoom x" + std::to_string(1 << std::min(state.zoom, MostZoom(state.lastTick)));
    std::vector<std::string> parts = {ShowClock(state.tick), "tick " + std::to_string(state.tick),
                                      "scene " + std::to_string(state.scene) + " " + state.sceneName, mode};
    if (state.bookmarks && state.bookmarks->count(state.tick))
        parts.push_back("bookmark: " + state.bookmarks->at(state.tick));
    // As many parts a line as fit the frame: the text grows in a small window.
    int lines = 0;
    std::string line;
    for (const std::string& part : parts) {
        const std::string longer = line.empty() ? part : line + "  " + part;
        // A part too wide for any line still gets one of its own, since an empty line takes
        // whatever comes.
        if (!line.empty() && text.Width(longer) > kScreenWidth - 2 * (kHudMargin + kHudPadding)) {
            text.Draw(line, kHudMargin + kHudPadding, kHudMargin + kHudPadding + lines++ * text.LineHeight(),
                      kHudBacking);
            line = part;
        } else {
            line = longer;
        }
    }
    text.Draw(line, kHudMargin + kHudPadding, kHudMargin + kHudPadding + lines++ * text.LineHeight(),
              kHudBacking);
    DrawTimeline(text, loudness, state);
    if (state.cost)
        state.cost->Draw(text, kScreenWidth - kHudMargin, TimelineTop(text) - kHudPadding);
    DrawNotice(state.notice, lines);
}

void Hud::DrawNotice(const std::string& notice, int linesAbove) {
    if (!text.Ready() || notice.empty())
        return;
    // Needed here as well, because the notice can be drawn without Draw around it.
    const Overlay overlay;
    // The font is monospaced, so one letter's width gives the columns; the max keeps a zero width
    // from dividing.
    const size_t columns =
        static_cast<size_t>((kScreenWidth - 4 * kHudMargin) / std::max(text.Width("M"), 1));
    const int lineHeight = text.LineHeight();
    int y = kHudMargin + kHudPadding + linesAbove * lineHeight + kHudPadding;
    // Broken at the last space that fits, or mid-word when none does.
    for (size_t at = 0, line = 0; at < notice.size() && line < kNoticeLines; ++line) {
        size_t length = std::min(columns, notice.size() - at);
        // The search runs backwards from the last column, and `space > at` refuses a space from an
        // earlier line. The space stays at the line's end: with 10 columns, "error: missing file"
        // breaks after 7 characters, then after 8, and leaves "file".
        const size_t space = notice.rfind(' ', at + length - 1);
        if (at + length < notice.size() && space != std::string::npos && space > at)
            length = space - at + 1;
        text.Draw(notice.substr(at, length), kHudMargin + kHudPadding, y, kNoticeBacking);
        at += length;
        y += lineHeight;
    }
}
