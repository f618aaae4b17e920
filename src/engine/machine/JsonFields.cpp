/*
 * Turns parsed JSON values into typed fields and records what is wrong under the field's path,
 * such as "reels[2].name". A reader first tests the JSON type, then the range or file, and returns
 * false after adding an error to the report; nothing here throws on a wrong type. Key and Index
 * build the paths, and HasErrorUnder relies on their '.' and '[' separators. Picture fields read a
 * string first and then pass through the data folder checks. NearestKey finds the known key
 * closest to a misspelt one.
 */
#include "engine/machine/JsonFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/machine/PictureCheck.h"

namespace fs = std::filesystem;

namespace Zorvan::Json {

// A key at the root gets no leading dot: Key("", "reels") is "reels", and Key("reels[2]", "name")
// is "reels[2].name".
std::string Key(const std::string& path, std::string_view key) {
    if (path.empty()) return std::string(key);
    return fmt::format("{}.{}", path, key);
}

std::string Index(const std::string& path, size_t i) { return fmt::format("{}[{}]", path, i); }

// Scalars are quoted after their kind, as in "an integer (12)". Text over 40 characters is cut to
// 37 plus "...", which makes 40 again; arrays and objects are named without their content.
std::string Describe(const json& j) {
    auto shown = [&](const char* kind) {
        std::string text = j.dump();
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return fmt::format("{} ({})", kind, text);
    };
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return shown("a boolean");
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return shown("an integer");
    case json::value_t::number_float: return shown("a number");
    case json::value_t::string: return shown("a string");
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

// An empty path means the document root and is stored as "$", which HasErrorAt must translate in
// the same way.
void Reader::Error(const std::string& path, std::string message) {
    report_.errors.push_back({file_, path.empty() ? "$" : path, std::move(message)});
}

void Reader::Warn(const std::string& path, std::string message) {
    report_.warnings.push_back({file_, path.empty() ? "$" : path, std::move(message)});
}

// For the root, any error of this file counts. Otherwise the path must match in full or be
// followed by a separator, so "win" covers "win.coins" and "win[0]" but not "winCoins".
bool Reader::HasErrorUnder(const std::string& path) const {
    for (const auto& e : report_.errors) {
        if (e.file != file_) continue;
        if (path.empty()) return true;
        if (e.path.compare(0, path.size(), path) != 0) continue;
        if (e.path.size() == path.size() || e.path[path.size()] == '.' || e.path[path.size()] == '[') return true;
    }
    return false;
}

bool Reader::HasErrorAt(const std::string& path) const {
    const std::string& shown = path.empty() ? std::string("$") : path;
    for (const auto& e : report_.errors)
        if (e.file == file_ && e.path == shown) return true;
    return false;
}

// The tests on the text come first, so an absolute or climbing path is refused before the disk is
// touched.
bool Reader::CheckDataPath(const std::string& path, const std::string& relative) {
    if (relative.empty()) {
        Error(path, "empty path");
        return false;
    }
    const fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        Error(path, fmt::format("'{}' is an absolute path; give it relative to the data folder", relative));
        return false;
    }
    for (const auto& part : rel) {
        // Refuses any ".." component, even in "a/../b", which would stay inside; a name such as
        // "a..b" passes.
        if (part == "..") {
            Error(path, fmt::format("'{}' leaves the data folder ('..' is not allowed)", relative));
            return false;
        }
    }
    std::error_code ec;
    const fs::path full = fs::path(dataDir_) / rel;
    if (!fs::exists(full, ec)) {
        std::string message = fmt::format("'{}' not found in the data folder {}", relative, dataDir_);
        // With missing files allowed, the field counts as valid and the remaining tests, which
        // need the file, are skipped.
        if (missingFilesWarn_) {
            Warn(path, std::move(message));
            return true;
        }
        Error(path, std::move(message));
        return false;
    }
    if (!fs::is_regular_file(full, ec)) {
        Error(path, fmt::format("'{}' is not a file", relative));
        return false;
    }
    // A link inside the folder may still point out of it.
    const fs::path root = fs::canonical(dataDir_, ec);
    // If the root could not be resolved, the second call is skipped so that ec keeps the first
    // error for the message.
    const fs::path target = ec ? fs::path() : fs::canonical(full, ec);
    if (ec) {
        Error(path, fmt::format("'{}' cannot be resolved: {}", relative, ec.message()));
        return false;
    }
    // Compares whole path components: the target is inside only if every component of the root was
    // matched. A plain text prefix would let "/data2/x" pass for the root "/data".
    if (std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first != root.end()) {
        Error(path, fmt::format("'{}' leads out of the data folder through a link", relative));
        return false;
    }
    if (IsPictureName(rel))
        if (auto problem = PictureProblem(full)) {
            Error(path, fmt::format("'{}' {}", relative, *problem));
            return false;
        }
    return true;
}

bool ReadValue(const json& j, bool& v, Reader& r, const std::string& path) {
    if (!j.is_boolean()) {
        r.Error(path, "expected true or false, found " + Describe(j));
        return false;
    }
    v = j.get<bool>();
    return true;
}

// On failure v keeps its earlier value, so a default set beforehand survives.
bool ReadValue(const json& j, int& v, Reader& r, const std::string& path) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Must come before the signed branch, because is_number_integer is also true for unsigned
    // values and one above the int64_t range would not survive get<int64_t>.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) {
            r.Error(path, fmt::format("{} is too large for a 32-bit integer", u));
            return false;
        }
        v = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto s = j.get<int64_t>();
        if (s < lo || s > hi) {
            r.Error(path, fmt::format("{} does not fit a 32-bit integer", s));
            return false;
        }
        v = static_cast<int>(s);
        return true;
    }
    // Floating-point numbers end here too, so 5.0 is refused although its value is whole.
    r.Error(path, "expected an integer, found " + Describe(j));
    return false;
}

