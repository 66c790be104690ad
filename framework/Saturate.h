// Arithmetic on values the host hands over (point values, answers): they
// may be anything, so sums and products stay at the ends of the int range
// instead of overflowing.
#pragma once

#include <climits>
#include <cmath>

// A wide value, clamped into the int range.
constexpr int ClampToInt(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// A float truncated towards zero, clamped into the int range (NaN: 0).
inline int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

constexpr int SaturatingAdd(int a, int b) { return ClampToInt(static_cast<long long>(a) + b); }
