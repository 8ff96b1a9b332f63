// The real show on screens of other sizes, with and without a window manager, and with the mark that a
// crashed window manager leaves: at a still moment the whole screen holds the offline renderer's frame of
// that moment, scaled 4:3 into the middle, with black bars.

#include "GlTestEnv.h"
#include "OfflineShow.h"
#include "RgbImage.h"
#include "ShowProcess.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Xlib's macros (None, Bool) would rename the test framework's own names: included after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using SteadyClock = std::chrono::steady_clock;

// Show time of the grab: from 26.9 s to 30 s the title scene shows its night sky alone, so a grab in that
// window shows one of the offline renderer's frames of it. (Later the words slide in by frames drawn, not by
// time, and where they stop depends on how fast the machine draws.)
constexpr double kStillFromSeconds = 26.9;
constexpr double kStillToSeconds = 30.0;
// A busy machine hands over late, so the still window can come later than it should: it is watched for until
// kLatestGrabSeconds after the first frame, and a grab that fails is tried again while it lasts. A misplaced
// picture fails at every moment.
constexpr double kLatestGrabSeconds = 45;
// Start-up decodes and uploads every picture, slowly when several shows start at once on a busy machine.
constexpr auto kStartUpLimit = std::chrono::seconds(120);
constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr int kThumbWidth = 64;
constexpr int kThumbHeight = 48;
constexpr double kMinPsnrDb = 25.0;
constexpr int kEdgeMargin = 2; // screen pixels along the picture's edges that may round either way
// The root window's colour: it shows wherever no window covers the screen.
constexpr unsigned long kUncovered = 0xff00ff;

enum class Desktop {
    kBare,          // no window manager
    kWindowManager, // openbox
    kStaleMark,     // none, but the root still names the destroyed check window of one that crashed
};

struct ScreenCase {
    int width;
    int height;
    Desktop desktop;
    std::string Name() const {
        static const char* const kSuffixes[] = {"-bare", "-wm", "-stale-wm-mark"};
        return std::to_string(width) + "x" + std::to_string(height) + kSuffixes[static_cast<int>(desktop)];
    }
};

// Common screens, each with a window manager and on a bare X server, the two whole scale factors, and a
// window manager's stale mark (the show fills the screen itself, as on a bare server).
const ScreenCase kCases[] = {
    {1280, 1024, Desktop::kBare},      {1280, 1024, Desktop::kWindowManager},
    {1920, 1080, Desktop::kBare},      {1920, 1080, Desktop::kWindowManager},
    {2560, 1440, Desktop::kBare},      {2560, 1440, Desktop::kWindowManager},
    {1024, 768, Desktop::kBare},       {2048, 1536, Desktop::kBare},
    {1280, 1024, Desktop::kStaleMark},
};

// Shows at once: each keeps about a core busy drawing 30 frames a second on its own large screen.
size_t ShowsAtOnce() {
    return std::max(1u, std::thread::hardware_concurrency());
}

struct Rect {
    int x, y, width, height;
};

// Where the frame belongs: the largest 4:3 rectangle on the screen, centred.
Rect PictureArea(int width, int height) {
    if (width * kScreenHeight <= height * kScreenWidth) {
        const int pictureHeight = width * kScreenHeight / kScreenWidth;
        return {0, (height - pictureHeight) / 2, width, pictureHeight};
    }
    const int pictureWidth = height * kScreenWidth / kScreenHeight;
    return {(width - pictureWidth) / 2, 0, pictureWidth, height};
}

// A process on `display` (openbox), stopped at destruction.
class DisplayClient {
public:
    DisplayClient(std::vector<std::string> args, const std::string& display) {
        std::vector<std::string> env = {"DISPLAY=" + display};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0)
                env.emplace_back(*e);
        std::vector<char*> argv, envp;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        for (std::string& e : env)
            envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
    }
    ~DisplayClient() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    DisplayClient(const DisplayClient&) = delete;
    DisplayClient& operator=(const DisplayClient&) = delete;

private:
    pid_t pid = -1;
};

Atom WindowManagerCheck(Display* display) {
    return XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
}

