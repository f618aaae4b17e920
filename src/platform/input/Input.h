#pragma once
// The game's own input events, made from mouse, touch and keyboard events at the platform
// boundary, and the per-frame input state that components may poll.
// Screen points are pixels with the origin at the bottom-left corner and y up.
#include <array>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Goldrift {

// The pointer id of the left mouse button; touches use their finger index 0, 1, ...
inline constexpr int kMousePointerId = -1;

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = kMousePointerId;
    glm::vec2 position{0.0f}; // screen pixels, bottom-left origin
};

// A key by its lower-case name ("space", "escape", "a", "return").
struct KeyName {
    std::array<char, 24> chars{};
    KeyName() = default;
    explicit KeyName(std::string_view name);
    std::string_view View() const { return {chars.data()}; }
    friend bool operator==(const KeyName& a, const KeyName& b) { return a.View() == b.View(); }
};

struct KeyInput {
    KeyName key;
    bool down = true;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A touch as the platform reports it for the current frame.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// What the keyboard, mouse and fingers did this frame. The host feeds it before each frame.
class InputState {
public:
    InputState() { touches_.reserve(10); }
    // Forgets this frame's presses and releases; keys held stay held.
    void BeginFrame();
    void Feed(const PointerInput& e);
    void Feed(const KeyInput& e);

    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    glm::vec2 MousePosition() const { return mouse_; }
    bool MouseHeld() const { return mouseHeld_; }
    const std::vector<Touch>& Touches() const { return touches_; }

private:
    struct KeyRecord {
        KeyName key;
        bool held = false, down = false, up = false;
    };
    KeyRecord* Find(std::string_view name);
    const KeyRecord* Find(std::string_view name) const;

    std::array<KeyRecord, 32> keys_{};
    size_t keyCount_ = 0;
    glm::vec2 mouse_{0.0f};
    bool mouseHeld_ = false;
    std::vector<Touch> touches_;
};

} // namespace Goldrift
