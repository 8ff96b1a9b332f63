#include "CodeBuild.h"

#include "driver/EventWait.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

namespace {

constexpr int kBuildJobs = 2;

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

CodeBuild::~CodeBuild() {
    if (thread.joinable())
        thread.join();
}

void CodeBuild::Start(const std::string& target, const std::string& command) {
    if (thread.joinable())
        thread.join();
    done = false;
    thread = std::thread([this, target, command] {
        const auto start = std::chrono::steady_clock::now();
        BuildResult built{target, false, "", 0};
        if (FILE* pipe = popen(("(" + command + ") 2>&1").c_str(), "r")) {
            char chunk[4096];
            size_t got;
            while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
                built.output.append(chunk, got);
            const int status = pclose(pipe);
            built.built = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        built.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        {
            std::lock_guard<std::mutex> lock(mutex);
            result = std::move(built);
            done = true;
        }
        PostBuilt();
    });
}

BuildResult CodeBuild::TakeResult() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::move(result);
}
