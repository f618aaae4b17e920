#pragma once
// The platform's showcase scene, kept as a living example of what the platform draws:
// sprites turning about X (a reel drum, a foreshortened tile) and Z, alpha and pulsing
// alpha, a PNG sprite, a filling bar, world and interface text, a button that answers the
// pointer, and particles. `goldrift shot --scene showcase` renders it; the render tests
// check its pixels, so the places below are part of its contract.
#include <string>

#include <glm/vec2.hpp>

namespace Goldrift {

class Engine;

inline constexpr const char* kShowcaseSceneName = "showcase";
inline constexpr int kShowcaseSceneIndex = 1000;

// Builds the showcase into `engine`'s current scene. `caption` is the title line.
void BuildShowcase(Engine& engine, const std::string& caption = "Goldrift platform showcase");

// Where things stand at the design size of 1280 x 720 (picture pixels, top-left origin).
namespace ShowcaseLayout {
inline constexpr glm::vec2 kRedSquareCenter{140, 200};  // a flat red sprite, 150 px square
inline constexpr glm::vec2 kTiltedTileCenter{490, 200}; // a blue 200 px tile turned 60 degrees about X
inline constexpr float kTiltedTileHeight = 100;         // its height on screen: 200 x cos 60
inline constexpr glm::vec2 kButtonSample{1030, 640};    // inside the button, clear of its label
inline constexpr glm::vec2 kWorldTextCenter{640, 510};  // the world text label
} // namespace ShowcaseLayout

} // namespace Goldrift
