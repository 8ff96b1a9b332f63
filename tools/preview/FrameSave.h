#pragma once

#include <string>

inline constexpr const char* kSavedFramesDir = "out/preview";

// The frame in the back buffer written as `show-render frames` writes the frame of `tick`: the same PNG
// bytes under the same name, in kSavedFramesDir. Returns the file's path, or empty after a message.
std::string SaveFrame(int tick, int scene, const std::string& sceneName);

// Where a saved frame of `tick` is found again: its show time, the page's #t= link and the renderer's
// command, a line each.
std::string WaysBackTo(int tick);
