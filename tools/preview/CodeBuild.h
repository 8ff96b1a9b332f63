#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <sys/types.h>
#include <thread>

// Posted (no data) when a build that CodeBuild ran has ended, to wake the event loop: Finished() and
// TakeResult say it whether the event came or a full queue dropped it.
constexpr Uint8 kCodeBuiltEvent = SDL_USEREVENT + 2;

// What a saved source file asks of the preview: nothing (not the preview's code, or the browser's side of a
// seam), its scenes built again as a module and swapped in, or the preview built again and started anew.
enum class CodeChange { None, Scenes, Program };
// `path` as the watch reported it, under `sourceDir` (the repository's root).
CodeChange ClassifyChange(const std::string& path, const std::string& sourceDir);

struct BuildResult {
    std::string target;
    bool built = false;
    std::string output; // the compiler's and linker's, whole
    double seconds = 0; // how long it took
};

// The first error of a build's output as "file:line: message", a file of the sources named from `sourceDir`
// whether the compiler was handed it absolute or relative to the build's folder; the first line that says
// "error" when no line has that form.
std::string FirstError(const std::string& output, const std::string& sourceDir);

// The build tool's commands for one target of the build tree `buildDir`: the whole tool (`cmake --build`),
// which first checks the whole tree and configures it again where its sources changed, and, in a tree of
// makefiles, the target's own rules in `rulesDir` (its folder of rules in the tree), which skip that check.
std::string WholeBuildCommand(const std::string& buildDir, const std::string& target);
std::string TargetRulesCommand(const std::string& buildDir, const std::string& rulesDir);
// The tree configured again, so that the target's rules take in a source file made or removed, without
// compiling the target's other sources again: the build tool rewrites the target's flags file, which has a
// comment line for each source, and every object depends on that file; it gets its old time back when
// nothing but those comments and blank lines changed.
std::string ConfigureCommand(const std::string& buildDir, const std::string& rulesDir);
// Removes from the build tree `buildDir` every object whose compile read one of `saved` (as its compiler's
// list of what it read says), so that the next build compiles them whatever the times say: a file saved
// while its compile ran is older than the object that the compile wrote, and the build tool, make below
// make too, would take that object as up to date.
void ForgetObjects(const std::string& buildDir, const std::set<std::string>& saved);

// Runs one build at a time in a process group of its own, read on a thread of its own while the preview plays
// on; posts kCodeBuiltEvent at the end. The build tool inherits no descriptor of the preview's but its
// output's.
class CodeBuild {
public:
    CodeBuild() = default;
    ~CodeBuild(); // ends a build that runs, the whole group
    CodeBuild(const CodeBuild&) = delete;
    CodeBuild& operator=(const CodeBuild&) = delete;

    bool Running() const { return thread.joinable() && !done; }
    bool Finished() const { return thread.joinable() && done; } // until TakeResult
    // `command` (one of the above) brings `target` up to date; not while Running().
    // False when the build tool cannot be started.
    bool Start(const std::string& target, const std::string& command);
    BuildResult TakeResult();             // once Finished()
    pid_t Group() const { return group; } // the process group of the build started last
    int Seconds() const;                  // whole seconds since the build started last

private:
    pid_t group = 0;
    std::chrono::steady_clock::time_point began;
    std::thread thread;
    std::atomic<bool> done{false};
    BuildResult result;
};
