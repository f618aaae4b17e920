/*
 * Reads a machine file's strips and pays from its JSON text, and writes changed ones back by
 * cutting into that text instead of serialising it anew. ReadMachineValues goes through the JSON
 * library and sets the shape both functions accept. WriteMachineValues reads the old values the
 * same way, has SpanScanner record where values lie by path, collects an edit for each strip or
 * pay that differs, and applies the edits to a copy. When nothing differs, the copy equals the
 * input byte for byte.
 */
#include "engine/machine/MachineText.h"

#include <cctype>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

namespace Zorvan {

namespace {

// Where each value of a JSON text starts and ends, by its path ("reels[2].symbOrder").
struct Span {
    // Byte offsets, with `end` one past the last byte; an array's span takes in its brackets and a
    // string's its quotes.
    size_t begin = 0, end = 0;
};

// A recursive reader around one cursor, `i_`: a successful read leaves it just past what was read.
// The text is only viewed, so it must outlive the scanner.
class SpanScanner {
public:
    explicit SpanScanner(std::string_view text) : t_(text) {}

    // False when the text is no well-formed JSON.
    bool Scan(std::map<std::string, Span>& spans) {
        spans_ = &spans;
        Skip();
        if (!Value("")) return false;
        Skip();
        // Anything but white space after the top-level value makes the scan fail.
        return i_ == t_.size();
    }

private:
    void Skip() {
        while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
    }
    bool String() {
        if (i_ >= t_.size() || t_[i_] != '"') return false;
        for (++i_; i_ < t_.size(); ++i_) {
            // Steps over the escaped character too, so an escaped quote does not end the string.
            if (t_[i_] == '\\')
                ++i_;
            else if (t_[i_] == '"') {
                ++i_;
                return true;
            }
        }
        return false;
    }
    bool Value(const std::string& path) {
        // Bounds the recursion on deeply nested input. depth_ is lowered only on the normal way
        // out, because an early false ends the whole scan.
        if (++depth_ > 64 || i_ >= t_.size()) return false;
        const size_t begin = i_;
        bool ok = true;
        const char c = t_[i_];
        if (c == '{') {
            ++i_;
            Skip();
            if (i_ < t_.size() && t_[i_] == '}')
                ++i_;
            else
                for (;;) {
                    Skip();
                    const size_t keyBegin = i_;
                    if (!String()) return false;
                    // The cursor is past the closing quote, so the -2 drops both quotes: "pay"
                    // takes 5 bytes and yields a key of 3. Escapes stay as written.
                    const std::string key(t_.substr(keyBegin + 1, i_ - keyBegin - 2));
                    Skip();
                    if (i_ >= t_.size() || t_[i_++] != ':') return false;
                    Skip();
                    // A top-level key gets no leading dot, so paths grow as reels, reels[0],
                    // reels[0].symbOrder.
                    if (!Value(path.empty() ? key : path + "." + key)) return false;
                    Skip();
                    if (i_ < t_.size() && t_[i_] == ',') {
                        ++i_;
                        continue;
                    }
                    if (i_ < t_.size() && t_[i_] == '}') {
                        ++i_;
                        break;
                    }
                    return false;
                }
        } else if (c == '[') {
            ++i_;
            Skip();
            if (i_ < t_.size() && t_[i_] == ']')
                ++i_;
            else
                for (size_t k = 0;; ++k) {
                    Skip();
                    if (!Value(path + "[" + std::to_string(k) + "]")) return false;
                    Skip();
                    if (i_ < t_.size() && t_[i_] == ',') {
                        ++i_;
                        continue;
                    }
                    if (i_ < t_.size() && t_[i_] == ']') {
                        ++i_;
                        break;
                    }
                    return false;
                }
        } else if (c == '"') {
            ok = String();
        } else {
            // Numbers, true, false and null are taken as a plain run of characters. That is enough
            // to find their ends, since WriteMachineValues has already passed the text through the
            // JSON parser.
            while (i_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[i_])) || t_[i_] == '-' ||
                                      t_[i_] == '+' || t_[i_] == '.'))
                ++i_;
            ok = i_ > begin;
        }
        (*spans_)[path] = Span{begin, i_};
        --depth_;
        return ok;
    }

    std::string_view t_;
    size_t i_ = 0;
    int depth_ = 0;
    std::map<std::string, Span>* spans_ = nullptr;
};

