/*
 * Turns the record of a charged spin into JSON text and back. ToText writes whatever the fields
 * hold, while Parse checks each value it reads and returns a record only when all of them pass.
 * The key names and ranges in both must therefore change together.
 */
#include "engine/slot/PendingSpin.h"

#include <climits>

#include <nlohmann/json.hpp>

namespace Zorvan {

std::string PendingSpin::ToText() const {
    // Each inner pair starts with a string, which makes nlohmann build an object rather than an
    // array.
    const nlohmann::json j = {{"machine", machine}, {"lineBet", lineBet}, {"lines", lines}, {"stops", stops},
                              {"free", freeSpin},   {"paid", paid},       {"won", won}};
    return j.dump();
}

std::optional<PendingSpin> PendingSpin::Parse(std::string_view text, std::string& error) {
    // With exceptions switched off, malformed text yields a discarded value, tested next.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    auto intIn = [&](const char* key, int lo, int hi, int& out) {
        const auto it = j.find(key);
        // The range is tested on the JSON number before get<int>, which would otherwise narrow a
        // large value silently. Fractions such as 1.0 are refused too.
        if (it == j.end() || !it->is_number_integer() || *it < lo || *it > hi) {
            error = std::string(key) + " missing or out of range";
            return false;
        }
        out = it->get<int>();
        return true;
    };
    auto intsIn = [&](const char* key, int lo, std::vector<int>& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_array() || it->empty() || it->size() > 100000) {
            error = std::string(key) + " missing or empty";
            return false;
        }
        for (const auto& v : *it) {
            if (!v.is_number_integer() || v < lo || v > 1000000000) {
                error = std::string(key) + " holds a value out of range";
                return false;
            }
            // A later bad value leaves the list partly filled, which is harmless because Parse
            // then drops the whole record.
            out.push_back(v.get<int>());
        }
        return true;
    };
    PendingSpin p;
    const auto name = j.find("machine");
    const auto free = j.find("free");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = "machine missing";
        return std::nullopt;
    }
    if (free == j.end() || !free->is_boolean()) {
        error = "free missing";
        return std::nullopt;
    }
    p.machine = name->get<std::string>();
    p.freeSpin = free->get<bool>();
    // Stops at the first failure, so error names that key. Lines count from 1, stops from 0.
    if (!intIn("lineBet", 1, 1000000000, p.lineBet) || !intIn("paid", Nothing, FreeSpins, p.paid) ||
        !intIn("won", 0, INT_MAX, p.won) || !intsIn("lines", 1, p.lines) || !intsIn("stops", 0, p.stops))
        return std::nullopt;
    return p;
}

} // namespace Zorvan
