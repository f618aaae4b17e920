/*
 * Keeps the build functions of numbered scenes and changes scene through one switch step: clear
 * the old objects, mark the new scene active, run its build, then the hook. A direct load asked
 * for inside a frame is only noted and a background load is queued; EndOfFrame settles both, the
 * direct one first. Only the front of the queue advances, one step per frame, so a load held back
 * from activating also holds those behind it.
 */
#include "platform/SceneManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace Goldrift {

void SceneManager::RegisterScene(int index, std::string name, std::function<void(Engine&)> build) {
    scenes_[index] = Scene{std::move(name), std::move(build)};
}

void SceneManager::LoadScene(int index) {
    if (!HasScene(index)) {
        Log::Write("Scene " + std::to_string(index) + " is not registered");
        return;
    }
    if (engine_->InFrame()) {
        // A later request in the same frame replaces this one.
        pending_ = index;
    } else {
        Switch(index);
    }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex = index;
    if (!HasScene(index)) {
        op->error = "Scene " + std::to_string(index) + " is not registered";
        op->isDone = true;
        Log::Write(op->error);
        return op;
    }
    loads_.push_back({op, 0});
    return op;
}

const std::string& SceneManager::ActiveSceneName() const {
    static const std::string kNone;
    auto it = scenes_.find(active_);
    return it == scenes_.end() ? kNone : it->second.name;
}

SceneInfo SceneManager::SceneByName(std::string_view name) const {
    for (const auto& [index, scene] : scenes_) {
        if (scene.name == name) return {index, scene.name, index == active_};
    }
    return {};
}

std::vector<SceneInfo> SceneManager::Scenes() const {
    std::vector<SceneInfo> out;
    for (const auto& [index, scene] : scenes_) out.push_back({index, scene.name, index == active_});
    return out;
}

void SceneManager::EndOfFrame() {
    if (pending_ >= 0) {
        int index = pending_;
        // Cleared before the switch, so a request noted while the build runs is not wiped.
        pending_ = -1;
        Switch(index);
    }
    if (loads_.empty()) return;
    Load& load = loads_.front();
    if (load.frames < loadFrames_) ++load.frames;
    // Exactly 0.9 once loaded: 0.9f * 6 / 6 in floats falls just short of it.
    load.op->progress =
        load.frames >= loadFrames_ ? 0.9f : 0.9f * static_cast<float>(load.frames) / static_cast<float>(loadFrames_);
    if (load.frames >= loadFrames_ && load.op->allowSceneActivation) {
        // The pop ends the queue's entry and leaves load dangling, so the operation is kept alive
        // here; popping first also lets the build queue further loads.
        std::shared_ptr<AsyncOperation> op = load.op;
        loads_.pop_front();
        Switch(op->sceneIndex);
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void SceneManager::Switch(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) return;
    engine_->DestroyRoots(true);
    active_ = index;
    // Copy the build: it may register scenes and so replace the map entry while it runs.
    std::function<void(Engine&)> build = it->second.build;
    if (build) build(*engine_);
    if (afterBuild_) {
        // Runs a copy, as the hook may replace itself through SetAfterBuild while it runs.
        std::function<void(Engine&, int)> after = afterBuild_;
        after(*engine_, index);
    }
}

} // namespace Goldrift