bool WindowManagerAnnounced(Display* display) {
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool announced =
        XGetWindowProperty(display, DefaultRootWindow(display), WindowManagerCheck(display), 0, 1, False,
                           XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        items == 1;
    if (data)
        XFree(data);
    return announced;
}

// What a window manager that crashed leaves: the root names a check window that no longer exists. The window
// is this connection's, so its id is not given to another client while the connection lasts.
void LeaveStaleWindowManagerMark(Display* display) {
    const Window root = DefaultRootWindow(display);
    Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const auto named = reinterpret_cast<const unsigned char*>(&check);
    XChangeProperty(display, check, WindowManagerCheck(display), XA_WINDOW, 32, PropModeReplace, named, 1);
    XChangeProperty(display, root, WindowManagerCheck(display), XA_WINDOW, 32, PropModeReplace, named, 1);
    XDestroyWindow(display, check);
    XSync(display, False);
}

// A part of the screen, read in one request and converted row by row from the image's own buffer: the
// test's X servers are 24 bits deep, 32 bits a pixel, little-endian like the machine.
RgbImage Grab(Display* display, int x, int y, int width, int height) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    RgbImage grab;
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
        image->green_mask == 0xff00 && image->blue_mask == 0xff) {
        grab = RgbImage(width, height);
        for (int row = 0; row < height; ++row) {
            const auto* in = reinterpret_cast<const uint32_t*>(image->data + row * image->bytes_per_line);
            uint8_t* out = grab.At(0, row);
            for (int column = 0; column < width; ++column, out += 3) {
                out[0] = static_cast<uint8_t>(in[column] >> 16);
                out[1] = static_cast<uint8_t>(in[column] >> 8);
                out[2] = static_cast<uint8_t>(in[column]);
            }
        }
    }
    XDestroyImage(image);
    return grab;
}

// Scaling rounds: a screen pixel shows the design pixel it belongs to or one within kReach of it.
constexpr int kReach = 2;

bool ShowsDesignColour(const uint8_t* screen, const RgbImage& frame, int designX, int designY) {
    for (int y = std::max(designY - kReach, 0); y <= std::min(designY + kReach, frame.height - 1); ++y)
        for (int x = std::max(designX - kReach, 0); x <= std::min(designX + kReach, frame.width - 1); ++x) {
            const uint8_t* design = frame.At(x, y);
            if (screen[0] == design[0] && screen[1] == design[1] && screen[2] == design[2])
                return true;
        }
    return false;
}

// The first frame is seen where this design point shows the colour that the renderer's first frame has
// there: a place in the open sky of the first scene. Nothing else on the screen (the uncovered root, a black
// window, a window manager's frame) has it.
constexpr int kFirstFrameX = 512;
constexpr int kFirstFrameY = 200;

// The design row across the night sky whose screen row is watched for the still window.
constexpr int kStillRowY = 384;

// Pixels of `grab` that are not black outside `area` (and its rounding margin).
int NonBlackBarPixels(const RgbImage& grab, Rect area) {
    int count = 0;
    for (int y = 0; y < grab.height; ++y)
        for (int x = 0; x < grab.width; ++x) {
            const bool inside = x >= area.x - kEdgeMargin && x < area.x + area.width + kEdgeMargin &&
                                y >= area.y - kEdgeMargin && y < area.y + area.height + kEdgeMargin;
            const uint8_t* p = grab.At(x, y);
            if (!inside && (p[0] | p[1] | p[2]) != 0)
                ++count;
        }
    return count;
}

// `area` of `image` averaged down to kThumbWidth x kThumbHeight cells, three channels each.
std::vector<double> Thumbnail(const RgbImage& image, Rect area) {
    std::vector<double> cells;
    for (int cy = 0; cy < kThumbHeight; ++cy)
        for (int cx = 0; cx < kThumbWidth; ++cx) {
            const int x0 = area.x + cx * area.width / kThumbWidth;
            const int x1 = area.x + (cx + 1) * area.width / kThumbWidth;
            const int y0 = area.y + cy * area.height / kThumbHeight;
            const int y1 = area.y + (cy + 1) * area.height / kThumbHeight;
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        sum += image.At(x, y)[c];
                cells.push_back(sum / ((x1 - x0) * (y1 - y0)));
            }
        }
    return cells;
}

double PsnrDb(const std::vector<double>& a, const std::vector<double>& b) {
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i)
        squares += (a[i] - b[i]) * (a[i] - b[i]);
    const double mse = squares / a.size();
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

// Screen pixels of `area` that differ from `frame` scaled by the whole factor area.width / frame.width, each
// frame pixel a square block.
int PixelsOffWholeBlocks(const RgbImage& grab, Rect area, const RgbImage& frame) {
    const int factor = area.width / frame.width;
    int count = 0;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const uint8_t* screen = grab.At(area.x + x, area.y + y);
            const uint8_t* design = frame.At(x / factor, y / factor);
            if (screen[0] != design[0] || screen[1] != design[1] || screen[2] != design[2])
                ++count;
        }
    return count;
}

// One of the offline renderer's frames of the still window, with its thumbnail.
struct StillFrame {
    RgbImage frame;
    std::vector<double> thumbnail;
};

