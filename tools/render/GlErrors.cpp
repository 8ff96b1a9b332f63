/*
 * Turns on the driver's debug output, where there is any, and passes its error messages to one
 * handler. WatchGlErrors checks for support, stores the handler and registers OnDebugMessage,
 * which forwards each message; PrintGlErrors does this with a handler that prints.
 */
#include "GlErrors.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Debug output came into the core with GL 4.3; older contexts may offer it as an extension.
constexpr int kDebugOutputMajor = 4;
constexpr int kDebugOutputMinor = 3;

// Shared by the whole process, so a second watch replaces the first.
GlErrorHandler watcher;

bool OffersDebugOutput() {
    // Zero beforehand, so a context too old to know these queries leaves them at 0 and counts as
    // older than 4.3.
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major > kDebugOutputMajor || (major == kDebugOutputMajor && minor >= kDebugOutputMinor))
        return true;
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i)), "GL_KHR_debug") == 0)
            return true;
    return false;
}

void GLAPIENTRY OnDebugMessage(GLenum, GLenum, GLuint, GLenum, GLsizei length, const GLchar* message,
                               const void*) {
    // A negative length means that the message ends with a null character.
    watcher(length < 0 ? std::string(message) : std::string(message, static_cast<size_t>(length)));
}

} // namespace

bool WatchGlErrors(GlErrorHandler handler) {
    if (!OffersDebugOutput())
        return false;
    // Stored before the callback is registered, since calling an empty std::function throws.
    watcher = std::move(handler);
    // Synchronous, so the handler runs inside the failing call; errors only, of every source.
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    // Everything off first, then errors on; the other way round would silence the errors too.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    glDebugMessageCallback(OnDebugMessage, nullptr);
    return true;
}

void PrintGlErrors() {
    const bool watched = WatchGlErrors(
        [](const std::string& message) { std::fprintf(stderr, "%s%s\n", kGlErrorPrefix, message.c_str()); });
    if (!watched)
        std::fprintf(stderr, "this GL offers no debug output: GL errors go unreported\n");
}
