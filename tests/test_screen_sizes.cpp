// The real show on screens of other sizes, with and without a window manager: at a still moment the whole
// screen holds the offline renderer's frame of that moment, scaled 4:3 into the middle, with black bars.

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

// Show time of the grab: from 26.9 s to 30 s the title scene shows its night sky alone and no pixel changes,
// so the grab may come a second or more early or late. (Later the words slide in by frames drawn, not by
// time, and where they stop depends on how fast the machine draws.)
constexpr double kStillSeconds = 28.5;
// A busy machine draws slower than the tick and falls behind the show's clock, so the still moment can come
// later than it should: the screen is grabbed again every kRegrabInterval until a grab passes, for at most
// kLatestGrabSeconds after the first frame. A misplaced picture fails at every moment.
constexpr auto kRegrabInterval = std::chrono::milliseconds(500);
constexpr double kLatestGrabSeconds = 45;
// Shows at once: each draws 30 frames a second on its own large screen, and the machine has few cores.
constexpr size_t kShowsAtOnce = 4;
// Start-up decodes and uploads every picture, slowly when several shows start at once on a busy machine.
constexpr auto kStartUpLimit = std::chrono::seconds(120);
constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr int kThumbWidth = 64;
constexpr int kThumbHeight = 48;
constexpr double kMinPsnrDb = 25.0;
constexpr int kEdgeMargin = 2; // screen pixels along the picture's edges that may round either way
// The root window's colour: it shows wherever no window covers the screen.
constexpr unsigned long kUncovered = 0xff00ff;

struct ScreenCase {
    int width;
    int height;
    bool windowManager;
    std::string Name() const {
        return std::to_string(width) + "x" + std::to_string(height) + (windowManager ? "-wm" : "-bare");
    }
};

// Common screens, each with a window manager and on a bare X server, and the two whole scale factors.
const ScreenCase kCases[] = {
    {1280, 1024, false}, {1280, 1024, true}, {1920, 1080, false}, {1920, 1080, true},
    {2560, 1440, false}, {2560, 1440, true}, {1024, 768, false},  {2048, 1536, false},
};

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

bool WindowManagerAnnounced(Display* display) {
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool announced =
        XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &data) == Success &&
        items == 1;
    if (data)
        XFree(data);
    return announced;
}

RgbImage Grab(Display* display, int x, int y, int width, int height) {
    RgbImage grab(width, height);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            uint8_t* out = grab.At(column, row);
            out[0] = static_cast<uint8_t>(pixel >> 16);
            out[1] = static_cast<uint8_t>(pixel >> 8);
            out[2] = static_cast<uint8_t>(pixel);
        }
    XDestroyImage(image);
    return grab;
}

// The first frame is seen where this design point shows the colour that the renderer's first frame has
// there (or within kFirstFrameReach of it, as scaling rounds): a place in the open sky of the first scene.
// Nothing else on the screen (the uncovered root, a black window, a window manager's frame) has it.
constexpr int kFirstFrameX = 512;
constexpr int kFirstFrameY = 200;
constexpr int kFirstFrameReach = 2;

bool IsFirstFrameColour(const uint8_t* screen, const RgbImage& firstFrame) {
    for (int y = kFirstFrameY - kFirstFrameReach; y <= kFirstFrameY + kFirstFrameReach; ++y)
        for (int x = kFirstFrameX - kFirstFrameReach; x <= kFirstFrameX + kFirstFrameReach; ++x) {
            const uint8_t* design = firstFrame.At(x, y);
            if (screen[0] == design[0] && screen[1] == design[1] && screen[2] == design[2])
                return true;
        }
    return false;
}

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

