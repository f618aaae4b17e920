#pragma once
// The layout check of a screen's objects list: what a player can press (shown and taking
// presses) lies on the screen, and no two such things overlap. Shared by the HUD's headless
// tests and the tests that read `goldrift shot`'s objects files.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/host/ShownObjects.h"

namespace testsupport {

// What is wrong with the layout of `objects` on a `screen` of pixels.
inline std::vector<std::string> LayoutProblems(const std::vector<Goldrift::ShownObject>& objects, glm::ivec2 screen) {
    constexpr float kSlack = 0.5f; // rounding of the listed rectangles
    std::vector<const Goldrift::ShownObject*> shown;
    for (const auto& o : objects)
        if (o.visible && o.interactable) shown.push_back(&o);
    std::vector<std::string> problems;
    auto rect = [](const Goldrift::ShownObject& o) {
        return fmt::format("{} ({} {} {}x{})", o.name, o.x, o.y, o.w, o.h);
    };
    for (const auto* o : shown) {
        if (o->x < -kSlack || o->y < -kSlack || o->x + o->w > float(screen.x) + kSlack ||
            o->y + o->h > float(screen.y) + kSlack)
            problems.push_back("off the screen: " + rect(*o));
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const auto &a = *shown[i], &b = *shown[j];
            const float dx = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
            const float dy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
            if (dx > kSlack && dy > kSlack) problems.push_back("overlap: " + rect(a) + " and " + rect(b));
        }
    }
    return problems;
}

// An objects list as `goldrift shot` writes it; empty (and a failure) when it is no list.
inline std::vector<Goldrift::ShownObject> ObjectsFromJson(const nlohmann::json& list) {
    std::vector<Goldrift::ShownObject> objects;
    if (!list.is_array()) {
        ADD_FAILURE() << "not an objects list";
        return objects;
    }
    for (const auto& o : list)
        objects.push_back({o["name"].get<std::string>(), o["x"].get<float>(), o["y"].get<float>(), o["w"].get<float>(),
                           o["h"].get<float>(), o["visible"].get<bool>(), o["interactable"].get<bool>()});
    return objects;
}

} // namespace testsupport
