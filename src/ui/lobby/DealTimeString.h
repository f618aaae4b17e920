#pragma once
// The deal countdown's text: "{0:00}:{1:00}:{2:00}" of the remaining hours, minutes and
// seconds. The remaining time is rounded up to a whole second first and then split, so a
// rest of 2:58:59.4 shows 02:59:00 (never "02:58:60"); the days are not shown.
#include <string>

namespace Zorvan {

std::string DealTimeString(int days, int hours, int minutes, float seconds);

} // namespace Zorvan
