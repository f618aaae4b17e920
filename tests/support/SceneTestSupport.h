#pragma once
// Shared helpers for the scene tests: a component that writes every lifecycle call into a
// journal and can run extra code at any of them.
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessEngine.h"

namespace SceneTest {

using Journal = std::vector<std::string>;

class Recorder : public Goldrift::ComponentT<Recorder> {
public:
    using Hook = std::function<void(Recorder&)>;
    std::string tag;
    Journal* journal = nullptr;
    Hook onAwake, onStart, onUpdate, onLateUpdate, onDestroy;

    Recorder(std::string t, Journal* j) : tag(std::move(t)), journal(j) {}

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", {}); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", {}); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* what, const Hook& hook) {
        if (journal) journal->push_back(tag + "." + what);
        if (hook) hook(*this);
    }
};

// The journal lines of one tag, in order.
inline Journal Of(const Journal& j, const std::string& tag) {
    Journal out;
    for (const auto& line : j) {
        if (line.rfind(tag + ".", 0) == 0) out.push_back(line.substr(tag.size() + 1));
    }
    return out;
}

} // namespace SceneTest
