#pragma once
// Table-driven reading of JSON objects into plain structs. Each struct T has a Schema<T>
// listing its keys; a key maps onto the field of the same name (or a small custom reader).
// Reading never throws: problems are collected as issues with their JSON path, and reading
// goes on past them so that one pass reports every problem of a file.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/machine/MachineDef.h"
#include "engine/machine/MachineLoader.h"
#include "engine/machine/Settings.h"

namespace Zorvan::Json {

using nlohmann::json;

// "payTable" + "line" -> "payTable.line"; the root path is "".
std::string Key(const std::string& path, std::string_view key);
// "payTable" + 3 -> "payTable[3]"
std::string Index(const std::string& path, size_t i);
// How a value is called in messages: "a string (\"x\")", "an integer (12)", "an array", ...
std::string Describe(const json& j);

// Collects the issues of one file and knows its data folder.
class Reader {
public:
    Reader(std::string file, std::string dataDir, LoadReport& report)
        : file_(std::move(file)), dataDir_(std::move(dataDir)), report_(report) {}

    void Error(const std::string& path, std::string message);
    void Warn(const std::string& path, std::string message);
    // Some error was reported at `path` or inside it; checks of that part are then skipped,
    // so that one fault is not reported again as a follow-up.
    bool HasErrorUnder(const std::string& path) const;
    // An error was reported for `path` itself (wrong type, missing key): its value is a default.
    bool HasErrorAt(const std::string& path) const;
    size_t ErrorCount() const { return report_.errors.size(); }

    // A path relative to the data folder that must name an existing file inside it (with
    // MissingFilesWarn, a file that does not exist is only a warning).
    bool CheckDataPath(const std::string& path, const std::string& relative);
    void MissingFilesWarn(bool warn) { missingFilesWarn_ = warn; }

    const std::string& File() const { return file_; }
    const std::string& DataDir() const { return dataDir_; }

private:
    std::string file_;
    std::string dataDir_;
    LoadReport& report_;
    bool missingFilesWarn_ = false;
};

template <class T> struct Field {
    std::string_view key;
    bool required = false;
    std::function<bool(T&, const json&, Reader&, const std::string&)> read;
    // After the struct's bounds are applied: a note when the value used differs from the file.
    std::function<std::optional<std::string>(const T&, const json&)> boundsNote;
};

template <class T> struct Schema; // static const std::vector<Field<T>>& Fields(); optional static void Fix(T&)

template <class E> struct EnumNames; // static const std::vector<std::pair<std::string_view, E>>& List()

// Readers by field type; each reports its own problems and returns false on any.
bool ReadValue(const json& j, bool& v, Reader& r, const std::string& path);
bool ReadValue(const json& j, int& v, Reader& r, const std::string& path);
bool ReadValue(const json& j, float& v, Reader& r, const std::string& path);
bool ReadValue(const json& j, std::string& v, Reader& r, const std::string& path);
bool ReadValue(const json& j, SpriteRef& v, Reader& r, const std::string& path);
template <class E>
requires std::is_enum_v<E>
bool ReadValue(const json& j, E& v, Reader& r, const std::string& path);
template <class T> bool ReadValue(const json& j, std::vector<T>& v, Reader& r, const std::string& path);
template <class T>
bool ReadValue(const json& j, std::shared_ptr<std::vector<T>>& v, Reader& r, const std::string& path);
template <class T> bool ReadValue(const json& j, std::optional<T>& v, Reader& r, const std::string& path);
template <class T>
requires requires { Schema<T>::Fields(); }
bool ReadValue(const json& j, T& v, Reader& r, const std::string& path);

// A name out of `names` (by position: the value is the index); reports the valid names.
bool ReadName(const json& j, int& v, const std::vector<std::string_view>& names, Reader& r, const std::string& path);

template <class E>
requires std::is_enum_v<E>
bool ReadValue(const json& j, E& v, Reader& r, const std::string& path) {
    const auto& list = EnumNames<E>::List();
    std::vector<std::string_view> names;
    for (const auto& [name, value] : list) names.push_back(name);
    int index = 0;
    if (!ReadName(j, index, names, r, path)) return false;
    v = list[index].second;
    return true;
}

template <class T> bool ReadValue(const json& j, std::vector<T>& v, Reader& r, const std::string& path) {
    if (!j.is_array()) {
        r.Error(path, "expected an array, found " + Describe(j));
        return false;
    }
    v.clear();
    v.reserve(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        // An entry that fails still takes its place, so later indices match the file.
        T item{};
        ok = ReadValue(j[i], item, r, Index(path, i)) && ok;
        v.push_back(std::move(item));
    }
    return ok;
}

template <class T>
bool ReadValue(const json& j, std::shared_ptr<std::vector<T>>& v, Reader& r, const std::string& path) {
    v = std::make_shared<std::vector<T>>();
    return ReadValue(j, *v, r, path);
}

template <class T> bool ReadValue(const json& j, std::optional<T>& v, Reader& r, const std::string& path) {
    v.emplace();
    return ReadValue(j, *v, r, path);
}

// Closest known key for a "did you mean" hint, when one is near enough.
std::optional<std::string_view> NearestKey(std::string_view key, const std::vector<std::string_view>& known);

template <class T>
requires requires { Schema<T>::Fields(); }
bool ReadValue(const json& j, T& obj, Reader& r, const std::string& path) {
    if (!j.is_object()) {
        r.Error(path, "expected an object, found " + Describe(j));
        return false;
    }
    const auto& fields = Schema<T>::Fields();
    auto find = [&](std::string_view key) -> const Field<T>* {
        for (const auto& f : fields)
            if (f.key == key) return &f;
        return nullptr;
    };
    bool ok = true;
    std::vector<const Field<T>*> readFine; // fields whose value came from the file
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Field<T>* f = find(it.key());
        if (!f) {
            std::vector<std::string_view> known;
            for (const auto& field : fields) known.push_back(field.key);
            std::string message = "unknown key";
            if (auto near = NearestKey(it.key(), known)) message += fmt::format(" (did you mean '{}'?)", *near);
            r.Error(Key(path, it.key()), std::move(message));
            ok = false;
            continue;
        }
        if (f->read(obj, it.value(), r, Key(path, it.key())))
            readFine.push_back(f);
        else
            ok = false;
    }
    for (const auto& f : fields) {
        if (f.required && !j.contains(f.key)) {
            // At the key's own path, so that the checks of what it would hold stay quiet.
            r.Error(Key(path, f.key), fmt::format("missing required key '{}'", f.key));
            ok = false;
        }
    }
    if constexpr (requires { Schema<T>::Fix(obj); })
        Schema<T>::Fix(obj);
    else if constexpr (requires { obj.Validate(); })
        obj.Validate();
    for (const Field<T>* f : readFine) {
        if (!f->boundsNote) continue;
        if (auto note = f->boundsNote(obj, j[f->key])) r.Warn(Key(path, f->key), *note);
    }
    return ok;
}