// {3, 1, 4} gives "[3, 1, 4]" and an empty strip gives "[]".
std::string ArrayText(const std::vector<int>& v) {
    std::string s = "[";
    for (size_t k = 0; k < v.size(); ++k) s += (k ? ", " : "") + std::to_string(v[k]);
    return s + "]";
}

} // namespace

std::optional<MachineValues> ReadMachineValues(std::string_view text) {
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    // contains() has to come before each [], because reading an absent key of a const JSON object
    // with [] is undefined.
    if (j.is_discarded() || !j.is_object() || !j.contains("reels") || !j["reels"].is_array() ||
        !j.contains("payTable") || !j["payTable"].is_array())
        return std::nullopt;
    MachineValues v;
    for (const auto& reel : j["reels"]) {
        if (!reel.is_object() || !reel.contains("symbOrder") || !reel["symbOrder"].is_array()) return std::nullopt;
        auto& strip = v.strips.emplace_back();
        for (const auto& id : reel["symbOrder"]) {
            // Rejects 2.0 as well as text; get<int>() would otherwise convert a fraction without
            // complaint.
            if (!id.is_number_integer()) return std::nullopt;
            strip.push_back(id.get<int>());
        }
    }
    for (const auto& entry : j["payTable"]) {
        if (!entry.is_object()) return std::nullopt;
        const auto pay = entry.find("pay");
        if (pay != entry.end() && !pay->is_number_integer()) return std::nullopt;
        v.pays.push_back(pay == entry.end() ? 0 : pay->get<int>());
    }
    return v;
}

std::optional<std::string> WriteMachineValues(std::string_view text, const MachineValues& values) {
    const auto old = ReadMachineValues(text);
    // Only the counts of reels and entries must agree; a strip itself may change its length.
    if (!old || old->strips.size() != values.strips.size() || old->pays.size() != values.pays.size())
        return std::nullopt;
    std::map<std::string, Span> spans;
    if (!SpanScanner(text).Scan(spans)) return std::nullopt;
    // Replacements from the end of the text backwards keep the earlier offsets valid.
    std::map<size_t, std::pair<size_t, std::string>, std::greater<>> edits; // begin -> (end, text)
    for (size_t i = 0; i < values.strips.size(); ++i) {
        // An unchanged strip gets no edit and so keeps its own line breaks and spacing.
        if (values.strips[i] == old->strips[i]) continue;
        const Span s = spans.at("reels[" + std::to_string(i) + "].symbOrder");
        edits[s.begin] = {s.end, ArrayText(values.strips[i])};
    }
    for (size_t j = 0; j < values.pays.size(); ++j) {
        if (values.pays[j] == old->pays[j]) continue;
        const std::string entry = "payTable[" + std::to_string(j) + "]";
        const auto pay = spans.find(entry + ".pay");
        if (pay != spans.end()) {
            edits[pay->second.begin] = {pay->second.end, std::to_string(values.pays[j])};
        } else {
            const auto line = spans.find(entry + ".line");
            if (line == spans.end()) return std::nullopt;
            // Begin and end are equal, so nothing is replaced, only inserted: `"line": [1, 1]`
            // with a new pay of 50 becomes `"line": [1, 1], "pay": 50`. An absent pay reads as 0,
            // so a new pay of 0 never gets here.
            edits[line->second.end] = {line->second.end, ", \"pay\": " + std::to_string(values.pays[j])};
        }
    }
    std::string out(text);
    for (const auto& [begin, edit] : edits) out.replace(begin, edit.first - begin, edit.second);
    return out;
}

} // namespace Zorvan
