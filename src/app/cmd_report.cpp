#include <cstdio>

#include "app/Commands.h"

namespace Goldrift::App {

int Report(const ReportArgs&) {
    std::fprintf(stderr, "goldrift: 'report' is not available in this build yet.\n");
    return 2;
}

} // namespace Goldrift::App
