#include <cstdio>

#include "app/Commands.h"

namespace Goldrift::App {

int Shot(const ShotArgs&) {
    std::fprintf(stderr, "goldrift: 'shot' is not available in this build yet.\n");
    return 2;
}

} // namespace Goldrift::App
