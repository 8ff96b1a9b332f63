/*
 * Renders each distinct text once into a texture and draws it from there on later calls. Draw asks
 * Kept for the line, and Kept renders it if it is new. A change of font size goes through Open,
 * which drops the kept lines because they were rendered at the old size.
 */
#include "HudText.h"

#include "Overlay.h"
#include "driver/Show.h"

#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr int kFontPoints = 16;         // in a window that shows the frame pixel for pixel
constexpr double kMinScreenPoints = 12; // the least that stays legible on the screen
constexpr size_t kMostKeptLines = 256;  // more distinct lines than a HUD shows at once: start again
const SDL_Color kTextColour = {255, 255, 255, 0};

} // namespace

HudText::HudText() {
    Open(kFontPoints);
}

HudText::~HudText() {
    // Deleting textures needs the GL context, so this object must go before the context does.
    Forget();
    if (font)
        TTF_CloseFont(font);
}

void HudText::FitWindow(int width, int height) {
    const double scale =
        std::min(static_cast<double>(width) / kScreenWidth, static_cast<double>(height) / kScreenHeight);
    // Half the frame's size gives ceil(12 / 0.5) = 24 points, which show as 12; at full size the
    // 16 wins. The floor of 0.01 keeps a window of no size from dividing by zero.
    const int wanted =
        std::max(kFontPoints, static_cast<int>(std::ceil(kMinScreenPoints / std::max(scale, 0.01))));
    if (wanted != points)
        Open(wanted);
}

void HudText::Open(int newPoints) {
    // Opened before the old font is closed: on failure the old font and size stay in use, and
    // FitWindow tries again at its next call.
    TTF_Font* opened = TTF_OpenFont(kFontPath, newPoints);
    if (!opened) {
        if (!font)
            std::printf("show-preview: no HUD text: %s\n", TTF_GetError());
        return;
    }
    Forget();
    if (font)
        TTF_CloseFont(font);
    font = opened;
    points = newPoints;
}

void HudText::Forget() {
    for (auto& [unused, line] : kept)
        glDeleteTextures(1, &line.texture);
    kept.clear();
}

int HudText::LineHeight() const {
    return font ? TTF_FontLineSkip(font) + 2 * kHudPadding : 0;
}

int HudText::Width(const std::string& text) const {
    int width = 0;
    if (font)
        TTF_SizeUTF8(font, text.c_str(), &width, nullptr);
    return width;
}

const HudText::Line* HudText::Kept(const std::string& text) {
    const auto found = kept.find(text);
    if (found != kept.end())
        return &found->second;
    // This frees every line, so a pointer from an earlier call of Kept must not be held across the
    // next.
    if (kept.size() >= kMostKeptLines)
        Forget();
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), kTextColour);
    if (!glyphs)
        return nullptr;
    const Line line{NewNearestTexture(), glyphs->w, glyphs->h};
    // The font's surfaces are 32-bit words of alpha, red, green and blue, rows top first.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, glyphs->pitch / 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    SDL_LockSurface(glyphs);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, glyphs->w, glyphs->h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 glyphs->pixels);
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
    return &kept.emplace(text, line).first->second;
}

int HudText::Draw(const std::string& text, int x, int y, const GLfloat* backing) {
    if (!font || text.empty())
        return 0;
    const Line* line = Kept(text);
    if (!line)
        return 0;
    // The backing reaches past the text on all sides: 100 by 20 at (14, 14) fills 108 by 28 from
    // (10, 10).
    FillRect(x - kHudPadding, y - kHudPadding, line->width + 2 * kHudPadding, line->height + 2 * kHudPadding,
             backing);
    DrawTexture(line->texture, x, y, line->width, line->height);
    return line->width;
}
