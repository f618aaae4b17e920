/*
 * Keeps preferences in a map from key to a single int, float or string. A write replaces whatever
 * the key held, its type included, and the typed reads share one lookup that falls back to the
 * caller's default. Nothing reaches the disk, so the values last as long as the object.
 */
#pragma once
// An in-memory preference store for tests. Sharing one between two objects stands for the
// same store reopened after a restart.
#include <map>
#include <string>
#include <variant>

#include "platform/Prefs.h"

class MemoryPrefs final : public Goldrift::IPrefs {
public:
    bool HasKey(std::string_view key) const override { return values_.count(std::string(key)) > 0; }
    int GetInt(std::string_view key, int def) const override { return Get<int>(key, def); }
    float GetFloat(std::string_view key, float def) const override { return Get<float>(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        return Get<std::string>(key, std::string(def));
    }
    void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    void SetFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    void DeleteKey(std::string_view key) override { values_.erase(std::string(key)); }
    void DeleteAll() override { values_.clear(); }

private:
    // A value of another type counts as missing and is not converted: after SetInt("n", 1),
    // GetFloat("n", 2) gives 2.
    template <class T> T Get(std::string_view key, T def) const {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return def;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : def;
    }
    std::map<std::string, std::variant<int, float, std::string>> values_;
};