bool ReadValue(const json& j, float& v, Reader& r, const std::string& path) {
    if (!j.is_number()) {
        r.Error(path, "expected a number, found " + Describe(j));
        return false;
    }
    const double d = j.get<double>();
    // Tested as a double, before narrowing: 1e39 is finite here but does not fit a float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        r.Error(path, fmt::format("{} is out of the range of a number", j.dump()));
        return false;
    }
    v = static_cast<float>(d);
    return true;
}

bool ReadValue(const json& j, std::string& v, Reader& r, const std::string& path) {
    if (!j.is_string()) {
        r.Error(path, "expected a string, found " + Describe(j));
        return false;
    }
    v = j.get<std::string>();
    return true;
}

bool ReadValue(const json& j, SpriteRef& v, Reader& r, const std::string& path) {
    std::string relative;
    if (!ReadValue(j, relative, r, path)) return false;
    // Assigned before the file check, so v holds the new path even when this returns false.
    v = SpriteRef::FromPath(relative);
    return r.CheckDataPath(path, relative);
}

// Stores the position of the name in `names`, so the order of that list decides the numbers. The
// match is exact, including case.
bool ReadName(const json& j, int& v, const std::vector<std::string_view>& names, Reader& r, const std::string& path) {
    std::string name;
    if (!ReadValue(j, name, r, path)) return false;
    const auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) {
        v = static_cast<int>(it - names.begin());
        return true;
    }
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    r.Error(path, fmt::format("unknown value \"{}\"; expected one of {}", name, list));
    return false;
}

namespace {

// Levenshtein distance ignoring case, with one row in place of the full table. After round i,
// row[k] is the cost of turning the first i characters of a into the first k of b.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t k = 0; k <= b.size(); ++k) row[k] = k;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t k = 1; k <= b.size(); ++k) {
            const size_t above = row[k];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[k - 1]));
            // Here row[k] is still the previous round's value and row[k - 1] already this round's;
            // `diagonal` saves the previous round's row[k - 1], which has been overwritten.
            row[k] = std::min({row[k] + 1, row[k - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

// Accepts up to 2 edits, or a third of the key's length if that is more: 6 characters allow 2, 12
// allow 4. With nothing that close the result is empty. The returned view points at the characters
// behind `known`, which must outlive it.
std::optional<std::string_view> NearestKey(std::string_view key, const std::vector<std::string_view>& known) {
    std::optional<std::string_view> best;
    size_t bestDistance = std::max<size_t>(2, key.size() / 3) + 1;
    for (auto k : known) {
        const size_t d = EditDistance(key, k);
        // Strictly less, so the earlier key wins a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

} // namespace Zorvan::Json
