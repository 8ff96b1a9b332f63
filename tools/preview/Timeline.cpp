/*
 * Draws the show's timeline along the bottom of the frame and turns pointer positions on it back
 * into ticks. Drawing and hit testing both work out their geometry anew from the caller's state:
 * RowsFor gives the heights, ViewOf the span of ticks, and Scale maps between ticks and x. Because
 * they share these, a click lands on the tick drawn under it as long as both get the same text and
 * state. DrawTimeline paints in layers, the scenes and the music first and the playhead last. Of
 * what is worked out here, only the loudness strip is kept between frames, in LoudnessImage's
 * texture.
 */
#include "Timeline.h"

#include "Overlay.h"
#include "driver/Show.h"
#include "driver/ShowTime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSceneBarHeight = 18;
constexpr int kLoudnessHeight = 40;
constexpr int kGap = 2;    // between the scene bar and the music under it
constexpr int kReach = 12; // a click this far above or below the timeline still hits it
constexpr int kPlayheadWidth = 3;
constexpr int kAccentHeight = 8;
constexpr int kTickMarkHeight = 4;
constexpr float kTickMarksFrom = 6; // design pixels a tick: from here on each tick is marked
constexpr float kFloorDb = -40;     // the loudness drawn from here to full scale: the music moves above it
constexpr int kCutWidth = 2;
constexpr int kOffCutWidth = 4;
constexpr int kFlashHeight = 5;
constexpr int kBookmarkWidth = 5;
constexpr int kBookmarkHeight = 8;

constexpr float kLeft = kHudMargin;
constexpr float kWidth = kScreenWidth - 2 * kHudMargin;

// Taken in turn by scene number, so that neighbouring scenes can be told apart without a border.
const GLfloat kSceneShades[2][4] = {{0.35f, 0.35f, 0.45f, 0.75f}, {0.55f, 0.55f, 0.65f, 0.75f}};
const GLfloat kLoopedScene[4] = {0.9f, 0.55f, 0.1f, 0.85f};
const GLfloat kLoudness[4] = {0.25f, 0.6f, 0.85f, 0.8f};
const GLfloat kBarLine[4] = {0.8f, 0.9f, 1, 0.35f};
const GLfloat kSectionLine[4] = {0.8f, 0.9f, 1, 0.9f};
const GLfloat kAccent[4] = {1, 0.85f, 0.2f, 1};
const GLfloat kTickMark[4] = {1, 1, 1, 0.5f};
const GLfloat kCutOnTheMusic[4] = {1, 1, 1, 0.9f};
const GLfloat kCutOffTheMusic[4] = {1, 0.15f, 0.1f, 1};
const GLfloat kPlayhead[4] = {1, 1, 1, 1};
const GLfloat kFlashOver[4] = {1, 0.1f, 0.1f, 1};
const GLfloat kFlashNear[4] = {1, 0.6f, 0.1f, 1};
const GLfloat kRange[4] = {0.3f, 0.9f, 1, 0.35f};
const GLfloat kRangeEdge[4] = {0.3f, 0.9f, 1, 1};
const GLfloat kBookmark[4] = {0.3f, 1, 0.5f, 1};

// Rows from the bottom up: the loudness, the section names, the scene bar, the scenes' numbers.
struct Rows {
    float loudnessTop;
    float namesTop;
    float sceneTop;
    float numbersTop;
    float Bottom() const { return loudnessTop + kLoudnessHeight; }
};

// Two of the rows are as tall as a text line, so hit testing has to be given the same HudText as
// drawing, or clicks would be tested against other rows than those on the screen.
Rows RowsFor(const HudText& text) {
    Rows rows;
    rows.loudnessTop = kScreenHeight - kHudMargin - kLoudnessHeight;
    rows.namesTop = rows.loudnessTop - text.LineHeight();
    rows.sceneTop = rows.namesTop - kGap - kSceneBarHeight;
    rows.numbersTop = rows.sceneTop - text.LineHeight();
    return rows;
}

// Maps the view's first tick to kLeft and its last to kLeft + kWidth. In a view of ticks 1 to 61,
// tick 31 falls in the middle: (31 - 1) / 60 = 0.5.
struct Scale {
    TimelineView view;
    float X(double tick) const {
        // The divisor is at least 1, so that a view of a single tick does not divide by zero.
        return kLeft + kWidth * static_cast<float>((tick - view.first) / std::max(view.last - view.first, 1));
    }
    // The inverse of X, fractional and not clamped: an x left of kLeft gives a tick before the
    // view.
    double TickOf(float x) const { return view.first + (x - kLeft) / kWidth * (view.last - view.first); }
    float TickWidth() const { return kWidth / std::max(view.last - view.first, 1); }
    bool Shows(double tick) const { return tick >= view.first && tick <= view.last; }
};