template <class M> std::optional<std::string> BoundsNote(const M& used, const json& given) {
    if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
        // Only called for values that were read into M, so the conversion is exact.
        if (!given.is_number() || static_cast<M>(given.get<double>()) == used) return std::nullopt;
        return fmt::format("{} is out of bounds; the game uses {}", given.dump(), used);
    } else {
        return std::nullopt;
    }
}

// Key `key` onto field `m` (of T or of a base of T).
template <class T, class B, class M> Field<T> Member(std::string_view key, M B::*m, bool required = false) {
    static_assert(std::is_base_of_v<B, T>);
    Field<T> f{key,
               required,
               [m](T& o, const json& j, Reader& r, const std::string& p) { return ReadValue(j, o.*m, r, p); },
               {}};
    if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>)
        f.boundsNote = [m](const T& o, const json& j) { return BoundsNote(o.*m, j); };
    return f;
}

// Key `key` onto field `m` of the member `outer` of T (e.g. MachineFile::def).
template <class T, class O, class M>
Field<T> Nested(std::string_view key, O T::*outer, M O::*m, bool required = false) {
    return {
        key,
        required,
        [outer, m](T& o, const json& j, Reader& r, const std::string& p) { return ReadValue(j, (o.*outer).*m, r, p); },
        {}};
}

// Key `key` onto an easing-curve field, read by the curve's name.
template <class T, class B> Field<T> Ease(std::string_view key, int B::*m) {
    static_assert(std::is_base_of_v<B, T>);
    return {key,
            false,
            [m](T& o, const json& j, Reader& r, const std::string& p) {
                static const std::vector<std::string_view> names(kEaseAnimNames.begin(), kEaseAnimNames.end());
                return ReadName(j, o.*m, names, r, p);
            },
            {}};
}

// Key `key` read by a reader of its own.
template <class T>
Field<T> Custom(std::string_view key, std::function<bool(T&, const json&, Reader&, const std::string&)> read,
                bool required = false) {
    return {key, required, std::move(read), {}};
}

} // namespace Zorvan::Json