// Whether the screen's row through design row kStillRowY shows one of `stills`, pixel for pixel: one small
// request, cheap enough to send often, where a whole screen takes seconds to read on a busy machine.
bool StillRowShowing(Display* display, Rect area, const std::vector<StillFrame>& stills) {
    const RgbImage row =
        Grab(display, area.x, area.y + kStillRowY * area.height / kScreenHeight, area.width, 1);
    return row.width > 0 && std::any_of(stills.begin(), stills.end(), [&](const StillFrame& still) {
               for (int x = 0; x < row.width; ++x)
                   if (!ShowsDesignColour(row.At(x, 0), still.frame, x * kScreenWidth / area.width,
                                          kStillRowY))
                       return false;
               return true;
           });
}

// Why `grab` is none of the still frames scaled 4:3 into the middle of the screen with black bars; empty
// when it is one. `psnr` is the grab's thumbnail PSNR against the still frame most like it.
std::string CheckGrab(const RgbImage& grab, const ScreenCase& screen, const std::vector<StillFrame>& stills,
                      double& psnr) {
    const Rect area = PictureArea(screen.width, screen.height);
    const std::vector<double> thumbnail = Thumbnail(grab, area);
    psnr = 0;
    for (const StillFrame& still : stills)
        psnr = std::max(psnr, PsnrDb(thumbnail, still.thumbnail));
    if (const int pixels = NonBlackBarPixels(grab, area))
        return std::to_string(pixels) + " bar pixels that are not black";
    if (psnr < kMinPsnrDb)
        return "thumbnail PSNR " + std::to_string(psnr) + " dB, below " + std::to_string(kMinPsnrDb);
    if (area.width % kScreenWidth != 0)
        return "";
    int fewestOff = area.width * area.height;
    for (const StillFrame& still : stills)
        fewestOff = std::min(fewestOff, PixelsOffWholeBlocks(grab, area, still.frame));
    if (fewestOff > 0)
        return std::to_string(fewestOff) +
               " pixels off their blocks: at a whole factor every design pixel is a block of its own colour";
    return "";
}

// The whole screen at the still moment, or at the last try; on failure the reason, with the screen as it
// was then. `psnr` is the grab's thumbnail PSNR against the still frame most like it.
struct CaseResult {
    RgbImage grab;
    std::string failure;
    double psnr = 0;
};

