// Game files: any bytes are read and checked (its machine paths against the shipped data
// folder) without a crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/machine/MachineLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto loaded = Zorvan::LoadGameText(text, "game.json", GOLDRIFT_SOURCE_DIR "/data");
    for (const auto& issue : loaded.report.errors) (void)issue.ToString();
    return 0;
}
