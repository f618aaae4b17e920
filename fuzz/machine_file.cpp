// Machine files: any bytes are read, checked and, when sound, turned into the machine's
// lines and strips, without a crash, a hang or a sanitizer report. Paths resolve against the
// shipped data folder, so the images the seeds name are found.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/machine/MachineLines.h"
#include "engine/machine/MachineLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto loaded = Zorvan::LoadMachineText(text, "fuzz.json", GOLDRIFT_SOURCE_DIR "/data");
    if (loaded.value) {
        const auto lines = Zorvan::MachineLineRows(*loaded.value);
        const auto reels = loaded.value->ReelsData();
        for (const auto& entry : loaded.value->def.payTableFull)
            if (entry.line) (void)entry.Names(loaded.value->def.slotIcons);
        (void)lines;
        (void)reels;
    }
    for (const auto& issue : loaded.report.errors) (void)issue.ToString();
    return 0;
}
