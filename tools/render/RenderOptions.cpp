/*
 * Turns the command line into a RenderOptions, or into one sentence saying why it cannot. The
 * first word picks the command from a table; the loop then reads options as name and value pairs,
 * noting for each whether it suits the command and whether its value parses. Rules that involve
 * several options are checked after the loop, once their order no longer matters. The small
 * parsers build on those in OptionValues and add the limits that belong to this program.
 */
#include "RenderOptions.h"
#include "OptionValues.h"

#include <map>

// The defaults quoted here (K 1, S 5, N 4) repeat the initialisers in RenderOptions, and the 256
// repeats kCellSides; change them together.
const char* const kRenderUsage =
    "usage: show-render COMMAND [OPTIONS]\n"
    "Plays the show offline on a virtual clock (exactly 33 ms per tick, every tick drawn) and writes what "
    "it\n"
    "draws. Run it from the directory that holds data/, on a display (xvfb-run works).\n"
    "\n"
    "  frames --at S[,S...] --out DIR        PNGs of the ticks nearest these show times (seconds)\n"
    "  frames --range A..B [--every K] --out DIR\n"
    "                                        PNGs of every K-th tick from A to B seconds (K defaults to 1)\n"
    "  frames ... --seek                     each frame reached by a seek (the same pixels), drawing no "
    "other\n"
    "                                        tick: quick for a few frames late in the show\n"
    "  sheet [--every S] --out FILE.png      one contact sheet of small labelled frames, one every S "
    "seconds\n"
    "                                        (default 5) across the whole show\n"
    "  video [--length S] [--scale WxH] --out FILE.mp4\n"
    "                                        H.264 with the music, one frame per tick (1000/33 fps), the "
    "whole\n"
    "                                        show or its first S s; --scale enlarges it to WxH (even sizes)\n"
    "                                        with nearest-neighbour scaling, which keeps the pixel art "
    "sharp\n"
    "  light [--length S] [--cell N] --out FILE\n"
    "                                        every tick's frame in linear light for the flash analyser\n"
    "                                        (tools/flashes): each N x N square of pixels (default 4; N\n"
    "                                        divides 256) averaged into one cell, as 32-bit floats\n"
    "  timeline [--seek]                     the tick and show time at which every scene starts and ends;\n"
    "                                        --seek: the same spans from a walk that draws nothing\n"
    "  bench                                 per-scene tick times, start-up time and peak memory: JSON on\n"
    "                                        stdout, a table on stderr\n"
    "  seekbench                             times of 100 seeks to random ticks, per target scene, and of\n"
    "                                        steps one tick ahead and back\n"
    "\n"
    "  --from-scene N   start scene N directly (frames, sheet, light): quicker previews. Show times then "
    "count "
    "from\n"
    "                   scene N's start, and the frames may differ from the show's where scene N relies on "
    "GL\n"
    "                   state that earlier scenes leave behind.\n"
    "\n"
    "Show time t is measured from the first scene's start; tick k is drawn at k x 33 ms. Frame files are "
    "named\n"
    "tSSSS.mmm_sceneN_CLASS.png by the show time of their tick and the scene that drew them.\n";

namespace {

constexpr int kMaxVideoSide = 8192; // beyond what H.264 encoders take
// A light cell's side divides both sides of the 1024x768 frame: 256, their common factor of two, says which.
constexpr int kCellSides = 256;

// Appends to `list`, so a repeated --at adds times instead of replacing them. An empty item, as in
// "1,,2" or "5,", holds no digit and fails the whole list.
bool ParseSecondsList(const std::string& text, std::vector<double>& list) {
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type comma = text.find(',', begin);
        double seconds;
        // After the last comma the count is npos less `begin`, still longer than the rest, and
        // substr cuts it at the end of the text.
        if (!ParseSeconds(text.substr(begin, comma - begin), seconds))
            return false;
        list.push_back(seconds);
        if (comma == std::string::npos)
            return true;
        begin = comma + 1;
    }
}

// "1440x1080": even sides, since the video's colour planes are half the picture's size each way.
bool ParseVideoSize(const std::string& text, int& width, int& height) {
    return ParseSize(text, width, height, 2) && width <= kMaxVideoSide && height <= kMaxVideoSide &&
           width % 2 == 0 && height % 2 == 0;
}

// Splits at the first "..", so "1.5..3" reads as 1.5 to 3 and "0...5" as 0 to 0.5. Equal ends are
// accepted; reversed ones are not.
bool ParseRange(const std::string& text, double& from, double& to) {
    const std::string::size_type dots = text.find("..");
    return dots != std::string::npos && ParseSeconds(text.substr(0, dots), from) &&
           ParseSeconds(text.substr(dots + 2), to) && from <= to;
}

const std::map<std::string, RenderCommand> kCommands = {
    {"frames", RenderCommand::Frames},       {"sheet", RenderCommand::Sheet},
    {"video", RenderCommand::Video},         {"light", RenderCommand::Light},
    {"timeline", RenderCommand::Timeline},   {"bench", RenderCommand::Bench},
    {"seekbench", RenderCommand::SeekBench},
};

} // namespace

