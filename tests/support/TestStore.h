/*
 * Sits between the code that uses preferences and a store: the wrapped store answers reads, while
 * the setters first append a text entry and then hand the value on. The list therefore holds sets
 * in call order, repeated ones included.
 */
#pragma once
// The real preference store in a temporary folder, and a wrapper that passes every call on
// to a store and remembers each write as "key=value".
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "support/TempDir.h"

namespace testsupport {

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
        // The value's type is not part of the entry: setting k to the int 1 or to the text 1 gives
        // "k=1" both times.
        writes.push_back(fmt::format("{}={}", key, value));
        inner_.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        writes.push_back(fmt::format("{}={}", key, value));
        inner_.SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        writes.push_back(fmt::format("{}={}", key, value));
        inner_.SetString(key, value);
    }
    // Deletes pass through without an entry, so writes alone does not show what the store finally
    // holds.
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    void DeleteAll() override { inner_.DeleteAll(); }

    std::vector<std::string> writes;

private:
    Goldrift::IPrefs& inner_;
};

} // namespace testsupport
