/*
 * Formats a win's pay, free spins and multiplier as one text line.
 */
#include "lines/WinData.h"

namespace Zorvan {

std::string WinData::ToString() const {
    return "Pay: " + std::to_string(pay) + " ; FreeSpin: " + std::to_string(freeSpins) +
           " ; PayMult: " + std::to_string(payMult);
}

} // namespace Zorvan