// A colour as the bytes red, green, blue and alpha in memory order.
uint32_t Rgba(const GLfloat colour[4]) {
    uint32_t packed = 0;
    // Red goes into the lowest byte and alpha into the highest. Rounding takes 0.25 * 255 = 63.75
    // to 64, so kLoudness packs as 64, 153, 217, 204.
    for (int channel = 0; channel < 4; ++channel)
        packed |= static_cast<uint32_t>(std::lround(colour[channel] * 255)) << (8 * channel);
    return packed;
}

// Stays fractional, so that a bar line or an accent is drawn where it sounds, even between two
// ticks.
double SecondsToTicks(double seconds) {
    return seconds / TickSeconds(1);
}

void DrawScenes(HudText& text, const TimelineState& state, const Scale& scale, const Rows& rows) {
    const int scenes = static_cast<int>(state.sceneFirstTicks.size());
    for (int scene = 0; scene < scenes; ++scene) {
        // Clipped to the view, so a scene that began before it still gets its number, at the
        // timeline's left edge.
        const int first = std::max(state.sceneFirstTicks[scene], scale.view.first);
        const int end = scene + 1 < scenes ? state.sceneFirstTicks[scene + 1] : state.lastTick;
        if (end < scale.view.first || first > scale.view.last)
            continue;
        const float left = scale.X(first);
        const float right = scale.X(std::min(end, scale.view.last));
        const bool looped = state.looping && scene == state.scene;
        FillRect(left, rows.sceneTop, right - left, kSceneBarHeight,
                 looped ? kLoopedScene : kSceneShades[scene % 2]);
        text.Draw(std::to_string(scene), static_cast<int>(left) + kHudPadding,
                  static_cast<int>(rows.numbersTop) + kHudPadding, kHudBacking);
    }
}

// The loudest tick under a design pixel column, in dB.
float ColumnDb(const std::vector<float>& loudness, const Scale& scale, int column) {
    const int levels = static_cast<int>(loudness.size());
    // The ticks that the column touches: one that spans ticks 10.2 to 13.0 reads 10, 11 and 12,
    // one within 10.2 to 10.4 reads 10 alone.
    const int from = std::max(0, static_cast<int>(std::floor(scale.TickOf(kLeft + column))));
    const int to = std::min(levels - 1, static_cast<int>(std::ceil(scale.TickOf(kLeft + column + 1))) - 1);
    float db = kFloorDb;
    // max(from, to) still reads one tick when the view is a single tick, where `to` falls one
    // short of `from`. A column past the last level reads nothing and stays at kFloorDb, as does
    // every column when there are no levels.
    for (int tick = from; tick <= std::max(from, to) && tick < levels; ++tick)
        db = std::max(db, loudness[tick]);
    return db;
}

void DrawMusic(HudText& text, LoudnessImage& loudness, const MusicStructure& music, const Scale& scale,
               const Rows& rows) {
    // First, because the strip brings its own opaque or translucent backing and would cover the
    // lines drawn before it.
    loudness.Draw(music.loudness, scale.view, kLeft, rows.loudnessTop,
                  [&](int column) { return ColumnDb(music.loudness, scale, column); });
    for (double bar : music.bars) {
        const double tick = SecondsToTicks(bar);
        if (scale.Shows(tick))
            FillRect(scale.X(tick), rows.loudnessTop, 1, kLoudnessHeight, kBarLine);
    }
    const int sections = static_cast<int>(music.sections.size());
    for (int section = 0; section < sections; ++section) {
        const double tick = SecondsToTicks(music.sections[section].start);
        // The last section has no successor, so it runs to the end of the view.
        const double next =
            section + 1 < sections ? SecondsToTicks(music.sections[section + 1].start) : scale.view.last;
        if (next < scale.view.first || tick > scale.view.last)
            continue;
        // A section that began before the view has its name at the left edge, but no line, since
        // its start is not shown.
        const float left = scale.X(std::max<double>(tick, scale.view.first));
        if (scale.Shows(tick))
            FillRect(left, rows.namesTop, 1, rows.Bottom() - rows.namesTop, kSectionLine);
        // Named where the name fits before the next section.
        const std::string& name = music.sections[section].name;
        // The name starts two paddings in, and the third keeps it clear of the next section.
        if (scale.X(std::min<double>(next, scale.view.last)) - left > text.Width(name) + 3 * kHudPadding)
            text.Draw(name, static_cast<int>(left) + 2 * kHudPadding,
                      static_cast<int>(rows.namesTop) + kHudPadding, kHudBacking);
    }
    for (double accent : music.accents) {
        const double tick = SecondsToTicks(accent);
        if (scale.Shows(tick))
            FillRect(scale.X(tick) - 1, rows.Bottom() - kAccentHeight, 3, kAccentHeight, kAccent);
    }
}

