// The preference store: a real store file, written by the store itself, is damaged as the
// input says (cut short, bytes changed) and then opened, read and written as the game does.
// Whatever the damage, the store opens (or sets the file aside), reads and writes without a
// crash, a leak or a sanitizer report.
//
// Input: byte 0 bit 0 set cuts the file at the length bytes 1-2 give (a fraction of it);
// then every three bytes set one byte: two bytes of position (a fraction of the file) and
// the new value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace fs = std::filesystem;

namespace {

fs::path folder;
std::string pristine; // the bytes of a sound store

const char* const kIntKeys[] = {"zv_slot_coins",       "zv_slot_level",       "zv_slot_autospins",
                                "zv_slot_minijackpot", "zv_slot_maxijackpot", "zv_slot_megajackpot",
                                "zv_slot_fbcoins"};

void FillStore(Goldrift::IPrefs& p) {
    int n = 1000;
    for (const char* key : kIntKeys) p.SetInt(key, n += 37);
    p.SetFloat("zv_slot_level_progress", 37.5f);
    p.SetFloat("zv_volume", 0.25f);
    p.SetFloat("nan", NAN);
    p.SetString("dealTimer", "02/28/2026 23:59:07");
    p.SetString("zv_slot_pending", R"({"machine":1,"stops":[3,4,5]})");
    for (int k = 0; k < 40; ++k)
        p.SetString("filler_" + std::to_string(k), std::string(static_cast<size_t>(k * 7), 'x'));
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Clear() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove(e.path(), ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Goldrift::Log::SetEcho(false);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/goldrift-fuzz-prefs-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    {
        auto store = Goldrift::OpenSqlitePrefs((folder / "prefs.db").string());
        FillStore(*store);
    } // closing checkpoints the journal into the file
    pristine = ReadAll(folder / "prefs.db");
    if (pristine.empty()) std::abort();
    Clear();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes = pristine;
    size_t at = 0;
    if (size >= 3 && (data[0] & 1)) {
        const size_t keep = bytes.size() * ((size_t{data[1]} << 8) | data[2]) / 65536;
        bytes.resize(keep);
        at = 3;
    } else if (size >= 1) {
        at = 1;
    }
    for (; at + 3 <= size && !bytes.empty(); at += 3) {
        const size_t pos = bytes.size() * ((size_t{data[at]} << 8) | data[at + 1]) / 65536;
        bytes[pos] = static_cast<char>(data[at + 2]);
    }
    const fs::path file = folder / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    {
        auto store = Goldrift::OpenSqlitePrefs(file.string());
        long sum = 0;
        for (const char* key : kIntKeys) sum += store->HasKey(key) + store->GetInt(key, 5);
        sum += static_cast<long>(store->GetFloat("zv_slot_level_progress", 0.0f) > 1.0f);
        sum += static_cast<long>(store->GetString("zv_slot_pending").size());
        store->Atomically([&] {
            store->SetInt("zv_slot_coins", static_cast<int>(sum));
            store->SetString("zv_slot_pending", "{}");
            store->DeleteKey("zv_slot_fbcoins");
        });
        store->SetFloat("zv_slot_level_progress", 12.5f);
        store->DeleteKey("filler_3");
        if (size > 0 && data[0] & 2) store->DeleteAll();
    }
    // What the store wrote must read back after a restart.
    {
        auto store = Goldrift::OpenSqlitePrefs(file.string());
        if (store->GetFloat("zv_slot_level_progress", 12.5f) != 12.5f) std::abort();
    }
    Clear();
    return 0;
}
