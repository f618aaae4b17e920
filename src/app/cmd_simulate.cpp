#include <cstdio>

#include "app/Commands.h"

namespace Goldrift::App {

int Simulate(const SimulateArgs&) {
    std::fprintf(stderr, "goldrift: 'simulate' is not available in this build yet.\n");
    return 2;
}

} // namespace Goldrift::App