// Why `grab` is not the reference frame scaled 4:3 into the middle of the screen with black bars; empty when
// it is. `psnr` is the thumbnail's PSNR against the reference.
std::string CheckGrab(const RgbImage& grab, const ScreenCase& screen, const RgbImage& reference,
                      double& psnr) {
    const Rect area = PictureArea(screen.width, screen.height);
    psnr = PsnrDb(Thumbnail(grab, area), Thumbnail(reference, {0, 0, kScreenWidth, kScreenHeight}));
    if (const int pixels = NonBlackBarPixels(grab, area))
        return std::to_string(pixels) + " bar pixels that are not black";
    if (psnr < kMinPsnrDb)
        return "thumbnail PSNR " + std::to_string(psnr) + " dB, below " + std::to_string(kMinPsnrDb);
    if (area.width % kScreenWidth == 0) {
        if (const int pixels = PixelsOffWholeBlocks(grab, area, reference))
            return std::to_string(pixels) +
                   " pixels off their blocks: at a whole factor every design pixel is a "
                   "block of its own colour";
    }
    return "";
}

// The whole screen at the still moment, or at the last try; on failure the reason, with the screen as it
// was then. `psnr` is the grab's thumbnail PSNR against the reference frame.
struct CaseResult {
    RgbImage grab;
    std::string failure;
    double psnr = 0;
};

// Starts the show on a screen of its own and grabs the screen kStillSeconds after its first frame appeared,
// then again until the grab shows `reference` in its place (CheckGrab). The root window is painted
// kUncovered first, so a screen the show's window leaves uncovered shows it.
CaseResult RunCase(const ScreenCase& screen, const RgbImage& firstFrame, const RgbImage& reference) {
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
    if (screen.windowManager) {
        windowManager =
            std::make_unique<DisplayClient>(std::vector<std::string>{"openbox", "--sm-disable"}, x.name);
        const auto deadline = SteadyClock::now() + kStartUpLimit;
        while (!WindowManagerAnnounced(display) && SteadyClock::now() < deadline)
            std::this_thread::sleep_for(kPollInterval);
    }
    if (screen.windowManager && !WindowManagerAnnounced(display)) {
        result.failure = "openbox did not start";
    } else {
        ShowProcess show({"DISPLAY=" + x.name}, SHOW_BINARY, SHOW_SOURCE_DIR,
                         fs::absolute("stdout-" + screen.Name() + ".txt").string());
        const Rect area = PictureArea(screen.width, screen.height);
        const int probeX = area.x + kFirstFrameX * area.width / kScreenWidth;
        const int probeY = area.y + kFirstFrameY * area.height / kScreenHeight;
        const auto deadline = SteadyClock::now() + kStartUpLimit;
        bool shown = false;
        while (!shown && show.Running() && SteadyClock::now() < deadline) {
            std::this_thread::sleep_for(kPollInterval);
            shown = IsFirstFrameColour(Grab(display, probeX, probeY, 1, 1).At(0, 0), firstFrame);
        }
        if (!shown) {
            result.grab = Grab(display, 0, 0, screen.width, screen.height);
            result.failure = "the first frame was not seen where it belongs";
        } else {
            const auto firstFrameSeen = SteadyClock::now();
            const auto lastTry = firstFrameSeen + std::chrono::duration<double>(kLatestGrabSeconds);
            std::this_thread::sleep_until(firstFrameSeen + std::chrono::duration<double>(kStillSeconds));
            for (;;) {
                result.grab = Grab(display, 0, 0, screen.width, screen.height);
                result.failure = CheckGrab(result.grab, screen, reference, result.psnr);
                if (result.failure.empty() || SteadyClock::now() >= lastTry)
                    break;
                std::this_thread::sleep_for(kRegrabInterval);
            }
            if (!show.Running())
                result.failure = "the show ended early: " + show.Output();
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
    const RgbImage reference = PlayTo(offline, NearestTick(kStillSeconds));
    ASSERT_EQ(reference.width, kScreenWidth) << "the offline renderer drew no frame";
    std::vector<CaseResult> results(std::size(kCases));
    for (size_t first = 0; first < std::size(kCases); first += kShowsAtOnce) {
        std::vector<std::thread> runs;
        for (size_t i = first; i < std::min(first + kShowsAtOnce, std::size(kCases)); ++i)
            runs.emplace_back([&, i] { results[i] = RunCase(kCases[i], firstFrame, reference); });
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
