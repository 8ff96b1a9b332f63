#pragma once

#include <string>

// Values on the tools' command lines.

// Seconds of show time: a plain decimal number (digits, one point at most) from 0 to a day.
bool ParseSeconds(const std::string& text, double& seconds);
// A whole number in plain digits from `minimum` to a million.
bool ParseCount(const std::string& text, int& count, int minimum);
// "WIDTHxHEIGHT", both sides whole numbers of at least `minimum`.
bool ParseSize(const std::string& text, int& width, int& height, int minimum);
