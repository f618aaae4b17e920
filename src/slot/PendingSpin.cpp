/*
 * Turns the three save records into JSON text and back. PendingSpin writes its text by hand into a
 * reusable buffer, while the two other records go through the JSON library. Reading goes through
 * RecordReader for all of them: each Parse asks for its fields in turn, the first failure silences
 * the later reads, and a single Ok() at the end decides between the record and nullopt. A field
 * that is added has to appear in both the writer and the Parse of its record.
 */
#include "slot/PendingSpin.h"

#include <charconv>
#include <climits>

#include <nlohmann/json.hpp>

namespace Zorvan {

std::string PendingSpin::ToText() const {
    std::string out;
    ToText(out);
    return out;
}

void PendingSpin::ToText(std::string& out) const {
    // The keys in the order a JSON library sorts them, the machine's name escaped as JSON text.
    out.clear();
    // The longest int, -2147483648, takes 11 characters, so 16 always hold the digits and `ec`
    // needs no check.
    auto number = [&out](int v) {
        char digits[16];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
        out.append(digits, end);
    };
    auto numbers = [&](const std::vector<int>& values) {
        out += '[';
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) out += ',';
            number(values[i]);
        }
        out += ']';
    };
    out += "{\"free\":";
    out += freeSpin ? "true" : "false";
    out += ",\"lineBet\":";
    number(lineBet);
    out += ",\"lines\":";
    numbers(lines);
    out += ",\"machine\":\"";
    for (const char c : machine) {
        // Bytes of 0x80 and above can be negative as plain char and would pass for control
        // characters below; unsigned, they are copied through as they are.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') {
            out += '\\';
            out += c == '\b' ? 'b' : c == '\f' ? 'f' : c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
        } else if (u < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += "\",\"paid\":";
    number(paid);
    out += ",\"stops\":";
    numbers(stops);
    out += ",\"won\":";
    number(won);
    out += '}';
}

namespace {

// Reads the fields of one record, naming the first that is missing or out of range.
class RecordReader {
public:
    // Parsing runs with exceptions off, so broken text gives a discarded value instead of a throw.
    // The reader keeps a reference to `error`, which must outlive it.
    RecordReader(std::string_view text, std::string& error)
        : j_(nlohmann::json::parse(text, nullptr, false)), error_(error) {
        if (j_.is_discarded() || !j_.is_object()) Fail("not a JSON object");
    }
    bool Ok() const { return ok_; }

    void Int(const char* key, int lo, int hi, int& out) {
        const auto it = Find(key);
        if (!ok_) return;
        // The order matters: the end and type tests protect the comparisons, and the range is
        // compared on the JSON number before it is narrowed. 3000000000 is thus refused against
        // INT_MAX rather than wrapped into an int.
        if (it == j_.end() || !it->is_number_integer() || *it < lo || *it > hi)
            return Fail(std::string(key) + " missing or out of range");
        out = it->get<int>();
    }
    // Values are appended, so `out` should come in empty. A bad element leaves the earlier ones in
    // it, which does no harm as Parse then drops the whole record.
    void Ints(const char* key, int lo, std::vector<int>& out) {
        const auto it = Find(key);
        if (!ok_) return;
        if (it == j_.end() || !it->is_array() || it->empty() || it->size() > 100000)
            return Fail(std::string(key) + " missing or empty");
        for (const auto& v : *it) {
            if (!v.is_number_integer() || v < lo || v > 1000000000)
                return Fail(std::string(key) + " holds a value out of range");
            out.push_back(v.get<int>());
        }
    }
    // A machine's name; `required` refuses an empty one.
    void Name(const char* key, bool required, std::string& out) {
        const auto it = Find(key);
        if (!ok_) return;
        if (it == j_.end() || !it->is_string() || (required && it->get<std::string>().empty()))
            return Fail(std::string(key) + " missing");
        out = it->get<std::string>();
    }
    void Bool(const char* key, bool& out) {
        const auto it = Find(key);
        if (!ok_) return;
        if (it == j_.end() || !it->is_boolean()) return Fail(std::string(key) + " missing");
        out = it->get<bool>();
    }

private:
    // After a failure nothing is looked up any more; the callers test ok_ before they touch the
    // iterator.
    nlohmann::json::const_iterator Find(const char* key) const { return ok_ ? j_.find(key) : j_.end(); }
    // Keeps the first reason: later calls change neither the flag nor the text.
    void Fail(std::string why) {
        if (!ok_) return;
        ok_ = false;
        error_ = std::move(why);
    }

    nlohmann::json j_;
    std::string& error_;
    bool ok_ = true;
};

} // namespace

// Fields may be read in any order, but that order decides which fault `error` names when several
// are present. `paid` must be one of the stages 0 to 3.
std::optional<PendingSpin> PendingSpin::Parse(std::string_view text, std::string& error) {
    RecordReader r(text, error);
    PendingSpin p;
    r.Name("machine", true, p.machine);
    r.Bool("free", p.freeSpin);
    r.Int("lineBet", 1, 1000000000, p.lineBet);
    r.Int("paid", Nothing, FreeSpins, p.paid);
    r.Int("won", 0, INT_MAX, p.won);
    r.Ints("lines", 1, p.lines);
    r.Ints("stops", 0, p.stops);
    if (!r.Ok()) return std::nullopt;
    return p;
}

std::string OwedFreeSpins::ToText() const {
    const nlohmann::json j = {{"machine", machine}, {"lineBet", lineBet}, {"lines", lines}, {"count", count}};
    return j.dump();
}

// A count of 0 is a valid record, an empty line list is not.
std::optional<OwedFreeSpins> OwedFreeSpins::Parse(std::string_view text, std::string& error) {
    RecordReader r(text, error);
    OwedFreeSpins o;
    r.Name("machine", true, o.machine);
    r.Int("lineBet", 1, 1000000000, o.lineBet);
    r.Ints("lines", 1, o.lines);
    r.Int("count", 0, INT_MAX, o.count);
    if (!r.Ok()) return std::nullopt;
    return o;
}

std::string PendingWheel::ToText() const {
    const nlohmann::json j = {{"machine", machine}, {"sector", sector}, {"coins", coins}};
    return j.dump();
}

std::optional<PendingWheel> PendingWheel::Parse(std::string_view text, std::string& error) {
    RecordReader r(text, error);
    PendingWheel w;
    // The name may be empty here, unlike in the other records. A wheel that is not drawn yet
    // passes too, with sector -1 and coins 0.
    r.Name("machine", false, w.machine);
    r.Int("sector", kNotDrawn, 1000000, w.sector);
    r.Int("coins", 0, INT_MAX, w.coins);
    if (!r.Ok()) return std::nullopt;
    return w;
}

} // namespace Zorvan
