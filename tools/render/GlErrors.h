#pragma once

#include <functional>
#include <string>

// GL errors as the driver reports them through its debug output, each with the driver's own message, which
// names the call ("GL_INVALID_OPERATION in glReadBuffer(invalid buffer GL_BACK)"). Only errors raised after
// the watch begins are seen: the multimedia library's own queries while it sets the video mode come before.
using GlErrorHandler = std::function<void(const std::string& message)>;

// Hands every GL error from now on to `handler`, on the thread and inside the call that raised it, so that a
// debugger or a test sees who made the call. False, and nothing watched, where the context offers no debug
// output.
bool WatchGlErrors(GlErrorHandler handler);

// What every reported error starts with, in the tools' output and in the tests' failures.
constexpr const char* kGlErrorPrefix = "GL error: ";

// The tools' watch: each error on standard error, after kGlErrorPrefix; where the context offers no debug
// output, one line that says errors go unreported.
void PrintGlErrors();
