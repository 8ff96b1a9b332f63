#include "CodeBuild.h"

#include "driver/EventWait.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kBuildJobs = 2;
constexpr const char* kReadListEnd = ".o.d"; // the compiler's list of the files that a compile read

bool Under(const std::string& path, const std::string& directory) {
    return path.compare(0, directory.size(), directory) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsSource(const std::string& path) {
    return EndsWith(path, ".cpp") || EndsWith(path, ".h") || EndsWith(path, "/CMakeLists.txt");
}

// The shell's quoting of one word.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file that the compiler names, as the maker knows it: from the sources' top. The compiler gives the path
// that it was handed: absolute, or relative to the build's folder where a compiler cache hands it relative
// paths.
std::string FromSourceTop(const std::string& file, const std::string& sourceDir) {
    if (Under(file, sourceDir + "/"))
        return file.substr(sourceDir.size() + 1);
    std::filesystem::path rest;
    for (const std::filesystem::path& part : std::filesystem::path(file).lexically_normal())
        if (!rest.empty() || (part != ".." && part != "."))
            rest /= part;
    return !rest.empty() && std::filesystem::exists(std::filesystem::path(sourceDir) / rest) ? rest.string()
                                                                                             : file;
}

// The number after the last colon of `place`, taken off it; false (and `place` as it was) when there is none.
bool TakeNumber(std::string& place, std::string& number) {
    const size_t colon = place.rfind(':');
    if (colon == std::string::npos || colon + 1 == place.size() ||
        !std::all_of(place.begin() + colon + 1, place.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    number = place.substr(colon + 1);
    place.resize(colon);
    return true;
}

// "file:line:column: error: message", the column and a "fatal " before "error" optional.
bool LocatedError(const std::string& line, std::string& file, std::string& number, std::string& message) {
    for (const std::string marker : {": fatal error: ", ": error: "}) {
        const size_t at = line.find(marker);
        if (at == std::string::npos)
            continue;
        std::string place = line.substr(0, at), column;
        if (!TakeNumber(place, number))
            continue;
        if (TakeNumber(place, column) && !place.empty())
            std::swap(number, column); // the line came first
        if (place.empty())
            continue;
        file = place;
        message = line.substr(at + marker.size());
        return true;
    }
    return false;
}

void PostBuilt() {
    SDL_Event event{};
    event.type = kCodeBuiltEvent;
    SDL_PushEvent(&event);
    WakeEventWait();
}

} // namespace

CodeChange ClassifyChange(const std::string& path, const std::string& sourceDir) {
    const std::string src = sourceDir + "/src/", scenes = src + "scenes/",
                      preview = sourceDir + "/tools/preview/";
    // The browser's sides of the seams, and its page, are no part of the preview.
    if (!IsSource(path) || EndsWith(path, "Web.cpp") || Under(path, src + "driver/web/"))
        return CodeChange::None;
    // The random draws keep one count for the whole program: they stay in it.
    if (Under(path, scenes) && path.find("/RandomDraw.") == std::string::npos && !EndsWith(path, ".txt"))
        return CodeChange::Scenes;
    return Under(path, src) || Under(path, preview) ? CodeChange::Program : CodeChange::None;
}

std::string FirstError(const std::string& output, const std::string& sourceDir) {
    std::istringstream lines(output);
    std::string fallback;
    for (std::string line; std::getline(lines, line);) {
        std::string file, number, message;
        if (LocatedError(line, file, number, message))
            return FromSourceTop(file, sourceDir) + ":" + number + ": " + message;
        if (fallback.empty() && (line.find("error") != std::string::npos ||
                                 line.find("undefined reference") != std::string::npos))
            fallback = line;
    }
    return fallback.empty() ? "the build failed (the terminal has its output)" : fallback;
}

std::string WholeBuildCommand(const std::string& buildDir, const std::string& target) {
    return "cmake --build " + Quoted(buildDir) + " --target " + Quoted(target) + " -j" +
           std::to_string(kBuildJobs);
}

std::string TargetRulesCommand(const std::string& buildDir, const std::string& rulesDir) {
    const std::string rules = "make -f " + Quoted(rulesDir + "/build.make") + " ";
    // `depend` takes in the headers that the compiler found at the last build, so that a saved header
    // rebuilds what includes it.
    return "cd " + Quoted(buildDir) + " && " + rules + Quoted(rulesDir + "/depend") + " && " + rules +
           Quoted(rulesDir + "/build") + " -j" + std::to_string(kBuildJobs);
}

std::string ConfigureCommand(const std::string& buildDir, const std::string& rulesDir) {
    const std::string flags = Quoted(rulesDir + "/flags.make"), kept = Quoted(rulesDir + "/flags.kept"),
                      before = Quoted(rulesDir + "/flags.before"), after = Quoted(rulesDir + "/flags.after");
    const std::string bare = "sed '/^#/d;/^$/d' "; // the flags without comments and blank lines
    return "cd " + Quoted(buildDir) + " && cp -p " + flags + " " + kept + " && cmake . && " + bare + kept +
           " >" + before + " && " + bare + flags + " >" + after + " && { ! cmp -s " + before + " " + after +
           " || touch -r " + kept + " " + flags + "; } && rm " + kept + " " + before + " " + after;
}

void ForgetObjects(const std::string& buildDir, const std::set<std::string>& saved) {
    if (saved.empty())
        return;
    std::error_code failure;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(buildDir, failure)) {
        const std::string readList = entry.path().string(); // "x.cpp.o.d" beside "x.cpp.o"
        if (!EndsWith(readList, kReadListEnd))
            continue;
        std::ifstream in(readList);
        std::string word;
        in >> word; // the object, "x.cpp.o:"
        while (in >> word && !saved.count(word)) {
        }
        if (in)
            std::filesystem::remove(readList.substr(0, readList.size() - 2), failure);
    }
}

CodeBuild::~CodeBuild() {
    if (thread.joinable()) {
        if (!done)
            kill(-group, SIGTERM); // make removes what it was making, which a kill would leave half written
        thread.join();
    }
}

bool CodeBuild::Start(const std::string& target, const std::string& command) {
    if (thread.joinable())
        thread.join();
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP); // a group of its own, its own leader
    posix_spawnattr_setpgroup(&attributes, 0);
    const char* shell[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t tool = 0;
    const int failure =
        posix_spawn(&tool, shell[0], &actions, &attributes, const_cast<char**>(shell), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(output[1]);
    if (failure != 0) {
        close(output[0]);
        return false;
    }
    group = tool;
    done = false;
    began = std::chrono::steady_clock::now();
    thread = std::thread([this, target, tool, from = output[0]] {
        const auto start = began;
        BuildResult built{target, false, "", 0};
        char chunk[4096];
        for (ssize_t got; (got = read(from, chunk, sizeof chunk)) != 0;)
            if (got > 0)
                built.output.append(chunk, static_cast<size_t>(got));
            else if (errno != EINTR)
                break;
        close(from);
        int status = 0;
        while (waitpid(tool, &status, 0) < 0 && errno == EINTR) {
        }
        built.built = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        built.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result = std::move(built);
        done = true; // after the result: TakeResult joins this thread before it reads it
        PostBuilt();
    });
    return true;
}

int CodeBuild::Seconds() const {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count());
}

BuildResult CodeBuild::TakeResult() {
    if (thread.joinable())
        thread.join(); // it has ended: nothing is left to wait for
    return std::move(result);
}
