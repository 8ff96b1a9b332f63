/*
 * Draws a single text line on stderr that overwrites itself, and stays silent when stderr is not a
 * terminal.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kBarWidth = 40;

} // namespace

ProgressBar::ProgressBar() : terminal(isatty(STDERR_FILENO) != 0) {}

void ProgressBar::Show(double fraction, const std::string& detail) {
    if (!terminal)
        return;
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    const int percent = static_cast<int>(clamped * 100);
    // Callers may report each tick; the line is rewritten only when the whole percent or the
    // detail changes.
    if (percent == shownPercent && detail == shownDetail)
        return;
    shownPercent = percent;
    shownDetail = detail;
    const int filled = static_cast<int>(clamped * kBarWidth);
    // The carriage return goes back to the line's start and the escape clears what a longer
    // previous detail left.
    std::fprintf(stderr, "\r[%s%s] %3d%%  %s\033[K", std::string(filled, '#').c_str(),
                 std::string(kBarWidth - filled, '.').c_str(), percent, detail.c_str());
    std::fflush(stderr);
}

void ProgressBar::Done() {
    if (terminal && shownPercent >= 0)
        std::fputc('\n', stderr);
}
