#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Level measures shared by the generator (to normalise) and the tests (to check what was written).
namespace soundgen {

inline float Db(float linear) {
    return 20 * std::log10(std::max(linear, 1e-9f));
}

inline float PeakDb(const std::vector<float>& s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    return Db(peak);
}

// Loudness as the RMS of the loudest 100 ms stretch: short sounds and long ones compare fairly.
inline float LoudnessDb(const std::vector<float>& s, int rate) {
    const size_t window = std::min(s.size(), static_cast<size_t>(rate / 10));
    if (window == 0) return Db(0);
    double sum = 0, best = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= window) sum -= double(s[i - window]) * s[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return Db(static_cast<float>(std::sqrt(std::max(best, 0.0) / window)));
}

}  // namespace soundgen
