#include <cstdio>

#include "app/Commands.h"

namespace Goldrift::App {

int Play(const PlayArgs&) {
    std::fprintf(stderr, "goldrift: the game window is not built yet. Working so far: the build, the tests and the engine core (see README).\n");
    return 0;
}

} // namespace Goldrift::App