// Fills `options` as it goes, so after a false return some fields may already hold values from the
// bad command line and should not be used.
bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error) {
    if (argc < 2) {
        error = "no command given";
        return false;
    }
    const auto command = kCommands.find(argv[1]);
    if (command == kCommands.end()) {
        error = std::string("unknown command '") + argv[1] + "'";
        return false;
    }
    options.command = command->second;
    const RenderCommand cmd = options.command;
    // Needed because an `everyTicks` of 1 could be the default or an explicit "--every 1".
    bool everyGiven = false;

    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        // The one option without a value, so it has to be handled before the code below takes the
        // next argument as one.
        if (name == "--seek" && (cmd == RenderCommand::Frames || cmd == RenderCommand::Timeline)) {
            options.seek = true;
            continue;
        }
        if (i + 1 >= argc) {
            // rfind with position 0 tests for a leading "--": a final "--out" needs a value, a
            // final "foo" is an unexpected argument.
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unexpected argument '" + name + "'";
            return false;
        }
        // The next argument is taken whatever it looks like, and the extra increment keeps the
        // loop from reading it again as an option name.
        const std::string value = argv[++i];
        bool fits = false;
        bool valid = false;
        if (name == "--at") {
            fits = cmd == RenderCommand::Frames;
            valid = ParseSecondsList(value, options.atSeconds);
        } else if (name == "--range") {
            fits = cmd == RenderCommand::Frames;
            valid = ParseRange(value, options.rangeFrom, options.rangeTo);
            options.hasRange = true;
        } else if (name == "--every") {
            fits = cmd == RenderCommand::Frames || cmd == RenderCommand::Sheet;
            // The same option has two units: seconds, with fractions, for a sheet and whole ticks
            // for frames. Zero is refused in both, since it would be no step at all.
            valid = cmd == RenderCommand::Sheet
                        ? ParseSeconds(value, options.everySeconds) && options.everySeconds > 0
                        : ParseCount(value, options.everyTicks, 1);
            everyGiven = true;
        } else if (name == "--length") {
            fits = cmd == RenderCommand::Video || cmd == RenderCommand::Light;
            // Zero is refused because a `lengthSeconds` of 0 already stands for the whole show.
            valid = ParseSeconds(value, options.lengthSeconds) && options.lengthSeconds > 0;
        } else if (name == "--scale") {
            fits = cmd == RenderCommand::Video;
            valid = ParseVideoSize(value, options.scaleWidth, options.scaleHeight);
        } else if (name == "--cell") {
            fits = cmd == RenderCommand::Light;
            // ParseCount must come first: its minimum of 1 keeps the remainder from dividing by
            // zero. A cell of 8 passes; 3 leaves a remainder of 1 and is refused.
            valid = ParseCount(value, options.cellPixels, 1) && kCellSides % options.cellPixels == 0;
        } else if (name == "--from-scene") {
            fits = cmd == RenderCommand::Frames || cmd == RenderCommand::Sheet || cmd == RenderCommand::Light;
            // Only the form is checked here. The number of scenes is not known to the parser, so
            // the upper limit is left to main and OfflineShow::Begin.
            valid = ParseCount(value, options.fromScene, 0);
        } else if (name == "--out") {
            fits = cmd == RenderCommand::Frames || cmd == RenderCommand::Sheet ||
                   cmd == RenderCommand::Video || cmd == RenderCommand::Light;
            valid = !value.empty();
            options.out = value;
        } else {
            error = "unknown option '" + name + "'";
            return false;
        }
        // Tested before `valid`, so that an option of another command is reported as such even
        // when its value is bad too: "video --at x" says that --at does not apply.
        if (!fits) {
            error = name + " does not apply to " + argv[1];
            return false;
        }
        if (!valid) {
            error = "bad value '" + value + "' for " + name;
            return false;
        }
    }

    if (cmd == RenderCommand::Frames) {
        // True when both or neither were given. With neither, the list is empty and `hasRange` is
        // false, so both sides are true; with both, both sides are false. Exactly one makes the
        // sides differ.
        if (options.atSeconds.empty() == !options.hasRange) {
            error = "frames needs exactly one of --at and --range";
            return false;
        }
        if (everyGiven && !options.hasRange) {
            error = "--every goes with --range";
            return false;
        }
    }
    // Only frames can get here with both set, since timeline has already refused --from-scene in
    // the loop.
    if (options.seek && options.fromScene > 0) {
        error = "--seek goes with the whole show, not --from-scene";
        return false;
    }
    // The remaining commands do not accept --out at all, so this list matches the one at that
    // option.
    if ((cmd == RenderCommand::Frames || cmd == RenderCommand::Sheet || cmd == RenderCommand::Video ||
         cmd == RenderCommand::Light) &&
        options.out.empty()) {
        error = std::string(argv[1]) + " needs --out";
        return false;
    }
    return true;
}
