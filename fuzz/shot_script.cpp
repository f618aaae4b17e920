// Shot scripts: any bytes parse into steps or into one error naming a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/host/ShotScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto steps = Goldrift::ParseShotScript(text, error);
    // Either steps or a reason, never both nor neither.
    if (steps.has_value() == !error.empty()) std::abort();
    return 0;
}
