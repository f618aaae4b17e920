#include "ui/lobby/DealTimeString.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Zorvan {

std::string DealTimeString(int days, int hours, int minutes, float seconds) {
    const double total = ((static_cast<double>(days) * 24.0 + hours) * 60.0 + minutes) * 60.0 + seconds;
    // Up to the whole second, with a hair of slack for a rest that is a whole second in
    // decimal but not quite in binary.
    const long long whole = std::max(0LL, static_cast<long long>(std::ceil(total - 1e-4)));
    const long long h = (whole / 3600) % 24;
    const long long m = (whole / 60) % 60;
    const long long s = whole % 60;
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

} // namespace Zorvan