// Starts the show on a screen of its own and grabs the screen once the still window shows, until a grab
// shows one of `stills` in its place (CheckGrab). The root window is painted kUncovered first, so a screen
// the show's window leaves uncovered shows it.
CaseResult RunCase(const ScreenCase& screen, const RgbImage& firstFrame,
                   const std::vector<StillFrame>& stills) {
    XvfbServer x(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    if (x.name.empty())
        return {{}, "could not start Xvfb"};
    Display* display = XOpenDisplay(x.name.c_str());
    if (!display)
        return {{}, "could not open " + x.name};
    XSetWindowBackground(display, DefaultRootWindow(display), kUncovered);
    XClearWindow(display, DefaultRootWindow(display));
    XSync(display, False);

    CaseResult result;
    std::unique_ptr<DisplayClient> windowManager;
    if (screen.desktop == Desktop::kWindowManager) {
        windowManager =
            std::make_unique<DisplayClient>(std::vector<std::string>{"openbox", "--sm-disable"}, x.name);
        const auto deadline = SteadyClock::now() + kStartUpLimit;
        while (!WindowManagerAnnounced(display) && SteadyClock::now() < deadline)
            std::this_thread::sleep_for(kPollInterval);
    }
    if (screen.desktop == Desktop::kStaleMark)
        LeaveStaleWindowManagerMark(display);
    if (screen.desktop == Desktop::kWindowManager && !WindowManagerAnnounced(display)) {
        result.failure = "openbox did not start";
    } else {
        ShowProcess show({"DISPLAY=" + x.name}, SHOW_BINARY, SHOW_SOURCE_DIR,
                         fs::absolute("stdout-" + screen.Name() + ".txt").string());
        const auto endedEarly = [&] {
            return "the show ended early, status " + std::to_string(show.Wait()) + ": " + show.Output();
        };
        const Rect area = PictureArea(screen.width, screen.height);
        const int probeX = area.x + kFirstFrameX * area.width / kScreenWidth;
        const int probeY = area.y + kFirstFrameY * area.height / kScreenHeight;
        const auto deadline = SteadyClock::now() + kStartUpLimit;
        bool shown = false;
        while (!shown && show.Running() && SteadyClock::now() < deadline) {
            std::this_thread::sleep_for(kPollInterval);
            const RgbImage probe = Grab(display, probeX, probeY, 1, 1);
            shown =
                probe.width == 1 && ShowsDesignColour(probe.At(0, 0), firstFrame, kFirstFrameX, kFirstFrameY);
        }
        if (!shown) {
            result.grab = Grab(display, 0, 0, screen.width, screen.height);
            result.failure = show.Running() ? "the first frame was not seen where it belongs" : endedEarly();
        } else {
            // The show's clock started some time before its first frame was seen (a busy machine draws the
            // first frame slowly), so the still window is watched for from the first frame on; the whole
            // screen is read once the watched row shows it, and at the last try.
            const auto lastTry = SteadyClock::now() + std::chrono::duration<double>(kLatestGrabSeconds);
            for (;;) {
                const bool last = SteadyClock::now() >= lastTry;
                if (last || StillRowShowing(display, area, stills)) {
                    result.grab = Grab(display, 0, 0, screen.width, screen.height);
                    result.failure = result.grab.width == 0
                                         ? "the screen could not be read"
                                         : CheckGrab(result.grab, screen, stills, result.psnr);
                    if (result.failure.empty() || last)
                        break;
                }
                std::this_thread::sleep_for(kPollInterval);
            }
            if (!show.Running())
                result.failure = endedEarly();
        }
    }
    XCloseDisplay(display);
    return result;
}

// The offline renderer's frame of tick `tick`, the show having been played up to it.
RgbImage PlayTo(OfflineShow& show, int tick) {
    RgbImage frame;
    show.Play(
        [&](const PresentedTick& presented) {
            if (presented.tick < tick)
                return true;
            frame = ReadBackFrame(kScreenWidth, kScreenHeight);
            return false;
        },
        tick);
    return frame;
}

// The offline renderer's distinct frames from show time `from` to `to`, the show having been played up to
// them.
std::vector<StillFrame> StillFrames(OfflineShow& show, double from, double to) {
    std::vector<StillFrame> stills;
    const int first = NearestTick(from), last = NearestTick(to);
    show.Play(
        [&](const PresentedTick& presented) {
            if (presented.tick < first)
                return true;
            RgbImage frame = ReadBackFrame(kScreenWidth, kScreenHeight);
            const bool seen = std::any_of(stills.begin(), stills.end(), [&](const StillFrame& still) {
                return still.frame.pixels == frame.pixels;
            });
            if (!seen)
                stills.push_back({frame, Thumbnail(frame, {0, 0, kScreenWidth, kScreenHeight})});
            return presented.tick < last;
        },
        last);
    return stills;
}

TEST(ScreenSizes, WholeFrameScaledIntoTheMiddleWithBlackBars) {
    // Grabs are kept beside the test for a look: screen-grabs/WIDTHxHEIGHT-wm.png or -bare.png.
    const fs::path grabs = fs::current_path() / "screen-grabs";
    fs::create_directories(grabs);
    FixtureDir fixture; // the shows' output, and the show's own pictures and music for the renderer
    fs::remove(fixture.Path("data"));
    fs::create_directory_symlink(fs::path(SHOW_SOURCE_DIR) / "data", fixture.Path("data"));

    OfflineShow offline(ShowScenes(TestScreen()), ShowSceneCount());
    ASSERT_TRUE(offline.Init() && offline.Begin(0));
    const RgbImage firstFrame = PlayTo(offline, 1);
    ASSERT_EQ(firstFrame.width, kScreenWidth) << "the offline renderer drew no frame";
    const std::vector<StillFrame> stills = StillFrames(offline, kStillFromSeconds, kStillToSeconds);
    ASSERT_FALSE(stills.empty()) << "the offline renderer drew no frame";
    std::printf("%zu distinct frames in the still window, %zu shows at once\n", stills.size(), ShowsAtOnce());
    std::vector<CaseResult> results(std::size(kCases));
    for (size_t first = 0; first < std::size(kCases); first += ShowsAtOnce()) {
        std::vector<std::thread> runs;
        for (size_t i = first; i < std::min(first + ShowsAtOnce(), std::size(kCases)); ++i)
            runs.emplace_back([&, i] { results[i] = RunCase(kCases[i], firstFrame, stills); });
        for (std::thread& run : runs)
            run.join();
    }

    for (size_t i = 0; i < std::size(kCases); ++i) {
        const ScreenCase& screen = kCases[i];
        const CaseResult& result = results[i];
        SCOPED_TRACE(screen.Name());
        std::string error;
        if (result.grab.width > 0) {
            EXPECT_TRUE(WritePng((grabs / (screen.Name() + ".png")).string(), result.grab, error)) << error;
        }
        const Rect area = PictureArea(screen.width, screen.height);
        std::printf("%s: picture %dx%d at (%d, %d), thumbnail PSNR %.1f dB\n", screen.Name().c_str(),
                    area.width, area.height, area.x, area.y, result.psnr);
        EXPECT_TRUE(result.failure.empty()) << result.failure;
    }
}

} // namespace