void DrawTicks(const Scale& scale, const Rows& rows) {
    // Closer together than this, the marks would run into a solid line.
    if (scale.TickWidth() < kTickMarksFrom)
        return;
    for (int tick = scale.view.first; tick <= scale.view.last; ++tick)
        FillRect(scale.X(tick), rows.loudnessTop, 1, kTickMarkHeight, kTickMark);
}

void DrawFlashes(const std::vector<FlashMark>& marks, const Scale& scale, const Rows& rows) {
    for (const FlashMark& mark : marks) {
        if (mark.lastTick < scale.view.first || mark.firstTick > scale.view.last)
            continue;
        const float left = scale.X(std::max(mark.firstTick, scale.view.first));
        // A mark includes its last tick, hence the + 1: a flash on tick 10 alone runs from X(10)
        // to X(11). The width below is at least one pixel, so that a short flash still shows when
        // many ticks share a pixel.
        const float right = scale.X(std::min(mark.lastTick + 1, scale.view.last));
        FillRect(left, rows.sceneTop, std::max(right - left, 1.0f), kFlashHeight,
                 mark.over ? kFlashOver : kFlashNear);
    }
}

void DrawRange(const TimelineState& state, const Scale& scale, const Rows& rows) {
    // Each point that is set gets its edge, even without the other: with rangeIn 100 and rangeOut
    // 0 there is a line at 100 and no band.
    for (int point : {state.rangeIn, state.rangeOut})
        if (point > 0 && scale.Shows(point))
            FillRect(scale.X(point) - 1, rows.sceneTop - kHudPadding, 2, kSceneBarHeight + 2 * kHudPadding,
                     kRangeEdge);
    if (state.rangeIn == 0 || state.rangeOut <= state.rangeIn)
        return;
    const float left = scale.X(std::max(state.rangeIn, scale.view.first));
    const float right = scale.X(std::min(state.rangeOut, scale.view.last));
    // A range wholly outside the view clips to right <= left and draws nothing.
    if (right > left)
        FillRect(left, rows.sceneTop, right - left, kSceneBarHeight, kRange);
}

void DrawBookmarks(const std::map<int, std::string>& bookmarks, const Scale& scale, const Rows& rows) {
    for (const auto& [tick, unused] : bookmarks)
        if (scale.Shows(tick))
            FillRect(scale.X(tick) - kBookmarkWidth / 2.0f, rows.sceneTop - kBookmarkHeight, kBookmarkWidth,
                     kBookmarkHeight, kBookmark);
}

void DrawCuts(const TimelineState& state, const Scale& scale, const Rows& rows) {
    // From scene 1: the start of the first scene is no cut.
    for (size_t scene = 1; scene < state.sceneFirstTicks.size(); ++scene) {
        const int tick = state.sceneFirstTicks[scene];
        if (!scale.Shows(tick))
            continue;
        // Without music there is nothing to be off, so the cuts take the plain colour and width.
        const bool off = state.music && !state.music->OnTheMusic(tick);
        const int width = off ? kOffCutWidth : kCutWidth;
        // Across the scene bar and the loudness; the section names between them stay whole.
        const GLfloat* colour = off ? kCutOffTheMusic : kCutOnTheMusic;
        FillRect(scale.X(tick) - width / 2.0f, rows.sceneTop, width, kSceneBarHeight, colour);
        FillRect(scale.X(tick) - width / 2.0f, rows.loudnessTop, width, kLoudnessHeight, colour);
    }
}

} // namespace

LoudnessImage::~LoudnessImage() {
    // Zero until the first Draw, so an image that was never drawn makes no GL call here. Otherwise
    // the GL context must still be current.
    if (texture != 0)
        glDeleteTextures(1, &texture);
}

void LoudnessImage::Draw(const std::vector<float>& loudness, TimelineView view, float left, float top,
                         const std::function<float(int column)>& columnDb) {
    constexpr int kColumns = static_cast<int>(kWidth);
    const bool fresh = texture == 0;
    if (fresh) {
        texture = NewNearestTexture();
        pixels.resize(static_cast<size_t>(kColumns) * kLoudnessHeight);
    }
    // Bound before the check, as glTexImage2D fills whichever texture is bound.
    glBindTexture(GL_TEXTURE_2D, texture);
    // The levels are compared by address and count, not by value, which costs the same however
    // long the music is. The span counts too, so zooming or a moving zoomed view makes the strip
    // anew.
    if (fresh || madeFrom != loudness.data() || madeLevels != loudness.size() ||
        madeView.first != view.first || madeView.last != view.last) {
        // Rows top first, each pixel the loudness's colour where the column's level reaches, else the
        // backing's: the strip is one quad, its backing included.
        const uint32_t colour = Rgba(kLoudness), backing = Rgba(kHudBacking);
        for (int column = 0; column < kColumns; ++column) {
            // The floor gives 0 rows and full scale all 40: a level of -10 dB gives 40 * 30 / 40 =
            // 30, which colours rows 10 to 39.
            const int height =
                static_cast<int>(std::lround(kLoudnessHeight * (columnDb(column) - kFloorDb) / -kFloorDb));
            for (int row = 0; row < kLoudnessHeight; ++row)
                pixels[static_cast<size_t>(row) * kColumns + column] =
                    row >= kLoudnessHeight - height ? colour : backing;
        }
        // Pixel store settings belong to the context, so an upload elsewhere may have changed
        // them; these two describe rows without gaps between them.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kColumns, kLoudnessHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        madeFrom = loudness.data(), madeLevels = loudness.size(), madeView = view;
    }
    DrawTexture(texture, left, top, kColumns, kLoudnessHeight);
}

