/*
 * Plays the show and keeps a shrunken copy of the frame at each multiple of everySeconds, then
 * pastes the copies, labelled with time and scene, into a grid saved as one PNG. The sheet is
 * composed only after the play, because its size depends on how many thumbnails were taken.
 * Nothing is written when the play fails or draws no frame.
 */
#include "BitmapFont.h"
#include "RenderCommands.h"
#include "RgbImage.h"

#include <cstdio>

namespace {

constexpr int kShrink = 4; // 1024x768 frames become 256x192
constexpr int kColumns = 6;
constexpr int kMargin = 8;
constexpr int kLabelScale = 2;
constexpr int kLabelLine = kGlyphHeight * kLabelScale + 4;
constexpr int kLabelHeight = 2 * kLabelLine;
constexpr RgbColour kLabelColour{230, 230, 230};
constexpr uint8_t kBackgroundGrey = 40;

struct Thumbnail {
    RgbImage picture;
    std::string time;  // "12.345 s"
    std::string scene; // "3 CJumpHero"
};

RgbImage ComposeSheet(const std::vector<Thumbnail>& thumbnails) {
    const int cellWidth = kScreenWidth / kShrink + kMargin;
    const int cellHeight = kScreenHeight / kShrink + kLabelHeight + kMargin;
    const int count = static_cast<int>(thumbnails.size());
    const int columns = count < kColumns ? count : kColumns;
    // Rounds up, so that a part-filled last row still gets its height: 7 thumbnails give (7 + 5) /
    // 6 = 2 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    // Each cell carries a margin on its right and bottom; the extra one makes the left and top
    // edges.
    RgbImage sheet(columns * cellWidth + kMargin, rows * cellHeight + kMargin);
    std::fill(sheet.pixels.begin(), sheet.pixels.end(), kBackgroundGrey);
    for (int i = 0; i < count; ++i) {
        const int x = kMargin + (i % kColumns) * cellWidth;
        const int y = kMargin + (i / kColumns) * cellHeight;
        const Thumbnail& thumbnail = thumbnails[i];
        Paste(sheet, thumbnail.picture, x, y);
        const int labelTop = y + thumbnail.picture.height + 2;
        DrawText(sheet, x, labelTop, thumbnail.time, kLabelScale, kLabelColour);
        DrawText(sheet, x, labelTop + kLabelLine, thumbnail.scene, kLabelScale, kLabelColour);
    }
    return sheet;
}

} // namespace

int RunSheet(OfflineShow& show, const RenderOptions& options) {
    std::vector<Thumbnail> thumbnails;
    int next = 0; // index of the next sheet time: 0, every, 2 x every, ...
    const bool ended = show.Play([&](const PresentedTick& presented) {
        if (presented.tick < NearestTick(next * options.everySeconds))
            return true;
        // Passes over the sheet times that this frame already covers, so a late frame gives one
        // thumbnail: with times due at ticks 0, 10, 20 and 30, a frame at tick 25 leaves 30 next.
        while (NearestTick(next * options.everySeconds) <= presented.tick)
            ++next;
        char time[32];
        std::snprintf(time, sizeof time, "%.3f s", TickSeconds(presented.tick));
        thumbnails.push_back({Shrink(ReadBackFrame(kScreenWidth, kScreenHeight), kShrink), time,
                              std::to_string(presented.scene) + " " + show.SceneName(presented.scene)});
        return true;
    });
    if (!ended)
        return 1;
    if (thumbnails.empty()) {
        std::fprintf(stderr, "show-render: the show drew no frame\n");
        return 1;
    }
    std::string error;
    if (!WritePng(options.out, ComposeSheet(thumbnails), error)) {
        std::fprintf(stderr, "show-render: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu frames\n", options.out.c_str(), thumbnails.size());
    return 0;
}
