/*
 * Turns plain numbers into line and scatter pay entries returned by value, so a test can list a
 * pay table inline.
 */
#pragma once
// Short builders for pay-table entries in test machines.
#include <memory>
#include <utility>
#include <vector>

#include "engine/machine/MachineDef.h"

namespace testsupport {

inline Zorvan::PayLine Entry(std::vector<int> pattern, int pay, int freeSpins = 0, int payMult = 1) {
    // Each call allocates its own pattern vector, so separately built entries share nothing.
    Zorvan::PayLine p(std::make_shared<std::vector<int>>(std::move(pattern)), pay, freeSpins);
    p.payMult = payMult;
    return p;
}

inline Zorvan::ScatterPay Scatter(int count, int pay, int freeSpins = 0, int payMult = 1) {
    Zorvan::ScatterPay s;
    s.scattersCount = count;
    s.pay = pay;
    s.freeSpins = freeSpins;
    s.payMult = payMult;
    return s;
}

} // namespace testsupport
