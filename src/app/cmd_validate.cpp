#include <cstdio>

#include "app/Commands.h"

namespace Goldrift::App {

int Validate(const std::vector<std::string>&) {
    std::fprintf(stderr, "goldrift: 'validate' is not available in this build yet.\n");
    return 2;
}

} // namespace Goldrift::App
