/*
 * Writes the back buffer to a PNG named after its tick and scene, and words the ways to find that
 * tick again. SaveFrame needs the frame still in the back buffer when it is called.
 */
#include "FrameSave.h"

#include "Hud.h"
#include "RenderCommands.h"
#include "RgbImage.h"

#include "driver/Show.h"
#include "driver/ShowTime.h"

#include <cstdio>
#include <filesystem>

namespace {

// Seconds to the millisecond without trailing zeros, as the page writes its #t= links and `make frames AT=`
// reads them back to the same tick.
std::string ShortSeconds(int tick) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", TickSeconds(tick));
    std::string text = seconds;
    // The three decimals guarantee a point, so zeros before it are never touched: 120.000 becomes
    // "120." and then "120", and 125.700 becomes "125.7".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

std::string SaveFrame(int tick, int scene, const std::string& sceneName) {
    std::error_code made;
    std::filesystem::create_directories(kSavedFramesDir, made);
    const std::string path = std::string(kSavedFramesDir) + "/" + FrameFileName(tick, scene, sceneName);
    std::string error;
    // A directory that could not be made skips the read-back and the PNG; one that exists already
    // is no error.
    if (made || !WritePng(path, ReadBackFrame(kScreenWidth, kScreenHeight), error)) {
        std::printf("show-preview: the frame is not saved: %s\n",
                    made ? made.message().c_str() : error.c_str());
        return "";
    }
    return path;
}

std::string WaysBackTo(int tick) {
    const std::string seconds = ShortSeconds(tick);
    return "  show time " + ShowClock(tick) + " (tick " + std::to_string(tick) + ")\n" +
           "  the page: index.html#t=" + seconds + "\n" + "  the renderer: make frames AT=" + seconds + "\n";
}
