/*
 * Starts the program again in the same process and carries its state over in environment
 * variables, which are kept across execv. NoteProgram must run before Relaunch, which uses the
 * path and arguments saved there. Relaunch writes the ResumePoint out, and TakeResumePoint in the
 * new run reads it back. The session folder's name travels the same way.
 */
#include "Relaunch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPointVariable = "SHOW_PREVIEW_RESUME";
constexpr const char* kModulesVariable = "SHOW_PREVIEW_MODULES";
constexpr const char* kNoticeVariable = "SHOW_PREVIEW_NOTICE";
constexpr const char* kSessionVariable = "SHOW_PREVIEW_SESSION";

std::string programPath;
std::vector<std::string> arguments;

} // namespace

void NoteProgram(char** argv) {
    std::error_code failure;
    // Read ahead of time: once the running file has been replaced on disk, Linux adds " (deleted)"
    // to this link's target.
    programPath = fs::read_symlink("/proc/self/exe", failure).string();
    if (failure)
        programPath = argv[0];
    arguments.assign(
        argv, argv + [argv] {
            int count = 0;
            while (argv[count])
                ++count;
            return count;
        }());
}

void Relaunch(const ResumePoint& point) {
    std::ostringstream state;
    // Tick 120, paused, not looping, HUD shown, at 1024x768 gives `120 1 0 1 1024 768`;
    // TakeResumePoint must read in the same order.
    state << point.tick << ' ' << point.paused << ' ' << point.looping << ' ' << point.hudShown << ' '
          << point.windowWidth << ' ' << point.windowHeight;
    std::string modules;
    for (const std::string& module : point.modules)
        modules += module + "\n";
    setenv(kPointVariable, state.str().c_str(), 1);
    setenv(kModulesVariable, modules.c_str(), 1);
    setenv(kNoticeVariable, point.notice.c_str(), 1);
    std::vector<char*> argv;
    // The pointers lead into `arguments`, which must stay unchanged until execv.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Output still buffered would be lost when execv replaces the process.
    std::fflush(stdout);
    execv(programPath.c_str(), argv.data());
    // Reached only when execv fails, so Relaunch can return to its caller.
    std::printf("show-preview: cannot start %s again: %m\n", programPath.c_str());
}

bool TakeResumePoint(ResumePoint& point) {
    const char* state = std::getenv(kPointVariable);
    if (!state)
        return false;
    std::istringstream in(state);
    in >> point.tick >> point.paused >> point.looping >> point.hudShown >> point.windowWidth >>
        point.windowHeight;
    std::istringstream modules(std::getenv(kModulesVariable) ? std::getenv(kModulesVariable) : "");
    for (std::string module; std::getline(modules, module);)
        point.modules.push_back(module);
    point.notice = std::getenv(kNoticeVariable) ? std::getenv(kNoticeVariable) : "";
    // Removed even when the state was malformed, so that programs started from here do not inherit
    // it.
    unsetenv(kPointVariable);
    unsetenv(kModulesVariable);
    unsetenv(kNoticeVariable);
    return static_cast<bool>(in);
}

std::string SessionFolder() {
    if (const char* folder = std::getenv(kSessionVariable))
        return folder;
    std::string folder = (fs::temp_directory_path() / "show-preview.XXXXXX").string();
    // mkdtemp writes the real name over the X's in place. On failure the variable stays unset, and
    // a later call tries again.
    if (!mkdtemp(folder.data()))
        return "";
    setenv(kSessionVariable, folder.c_str(), 1);
    return folder;
}

void RemoveSessionFolder() {
    if (const char* folder = std::getenv(kSessionVariable)) {
        std::error_code failure;
        fs::remove_all(folder, failure);
    }
}
