#include "OptionValues.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr double kMaxSeconds = 24 * 3600; // far beyond any show, and tick numbers stay well inside an int
constexpr long kMaxCount = 1000000;

// Digits, and with `fraction` at most one decimal point among them: what the usages promise. The C library's
// readers would also take leading spaces, signs, exponents, hexadecimal and "inf".
bool IsPlainDecimal(const std::string& text, bool fraction) {
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && fraction && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

} // namespace

bool ParseSeconds(const std::string& text, double& seconds) {
    if (!IsPlainDecimal(text, true))
        return false;
    char* end = nullptr;
    errno = 0;
    seconds = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && seconds >= 0 && seconds <= kMaxSeconds;
}

bool ParseCount(const std::string& text, int& count, int minimum) {
    if (!IsPlainDecimal(text, false))
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < minimum || value > kMaxCount)
        return false;
    count = static_cast<int>(value);
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height, int minimum) {
    const std::string::size_type x = text.find('x');
    return x != std::string::npos && ParseCount(text.substr(0, x), width, minimum) &&
           ParseCount(text.substr(x + 1), height, minimum);
}
