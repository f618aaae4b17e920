/*
 * Builds the option records for a window's show and hide animations, and turns a named place into
 * a world point for a panel's centre. WorldRectOf supplies the window's edges and WorldSizeOf the
 * panel's size, both from world corners, and PlacePoint combines the two.
 */
#include "ui/faders/WindowOpions.h"

#include "platform/ui/RectTransform.h"

namespace Zorvan {

WindowOpions::WindowOpions(const MoveAnim& in, const MoveAnim& out)
    : inAnim(WinAnimType::Move), outAnim(WinAnimType::Move), inMoveAnim(in), outMoveAnim(out) {}

WindowOpions::WindowOpions(const ScaleAnim& in, const ScaleAnim& out)
    : inAnim(WinAnimType::Scale), outAnim(WinAnimType::Scale), inScaleAnim(in), outScaleAnim(out) {}

// The animation kinds are not set here because their member defaults are already AlphaFade.
WindowOpions::WindowOpions(const FadeAnim& in, const FadeAnim& out) : inFadeAnim(in), outFadeAnim(out) {}

WorldRect WorldRectOf(const Goldrift::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return {corners[0].x, corners[2].x, corners[0].y, corners[2].y};
}

glm::vec2 WorldSizeOf(const Goldrift::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return glm::vec2(corners[2] - corners[0]);
}

// Half the panel's size is the offset from an edge. With window edges left 0 and right 10 and a
// panel 4 wide, LeftMiddleOut gives x = -2 and LeftMiddleIn x = 2.
std::optional<glm::vec3> PlacePoint(Position place, const WorldRect& r, glm::vec2 size, float z) {
    const float w = size.x * 0.5f, h = size.y * 0.5f;
    switch (place) {
    case Position::LeftMiddleOut: return glm::vec3(r.left - w, r.MidY(), z);
    case Position::RightMiddleOut: return glm::vec3(r.right + w, r.MidY(), z);
    case Position::MiddleBottomOut: return glm::vec3(r.MidX(), r.bottom - h, z);
    case Position::MiddleTopOut: return glm::vec3(r.MidX(), r.top + h, z);
    case Position::LeftMiddleIn: return glm::vec3(r.left + w, r.MidY(), z);
    case Position::RightMiddleIn: return glm::vec3(r.right - w, r.MidY(), z);
    case Position::MiddleBottomIn: return glm::vec3(r.MidX(), r.bottom + h, z);
    case Position::MiddleTopIn: return glm::vec3(r.MidX(), r.top - h, z);
    case Position::Center: return glm::vec3(r.MidX(), r.MidY(), z);
    case Position::CustomPosition:
    case Position::AsIs: break;
    }
    return std::nullopt;
}

} // namespace Zorvan
