// Drawing switched off draws nothing: the switch is a check in each drawing leaf of the graphics layer, so a
// leaf without it would draw during every seek. The tick probe (tools/tickmeter), preloaded into this test,
// counts every GL call that puts pixels into the frame buffer.

#include "GlTestEnv.h"
#include "driver/ShowSeek.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using DrawingCalls = long (*)();

TEST(DrawingOff, AWalkThroughTheWholeShowDrawsNothing) {
    const auto drawingCalls = reinterpret_cast<DrawingCalls>(dlsym(RTLD_DEFAULT, "TickProbeDrawingCalls"));
    ASSERT_TRUE(drawingCalls) << "the tick probe is not preloaded: nothing is counted";
    FixtureDir fixture;
    fs::remove(fixture.Path("data"));
    fs::create_directory_symlink(fs::path(SHOW_SOURCE_DIR) / "data", fixture.Path("data"));
    ShowSeek seek(TestScreen());
    ASSERT_TRUE(seek.Init());
    seek.Begin();

    const long beforeFirst = drawingCalls();
    seek.Step([] {});
    const long firstTick = drawingCalls() - beforeFirst;
    EXPECT_GT(firstTick, 0) << "a drawn tick draws";
    // The rest of the show, walked with drawing off to its end, then the first tick drawn again.
    seek.Timeline();
    EXPECT_EQ(seek.CurrentTick(), 1);
    EXPECT_GT(seek.LastTick(), 5000);
    EXPECT_EQ(drawingCalls() - beforeFirst - firstTick, firstTick) << "the walk drew";
}

} // namespace