// For a lastTick of 1000 the halves are 500, 250, 125, 62 and 31, so the answer is 4. A show
// shorter than two minimum views cannot be zoomed at all.
int MostZoom(int lastTick) {
    int zoom = 0;
    while ((lastTick >> (zoom + 1)) >= kMinViewTicks)
        ++zoom;
    return zoom;
}

// A held span wins over zoom and playhead. Without it a zoomed view follows the playhead, so
// during a drag the same x would come to mean another tick.
TimelineView ViewOf(const TimelineState& state) {
    if (state.held.last > 0)
        return state.held;
    const int zoom = std::clamp(state.zoom, 0, MostZoom(state.lastTick));
    if (zoom == 0)
        return {1, state.lastTick};
    const int span = std::max(kMinViewTicks, state.lastTick >> zoom);
    // Centred on the playhead, then pushed back inside the show. With 1000 ticks at zoom 2 the
    // span is 250: tick 400 shows 275 to 525, tick 990 shows 750 to 1000. The inner max keeps
    // clamp's upper bound from falling below its lower one.
    const int first = std::clamp(state.tick - span / 2, 1, std::max(1, state.lastTick - span));
    return {first, std::min(first + span, state.lastTick)};
}

// The order is the layering: whatever is drawn later lies over what came before, so the cuts cross
// the music and the playhead stays on top. Music, flashes and bookmarks are optional, and a null
// pointer leaves out that layer.
void DrawTimeline(HudText& text, LoudnessImage& loudness, const TimelineState& state) {
    const Rows rows = RowsFor(text);
    const Scale scale{ViewOf(state)};
    DrawScenes(text, state, scale, rows);
    if (state.music)
        DrawMusic(text, loudness, *state.music, scale, rows);
    DrawTicks(scale, rows);
    if (state.flashes)
        DrawFlashes(*state.flashes, scale, rows);
    DrawRange(state, scale, rows);
    if (state.bookmarks)
        DrawBookmarks(*state.bookmarks, scale, rows);
    DrawCuts(state, scale, rows);
    // As wide as a tick once ticks are wider than kPlayheadWidth, so that zoomed in it covers the
    // whole tick.
    const float width = std::max<float>(kPlayheadWidth, scale.TickWidth());
    FillRect(scale.X(state.tick) - width / 2, rows.sceneTop - kHudPadding, width,
             rows.Bottom() - rows.sceneTop + 2 * kHudPadding, kPlayhead);
}

// Zero can stand for a miss because the spans that ViewOf works out begin at tick 1. The reach
// widens the target only up and down; x has to lie on the timeline itself.
int TimelineTickAt(const HudText& text, int x, int y, const TimelineState& state) {
    const Rows rows = RowsFor(text);
    if (y < rows.sceneTop - kReach || y > rows.Bottom() + kReach || x < kLeft || x > kLeft + kWidth)
        return 0;
    return static_cast<int>(std::lround(Scale{ViewOf(state)}.TickOf(static_cast<float>(x))));
}

// Needs no height, so a drag that strays above or below the timeline goes on, and one past either
// end stays at the first or last tick shown.
int TimelineTickAlong(int x, const TimelineState& state) {
    const Scale scale{ViewOf(state)};
    return std::clamp(static_cast<int>(std::lround(scale.TickOf(static_cast<float>(x)))), scale.view.first,
                      scale.view.last);
}

// The way back from TimelineTickAt, with only x and y of the rectangle used. When ticks are
// narrower than a pixel several share one point, and a tick outside the view gives an x off the
// timeline.
SDL_Rect TimelinePoint(const HudText& text, int tick, const TimelineState& state) {
    const Rows rows = RowsFor(text);
    const auto x = static_cast<Sint16>(std::lround(Scale{ViewOf(state)}.X(tick)));
    return {x, static_cast<Sint16>(rows.sceneTop + kSceneBarHeight / 2), 0, 0};
}

int TimelineTop(const HudText& text) {
    return static_cast<int>(RowsFor(text).numbersTop);
}
