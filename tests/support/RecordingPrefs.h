/*
 * Two stores behind one interface: the first keeps typed values in a map that lives only as long
 * as the object, the second holds no values and answers reads from the store it wraps. Wrapping
 * the first in the second lets a test check both the sequence of sets and the state they leave.
 */
#pragma once
// Test stores: an in-memory IPrefs, and a wrapper that passes every call on to another
// store and remembers each write as "key=value".
#include <fmt/format.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/Prefs.h"

namespace testsupport {

class MemoryPrefs : public Goldrift::IPrefs {
public:
    bool HasKey(std::string_view key) const override { return values_.count(std::string(key)) > 0; }
    int GetInt(std::string_view key, int def = 0) const override { return Get<int>(key, def); }
    float GetFloat(std::string_view key, float def = 0.0f) const override { return Get<float>(key, def); }
    std::string GetString(std::string_view key, std::string_view def = {}) const override {
        return Get<std::string>(key, std::string(def));
    }
    // A set replaces the old value together with its type, so the last setter decides which getter
    // finds it.
    void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    void SetFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    void DeleteKey(std::string_view key) override { values_.erase(std::string(key)); }
    void DeleteAll() override { values_.clear(); }

private:
    // A value comes back only if the key exists and was last set as exactly type T; otherwise the
    // default is returned, without conversion. After SetInt("a", 3), GetFloat("a", 1.0f) gives 1.0
    // although HasKey("a") is true.
    template <class T>
    T Get(std::string_view key, T def) const {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return def;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : def;
    }
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
};

class RecordingPrefs : public Goldrift::IPrefs {
public:
    explicit RecordingPrefs(Goldrift::IPrefs& inner) : inner_(inner) {}

    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    int GetInt(std::string_view key, int def = 0) const override { return inner_.GetInt(key, def); }
    float GetFloat(std::string_view key, float def = 0.0f) const override { return inner_.GetFloat(key, def); }
    std::string GetString(std::string_view key, std::string_view def = {}) const override {
        return inner_.GetString(key, def);
    }
    void SetInt(std::string_view key, int value) override {
        // The entry is noted before the call goes on, so it stays in the list even if the inner
        // store throws.
        writes.push_back(std::string(key) + "=" + std::to_string(value));
        inner_.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        writes.push_back(std::string(key) + "=" + FloatText(value));
        inner_.SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        writes.push_back(std::string(key) + "=" + std::string(value));
        inner_.SetString(key, value);
    }
    // Deletions reach the inner store but leave no entry in writes.
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    void DeleteAll() override { inner_.DeleteAll(); }

    // Floats as the shortest text that reads back the same ("0.5", "99.9").
    static std::string FloatText(float v) { return fmt::format("{}", v); }

    std::vector<std::string> writes;

private:
    // Held by reference, so the wrapped store must outlive this object.
    Goldrift::IPrefs& inner_;
};

} // namespace testsupport
