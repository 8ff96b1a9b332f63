#pragma once

#include <GL/gl.h>
#include <SDL_ttf.h>

#include <map>
#include <string>

// The HUD's text, set in a font from the system's fonts (without it, no text is drawn), at a size that stays
// legible however small the window that the 1024x768 frame is scaled into: never under kMinScreenPoints on
// the screen. Lines are rendered once and kept in textures while they are drawn: a textured quad costs the GL
// a fraction of what putting the pixels themselves does, each time.
class HudText {
public:
    HudText();
    ~HudText();
    HudText(const HudText&) = delete;
    HudText& operator=(const HudText&) = delete;

    // The window that shows the frame, scaled with its 4:3 shape kept.
    void FitWindow(int width, int height);
    bool Ready() const { return font != nullptr; }
    int Points() const { return points; }
    int LineHeight() const; // in design pixels, with the backing's padding
    int Width(const std::string& text) const;
    // Blended text on `backing` with its top-left corner at design point (x, y); returns its width.
    int Draw(const std::string& text, int x, int y, const GLfloat* backing);

private:
    void Open(int newPoints);
    void Forget(); // the kept lines

    TTF_Font* font = nullptr;
    int points = 0;
    struct Line {
        GLuint texture;
        int width;
        int height;
    };
    const Line* Kept(const std::string& text); // null when the font cannot render it
    std::map<std::string, Line> kept;
};

constexpr int kHudPadding = 4; // around the text on its backing
