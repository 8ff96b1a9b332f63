#pragma once

#include <string>

// A one-line progress bar redrawn in place on stderr, only when stderr is a terminal.
class ProgressBar {
public:
    ProgressBar();
    // Redraws the bar `fraction` (0..1) full, followed by `detail`.
    void Show(double fraction, const std::string& detail);
    // Leaves the bar's line behind and moves to the next.
    void Done();

private:
    bool terminal;
    int shownPercent = -1;
    std::string shownDetail;
};
