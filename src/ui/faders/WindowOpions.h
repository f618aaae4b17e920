#pragma once
// How a window shows and hides: the animation kinds, the named places a panel moves
// between, the edges a panel grows from, the per-animation records, and the options record
// a window's fader carries. The enumeration numbers are stored in scene data.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Goldrift {
class RectTransform;
}

namespace Zorvan {

enum class WinAnimType : int { AlphaFade = 0, Move = 1, Scale = 2 };

// Places of a panel in its window: the ...Out places lie just outside an edge, the ...In
// places inside, touching it.
enum class Position : int {
    LeftMiddleOut = 0,
    RightMiddleOut = 1,
    MiddleBottomOut = 2,
    MiddleTopOut = 3,
    LeftMiddleIn = 4,
    RightMiddleIn = 5,
    MiddleBottomIn = 6,
    MiddleTopIn = 7,
    CustomPosition = 8,
    AsIs = 9,
    Center = 10,
};

// Where a scaling panel grows from (or shrinks to): its centre, or the named edge.
enum class ScaleType : int { CenterXY = 0, CenterX = 1, CenterY = 2, Top = 3, Bottom = 4, Left = 5, Right = 6 };

struct FadeAnim {
    float time = 0.2f;
};

struct MoveAnim {
    Position toPosition = Position::AsIs;
    float time = 0.2f;
    glm::vec3 customPosition{0.0f};
    bool useMask = false; // a custom move in goes to the mask's position instead
};

struct ScaleAnim {
    ScaleType scaleType = ScaleType::CenterXY;
    float time = 0.2f;
};

// The fader's choice of animations and the place a new window's panel is put at.
struct WindowOpions {
    WinAnimType inAnim = WinAnimType::AlphaFade;
    WinAnimType outAnim = WinAnimType::AlphaFade;
    MoveAnim inMoveAnim, outMoveAnim;
    ScaleAnim inScaleAnim, outScaleAnim;
    FadeAnim inFadeAnim, outFadeAnim;
    Position instantiatePosition = Position::LeftMiddleOut;
    glm::vec2 position{0.0f}; // the creation place used with CustomPosition

    // Alpha fades of 0.2 s both ways.
    WindowOpions() = default;
    // Moves, scales or alpha fades both ways with these records.
    WindowOpions(const MoveAnim& in, const MoveAnim& out);
    WindowOpions(const ScaleAnim& in, const ScaleAnim& out);
    WindowOpions(const FadeAnim& in, const FadeAnim& out);
};

// A rectangle's edges in world coordinates.
struct WorldRect {
    float left = 0, right = 0, bottom = 0, top = 0;
    float MidX() const { return (left + right) * 0.5f; }
    float MidY() const { return (bottom + top) * 0.5f; }
};

// The world edges of a rectangle, from its bottom-left and top-right world corners.
WorldRect WorldRectOf(const Goldrift::RectTransform& rect);
// A rectangle's world width and height: its top-right corner minus its bottom-left corner.
glm::vec2 WorldSizeOf(const Goldrift::RectTransform& rect);
// The world point a panel of world `size` stands on at `place` of `window`, at depth `z`;
// none for CustomPosition and AsIs, which each caller resolves itself.
std::optional<glm::vec3> PlacePoint(Position place, const WorldRect& window, glm::vec2 size, float z);

} // namespace Zorvan
