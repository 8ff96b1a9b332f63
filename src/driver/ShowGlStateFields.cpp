// The record's fields as a table, so that records compare field by field and name where they differ. The
// table is proved whole at compile time: its fields' sizes add up to the record's, so a field added to the
// record and not here fails the build.

#include "driver/ShowGlState.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

constexpr size_t kValueSize = 4; // every field holds GL integers or floats of this size

struct Field {
    const char* name;
    size_t offset;
    size_t values;
    bool floating; // floats compare by value, so that 0 equals -0
};

template <class Member>
constexpr bool kFloating = std::is_floating_point_v<std::remove_all_extents_t<Member>>;

#define SHOW_GL_FIELD(name)                                                                                  \
    Field {                                                                                                  \
#name, offsetof(ShowGlState, name), sizeof(ShowGlState::name) / kValueSize,                          \
            kFloating < decltype(ShowGlState::name)>                                                         \
    }

constexpr Field kFields[] = {
    SHOW_GL_FIELD(enabled),       SHOW_GL_FIELD(blendSource),     SHOW_GL_FIELD(blendDestination),
    SHOW_GL_FIELD(depthFunction), SHOW_GL_FIELD(clearDepth),      SHOW_GL_FIELD(clearColor),
    SHOW_GL_FIELD(shadeModel),    SHOW_GL_FIELD(perspectiveHint), SHOW_GL_FIELD(color),
    SHOW_GL_FIELD(normal),        SHOW_GL_FIELD(texCoord),        SHOW_GL_FIELD(polygonMode),
    SHOW_GL_FIELD(zoom),          SHOW_GL_FIELD(unpackAlignment), SHOW_GL_FIELD(textureEnvMode),
    SHOW_GL_FIELD(texGenMode),    SHOW_GL_FIELD(texture),         SHOW_GL_FIELD(matrixMode),
};

#undef SHOW_GL_FIELD

constexpr size_t TableSize() {
    size_t bytes = 0;
    for (const Field& field : kFields)
        bytes += field.values * kValueSize;
    return bytes;
}

static_assert(sizeof(GLint) == kValueSize && sizeof(GLfloat) == kValueSize);
static_assert(TableSize() == sizeof(ShowGlState), "a field of ShowGlState is missing from its table");

template <class Value> bool SameValues(const void* a, const void* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        Value x, y;
        std::memcpy(&x, static_cast<const char*>(a) + i * kValueSize, kValueSize);
        std::memcpy(&y, static_cast<const char*>(b) + i * kValueSize, kValueSize);
        if (!(x == y))
            return false;
    }
    return true;
}

} // namespace

std::string ShowGlState::Differences(const ShowGlState& other) const {
    std::string names;
    for (const Field& field : kFields) {
        const void* mine = reinterpret_cast<const char*>(this) + field.offset;
        const void* theirs = reinterpret_cast<const char*>(&other) + field.offset;
        const bool same = field.floating ? SameValues<GLfloat>(mine, theirs, field.values)
                                         : SameValues<GLint>(mine, theirs, field.values);
        if (!same)
            names += std::string(" ") + field.name;
    }
    return names;
}
