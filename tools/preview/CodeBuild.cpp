#include "CodeBuild.h"

#include "driver/EventWait.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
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
    static const std::regex located(R"(^(.+?):(\d+):(\d+:)? (fatal )?error: (.*)$)");
    std::istringstream lines(output);
    std::string fallback;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, located)) {
            return FromSourceTop(match[1], sourceDir) + ":" + match[2].str() + ": " + match[5].str();
        }
        if (fallback.empty() && (line.find("error") != std::string::npos ||
                                 line.find("undefined reference") != std::string::npos))
            fallback = line;
    }
    return fallback.empty() ? "the build failed (the terminal has its output)" : fallback;
}

CodeBuild::~CodeBuild() {
    if (thread.joinable())
        thread.join();
}

void CodeBuild::Start(const std::string& target) {
    if (thread.joinable())
        thread.join();
    done = false;
    thread = std::thread([this, target] {
        const auto start = std::chrono::steady_clock::now();
        BuildResult built{target, false, "", 0};
        const std::string command = "cmake --build " + Quoted(buildDir) + " --target " + Quoted(target) +
                                    " -j" + std::to_string(kBuildJobs) + " 2>&1";
        if (FILE* pipe = popen(command.c_str(), "r")) {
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
