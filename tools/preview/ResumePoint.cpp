/*
 * Turns a resume point into text and back. PositionLine's output is read alone by ReadPosition and
 * also forms the first of four lines in the file, so ReadResumePoint applies the same checks to
 * it. Writer and reader must keep the same order of fields.
 */
#include "ResumePoint.h"

#include "OptionValues.h"
#include "PreviewOptions.h"

#include <fstream>
#include <sstream>

namespace {

constexpr const char* kProgramBehind = "program behind";

bool ReadFlag(const std::string& text, bool& flag) {
    int value = 0;
    if (!ParseCount(text, value, 0) || value > 1)
        return false;
    flag = value == 1;
    return true;
}

} // namespace

// The flags print as 0 or 1, as ReadFlag expects: a default point gives "1 0 0 1 1024x768".
std::string PositionLine(const ResumePoint& point) {
    std::ostringstream line;
    line << point.tick << ' ' << point.paused << ' ' << point.looping << ' ' << point.hudShown << ' '
         << point.windowWidth << 'x' << point.windowHeight;
    return line.str();
}

bool ReadPosition(const std::string& line, ResumePoint& point, std::string& error) {
    std::istringstream in(line);
    std::string tick, paused, looping, hud, window, rest;
    in >> tick >> paused >> looping >> hud >> window >> rest;
    // Parsing into a copy leaves `point` untouched by a bad line, and keeps the module, notice and
    // programBehind, which the line does not carry. A sixth word lands in `rest` and fails the
    // line.
    ResumePoint read = point;
    if (!ParseCount(tick, read.tick, 1) || !ReadFlag(paused, read.paused) ||
        !ReadFlag(looping, read.looping) || !ReadFlag(hud, read.hudShown) ||
        !ParseSize(window, read.windowWidth, read.windowHeight, kMinWindowSide) || !rest.empty()) {
        error = "bad resume point '" + line + "'";
        return false;
    }
    point = read;
    return true;
}

bool WriteResumePoint(const std::string& path, const ResumePoint& point) {
    std::ofstream out(path, std::ios::trunc);
    // An empty module or notice still takes its line; a newline inside either would shift the
    // fields after it.
    out << PositionLine(point) << '\n'
        << point.module << '\n'
        << point.notice << '\n'
        << (point.programBehind ? kProgramBehind : "") << '\n';
    return static_cast<bool>(out.flush());
}

bool ReadResumePoint(const std::string& path, ResumePoint& point, std::string& error) {
    std::ifstream in(path);
    std::string position;
    if (!std::getline(in, position)) {
        error = "no resume point in " + path;
        return false;
    }
    if (!ReadPosition(position, point, error))
        return false;
    std::getline(in, point.module);
    std::getline(in, point.notice);
    std::string behind;
    std::getline(in, behind);
    point.programBehind = behind == kProgramBehind;
    return true;
}
