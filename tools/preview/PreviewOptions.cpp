/*
 * Reads the command line into a PreviewOptions in one pass from left to right, and holds the help
 * text. The two flags set their field and move on, while the other three options take the next
 * argument as their value. The pass stops at the first bad argument with the reason in `error`,
 * and fields set before that keep their new values.
 */
#include "PreviewOptions.h"

#include "OptionValues.h"

const char* const kPreviewUsage =
    "usage: show-preview [--at SECONDS | --scene N] [--paused] [--muted] [--window WxH]\n"
    "Plays the show in a window with its music, from the directory that holds data/, and reloads pictures\n"
    "and music as their files change.\n"
    "\n"
    "  --at SECONDS   start at the frame nearest this show time\n"
    "  --scene N      start at the first frame of scene N (0-9)\n"
    "  --paused       start paused\n"
    "  --muted        no sound\n"
    "  --window WxH   the window's size (default 1024x768, the frame pixel for pixel); the frame is scaled\n"
    "                 into it with its 4:3 shape kept\n"
    "\n"
    "Keys: Space pause/play; Left/Right 1 s back/on, with Shift 5 s; , and . one tick back/on (paused);\n"
    "Page Up/Page Down the scene's start (or the previous one's)/the next scene; 0-9 the scene of the\n"
    "number typed; Home the start; L loop the scene; + and - zoom the timeline; S save the frame to\n"
    "out/preview/; H the HUD; Escape quits. A click on the timeline seeks there, a drag as it moves.\n";

bool ParsePreviewOptions(int argc, const char* const* argv, PreviewOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--paused") {
            options.paused = true;
            continue;
        }
        if (name == "--muted") {
            options.muted = true;
            continue;
        }
        if (name != "--at" && name != "--scene" && name != "--window") {
            error = "unknown option '" + name + "'";
            return false;
        }
        // For `show-preview --paused --at`, argc is 3 and i is 2 here, so i + 1 reaches argc and
        // the missing value is reported instead of being read past the last argument.
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return false;
        }
        // Steps i onto the value, so the loop goes on with the argument after it. An option given
        // twice keeps the later value.
        const std::string value = argv[++i];
        const bool valid = name == "--at" ? ParseSeconds(value, options.atSeconds)
                           : name == "--scene"
                               ? ParseCount(value, options.scene, 0)
                               : ParseSize(value, options.windowWidth, options.windowHeight, kMinWindowSide);
        if (!valid) {
            error = "bad value '" + value + "' for " + name;
            return false;
        }
    }
    // Both fields start at -1, so 0 or more in both means that both were given. Checked after the
    // loop, the clash is found in whichever order they came.
    if (options.atSeconds >= 0 && options.scene >= 0) {
        error = "--at and --scene both say where to start: give one";
        return false;
    }
    return true;
}
