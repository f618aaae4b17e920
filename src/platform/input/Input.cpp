/*
 * Folds pointer and key events into state that can be polled during a frame. The two Feed
 * overloads write it, and the Get functions read the key flags. BeginFrame belongs before a
 * frame's events: it clears the one-frame key flags and drops finished touches, so calling it
 * after feeding would wipe out what had just been recorded.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

namespace Goldrift {

KeyName::KeyName(std::string_view name) {
    // The last char is never written and stays zero, so View can rely on a terminator. Names are
    // cut to 23 characters.
    size_t n = std::min(name.size(), chars.size() - 1);
    for (size_t i = 0; i < n; ++i) chars[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
}

void InputState::BeginFrame() {
    for (size_t i = 0; i < keyCount_; ++i) keys_[i].down = keys_[i].up = false;
    // Ended touches are reported for one frame; moving ones become stationary until moved.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

void InputState::Feed(const PointerInput& e) {
    if (e.pointerId == kMousePointerId) {
        mouse_ = e.position;
        if (e.phase == PointerPhase::Down) mouseHeld_ = true;
        if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) mouseHeld_ = false;
        return;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.pointerId; });
    if (e.phase == PointerPhase::Down) {
        if (it == touches_.end()) {
            touches_.push_back({});
            it = touches_.end() - 1;
        }
        *it = Touch{e.pointerId, e.position, glm::vec2(0.0f), TouchPhase::Began};
        return;
    }
    // A move or release of a finger with no recorded Down is ignored.
    if (it == touches_.end()) return;
    // Movement adds up over a frame: a touch at x 10 moved to 14 and then 20 reports 10. The delta
    // needs the old position, so it comes first.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    if (e.phase == PointerPhase::Move) {
        // A touch that starts and moves within one frame still reports Began.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
    } else {
        it->phase = e.phase == PointerPhase::Up ? TouchPhase::Ended : TouchPhase::Canceled;
    }
}

void InputState::Feed(const KeyInput& e) {
    KeyRecord* k = Find(e.key.View());
    if (!k) {
        if (keyCount_ < keys_.size()) {
            k = &keys_[keyCount_++];
        } else {
            // Reuse the record of a key that is idle this frame.
            auto idle = std::find_if(keys_.begin(), keys_.end(),
                                     [](const KeyRecord& r) { return !r.held && !r.down && !r.up; });
            // When every record is busy, the event is dropped.
            if (idle == keys_.end()) return;
            k = &*idle;
            *k = KeyRecord{};
        }
        k->key = e.key;
    }
    if (e.down) {
        // Repeated down events for a held key do not count as new presses.
        if (!k->held) k->down = true;
        k->held = true;
    } else {
        k->held = false;
        k->up = true;
    }
}

InputState::KeyRecord* InputState::Find(std::string_view name) {
    // Going through KeyName gives the query the same lower-casing and cut as stored names, so
    // "Space" finds "space".
    KeyName key(name);
    for (size_t i = 0; i < keyCount_; ++i)
        if (keys_[i].key == key) return &keys_[i];
    return nullptr;
}

const InputState::KeyRecord* InputState::Find(std::string_view name) const {
    return const_cast<InputState*>(this)->Find(name);
}

bool InputState::GetKey(std::string_view name) const {
    auto* k = Find(name);
    return k && k->held;
}
bool InputState::GetKeyDown(std::string_view name) const {
    auto* k = Find(name);
    return k && k->down;
}
bool InputState::GetKeyUp(std::string_view name) const {
    auto* k = Find(name);
    return k && k->up;
}

} // namespace Goldrift
