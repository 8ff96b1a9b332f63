// The warm-up covers every scene: on the whole show, the GL driver meets no drawing state for the first time
// after the first scene has started. The tick probe (tools/tickmeter) counts the driver's look-ups in its
// shader cache, which it makes once per new drawing state, just before generating or loading its code.

#include "GlTestEnv.h"
#include "ShowProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(WarmUpCoverage, NoDrawingStateIsNewToTheGlDriverAfterTheStart) {
    FixtureDir dir;
    const std::string report = dir.Path("probe.txt");
    // A shader cache of the test's own, so the driver keeps one whatever the user's settings.
    const std::string command =
        std::string("cd ") + SHOW_SOURCE_DIR +
        " && env -u MESA_SHADER_CACHE_DISABLE MESA_SHADER_CACHE_DIR=" + dir.Path("shader-cache") +
        " TICK_PROBE_OUT=" + report + " LD_PRELOAD=" + TICK_PROBE_LIBRARY + " " + SHOW_RENDER_BINARY +
        " timeline >/dev/null";
    ASSERT_EQ(Shell(command), 0);
    std::ifstream file(report);
    std::stringstream text;
    text << file.rdbuf();
    int atStartup = -1, after = -1;
    const std::string::size_type line = text.str().find("shader cache look-ups");
    ASSERT_NE(line, std::string::npos) << text.str();
    std::sscanf(text.str().c_str() + line,
                "shader cache look-ups (a drawing state new to the GL driver each): "
                "%d at start-up, %d after",
                &atStartup, &after);
    EXPECT_GT(atStartup, 0) << "the GL driver keeps no shader cache here: nothing is checked\n" << text.str();
    EXPECT_EQ(after, 0) << text.str();
}

} // namespace
