#pragma once

#include <cmath>

// The effects divide their angles in single precision and take sines and cosines in double precision.
inline double SinOf(float angle) {
    return std::sin(static_cast<double>(angle));
}
inline double CosOf(float angle) {
    return std::cos(static_cast<double>(angle));
}
