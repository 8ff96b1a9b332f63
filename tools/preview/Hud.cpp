#include "Hud.h"

#include "Overlay.h"
#include "driver/Show.h"
#include "driver/ShowTime.h"

#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr int kFontPoints = 16;
constexpr int kMargin = 8;     // design pixels between the HUD and the frame's edges
constexpr int kPadding = 4;    // around the text on its backing
constexpr int kBarHeight = 18; // the timeline bar
constexpr int kBarReach = 12;  // a click this far above or below the bar still hits it
constexpr int kPlayheadWidth = 3;

constexpr float kBarLeft = kMargin;
constexpr float kBarWidth = kScreenWidth - 2 * kMargin;
constexpr float kBarTop = kScreenHeight - kMargin - kBarHeight;

const GLfloat kBacking[4] = {0, 0, 0, 0.6f};
const GLfloat kNoticeBacking[4] = {0.55f, 0.05f, 0.05f, 0.85f};
constexpr int kNoticeLines = 4; // a longer notice is cut: the terminal has all of it
const GLfloat kSceneShades[2][4] = {{0.35f, 0.35f, 0.45f, 0.75f}, {0.55f, 0.55f, 0.65f, 0.75f}};
const GLfloat kLoopedScene[4] = {0.9f, 0.55f, 0.1f, 0.85f};
const GLfloat kPlayhead[4] = {1, 1, 1, 1};
const SDL_Color kTextColour = {255, 255, 255, 0};

float BarX(int tick, int lastTick) {
    return kBarLeft +
           kBarWidth * static_cast<float>(tick - 1) / static_cast<float>(std::max(lastTick - 1, 1));
}

// Blended text with its top-left corner at design point (x, y).
void DrawText(TTF_Font* font, const std::string& text, int x, int y, const GLfloat* backing = kBacking) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), kTextColour);
    if (!glyphs)
        return;
    FillRect(x - kPadding, y - kPadding, glyphs->w + 2 * kPadding, glyphs->h + 2 * kPadding, backing);
    // The font's surfaces are 32-bit words of alpha, red, green and blue, rows top first.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, glyphs->pitch / 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelZoom(1, -1);
    glWindowPos2i(x, kScreenHeight - y);
    SDL_LockSurface(glyphs);
    glDrawPixels(glyphs->w, glyphs->h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, glyphs->pixels);
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
}

void DrawTimeline(TTF_Font* font, const HudState& state) {
    const int scenes = static_cast<int>(state.sceneFirstTicks.size());
    for (int scene = 0; scene < scenes; ++scene) {
        const float left = BarX(state.sceneFirstTicks[scene], state.lastTick);
        const float right = scene + 1 < scenes ? BarX(state.sceneFirstTicks[scene + 1], state.lastTick)
                                               : kBarLeft + kBarWidth;
        const bool looped = state.looping && scene == state.scene;
        FillRect(left, kBarTop, right - left, kBarHeight, looped ? kLoopedScene : kSceneShades[scene % 2]);
        if (font)
            DrawText(font, std::to_string(scene), static_cast<int>(left) + kPadding,
                     static_cast<int>(kBarTop) - kBarHeight - kPadding);
    }
    const float playhead = BarX(state.tick, state.lastTick);
    FillRect(playhead - kPlayheadWidth / 2.0f, kBarTop - kPadding, kPlayheadWidth, kBarHeight + 2 * kPadding,
             kPlayhead);
}

} // namespace

std::string ShowClock(int tick) {
    const long millis = std::lround(TickSeconds(tick) * 1000);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%03ld", millis / 60000, millis / 1000 % 60, millis % 1000);
    return text;
}

Hud::Hud() {
    font = TTF_OpenFont(kFontPath, kFontPoints);
    if (!font)
        std::printf("show-preview: no HUD text: %s\n", TTF_GetError());
}

Hud::~Hud() {
    if (font)
        TTF_CloseFont(font);
}

void Hud::Draw(const HudState& state) {
    const Overlay overlay;
    if (font) {
        const std::string mode =
            std::string(state.paused ? "paused" : "playing") + (state.looping ? ", looping" : "");
        DrawText(font,
                 ShowClock(state.tick) + "  tick " + std::to_string(state.tick) + "  scene " +
                     std::to_string(state.scene) + " " + state.sceneName + "  " + mode,
                 kMargin + kPadding, kMargin + kPadding);
    }
    DrawTimeline(font, state);
    DrawNotice(state.notice);
}

void Hud::DrawNotice(const std::string& notice) {
    if (!font || notice.empty())
        return;
    const Overlay overlay;
    int advance = 0;
    TTF_SizeUTF8(font, "M", &advance, nullptr);
    const size_t columns = static_cast<size_t>((kScreenWidth - 4 * kMargin) / std::max(advance, 1));
    const int lineHeight = TTF_FontLineSkip(font) + 2 * kPadding;
    int y = kMargin + kPadding + lineHeight + kPadding;
    // Broken at the last space that fits, or mid-word when none does.
    for (size_t at = 0, line = 0; at < notice.size() && line < kNoticeLines; ++line) {
        size_t length = std::min(columns, notice.size() - at);
        const size_t space = notice.rfind(' ', at + length - 1);
        if (at + length < notice.size() && space != std::string::npos && space > at)
            length = space - at + 1;
        DrawText(font, notice.substr(at, length), kMargin + kPadding, y, kNoticeBacking);
        at += length;
        y += lineHeight;
    }
}

int Hud::TickAt(int x, int y, const HudState& state) const {
    if (y < kBarTop - kBarReach || y > kBarTop + kBarHeight + kBarReach || x < kBarLeft ||
        x > kBarLeft + kBarWidth)
        return 0;
    return 1 + static_cast<int>(std::lround((x - kBarLeft) / kBarWidth * (state.lastTick - 1)));
}

SDL_Rect Hud::BarPoint(int tick, const HudState& state) {
    const auto x = static_cast<Sint16>(std::lround(BarX(tick, state.lastTick)));
    return {x, static_cast<Sint16>(kBarTop + kBarHeight / 2), 0, 0};
}
