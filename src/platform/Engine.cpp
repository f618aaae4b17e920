/*
 * Owns the scene objects and drives them through frames: it starts components, calls their hooks,
 * resumes routines and carries out queued destroys. Callbacks may create, disable or destroy
 * things at nearly any point, so queued work holds a slot and generation that are resolved again
 * before use, not a pointer. Destroyed entries leave null holes in the object and update lists,
 * which are closed at the end of the frame so that indices stay valid while the lists are walked.
 * Activation changes go through RefreshActive, and destruction ends in Release or
 * DestroyComponentNow, which keep the registry and the lists in step.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "platform/Log.h"

namespace Goldrift {
namespace {

// Same tolerance as the routine waits: a delay of 1 s over 60 steps of 1/60 s is due in
// the 60th frame despite float rounding.
constexpr double kTimeTolerance = 1e-5;

// Redirects handles into a template to the matching parts of its copy.
class TemplateRemap final : public detail::CloneRemap {
public:
    // The source's generation is kept beside the target so that a stale handle, whose slot now
    // holds a newer part, is not redirected.
    struct Entry {
        uint32_t sourceGeneration;
        detail::HandleData target;
    };
    explicit TemplateRemap(const detail::Registry* registry) : registry_(registry) {}
    // Returns false and leaves the handle as it is when it points outside the template, so a copy
    // keeps its references to other scene objects.
    bool Remap(bool object, detail::HandleData& data) const override {
        if (data.registry != registry_) return false;
        const auto& map = object ? objects : components;
        auto it = map.find(data.index);
        if (it == map.end() || it->second.sourceGeneration != data.generation) return false;
        data = it->second.target;
        return true;
    }
    std::unordered_map<uint32_t, Entry> objects, components;

private:
    const detail::Registry* registry_;
};

// Keeps the remap active for exactly the copying phase, even when a copy throws.
struct RemapScope {
    // The destructor sets the remap to null, not to an earlier value, so these scopes must not be
    // nested.
    explicit RemapScope(const detail::CloneRemap* remap) { detail::activeCloneRemap = remap; }
    ~RemapScope() { detail::activeCloneRemap = nullptr; }
};

// Lists a parent before its children, with the root at index 0. CloneTree relies on that place for
// the root.
void CollectSubtree(const SceneObject& root, std::vector<const SceneObject*>& out) {
    out.push_back(&root);
    for (const SceneObject* c : root.Children()) CollectSubtree(*c, out);
}

// The effects' seed: the game's own, changed so the two sources never run in step; none
// (from the system) when the game's source is no seeded one.
std::optional<uint64_t> EffectsSeed(const IRandom& random) {
    // Flipping bits with a nonzero constant always gives a seed different from the game's, yet the
    // same game seed gives the same effects seed again.
    if (const auto* seeded = dynamic_cast<const StdRandom*>(&random)) return seeded->Seed() ^ 0x9e3779b97f4a7c15ULL;
    return std::nullopt;
}

} // namespace

// The effects' seed is read from random_, so that member must be initialized before
// effectsRandom_. A missing random source or clock gets a default; a missing preference store
// stays null until Prefs() is called, which throws.
Engine::Engine(EngineServices services)
    : prefs_(std::move(services.prefs)),
      random_(services.random ? std::move(services.random) : std::make_unique<StdRandom>()),
      effectsRandom_(EffectsSeed(*random_)),
      wallClock_(services.wallClock ? std::move(services.wallClock) : std::make_unique<SystemWallClock>()) {
    objects_.reserve(256);
    updateList_.reserve(256);
    lateList_.reserve(64);
    startQueue_.reserve(256);
    startBatch_.reserve(256);
    destroyQueue_.reserve(64);
    destroyBatch_.reserve(64);
    delayed_.reserve(64);
    activationStack_.reserve(64);
}

Engine::~Engine() {
    // Objects go first, while the engine's other members still exist for their OnDestroy calls.
    // The extensions are then removed last to first.
    DestroyEverything();
    while (!extensions_.empty()) extensions_.pop_back();
}

IPrefs& Engine::Prefs() {
    if (!prefs_) throw std::logic_error("No preference store is set on the engine");
    return *prefs_;
}

// ---- the frame ----

void Engine::Step(float dt) {
    if (inFrame_) {
        Log::Write("Engine::Step called inside a frame; ignored");
        return;
    }
    // Ends the frame in the destructor, so an exception from a hook cannot leave inFrame_ set and
    // make later steps be ignored.
    struct FrameScope {
        Engine* e;
        explicit FrameScope(Engine* engine) : e(engine) {
            e->inFrame_ = true;
            e->routines_.BeginFrame();
        }
        ~FrameScope() {
            e->routines_.EndFrame();
            e->inFrame_ = false;
        }
    } scope(this);

    // A negative or NaN dt fails the comparison and counts as 0, so time never runs backwards.
    clock_.Advance(dt > 0.0f ? dt : 0.0f);
    RunStarts();
    // Only RunStarts adds to these lists, so they do not grow while they are walked.
    for (size_t i = 0; i < updateList_.size(); ++i) {
        // A null entry was destroyed earlier in this frame. A disabled component keeps its place
        // in the list and is passed over by the live_ test, so enabling it again needs no new
        // entry.
        Component* c = updateList_[i];
        if (c && c->live_) c->Update();
    }
    routines_.ResumeReady();
    for (size_t i = 0; i < lateList_.size(); ++i) {
        Component* c = lateList_[i];
        if (c && c->live_) c->LateUpdate();
    }
    routines_.ResumeEndOfFrame();
    // Destroys requested by this frame's hooks and routines are done before the scene step, so it
    // does not meet objects that were due to go.
    FlushDestroys();
    scenes_.EndOfFrame();
    FlushDestroys(); // what a new scene's build asked to destroy
    // Must come after the walks above: compaction changes the indices they use.
    CompactLists();
}

void Engine::RunStarts() {
    // Components that become enabled from here on land in startQueue_ and start next frame.
    std::swap(startQueue_, startBatch_);
    for (const Pending& p : startBatch_) {
        auto* c = static_cast<Component*>(registry_.components.Resolve(p.index, p.generation));
        if (!c) continue;
        // Cleared even if the component is skipped below, so one that was disabled before its
        // Start is queued again by its next Enable.
        c->queued_ = false;
        if (c->started_ || !c->live_ || c->dying_) continue;
        // Set before the call, so a Start that disables and enables its own component does not
        // queue a second one.
        c->started_ = true;
        c->Start();
        // Start may have destroyed the component, so the old pointer cannot be trusted until the
        // handle resolves again.
        c = static_cast<Component*>(registry_.components.Resolve(p.index, p.generation));
        if (!c || c->dying_) continue;
        if (c->hooks_ & Component::kUpdate) {
            // The index is remembered so that destruction can blank the entry directly, without a
            // search.
            c->updateSlot_ = static_cast<int>(updateList_.size());
            updateList_.push_back(c);
        }
        if (c->hooks_ & Component::kLateUpdate) {
            c->lateSlot_ = static_cast<int>(lateList_.size());
            lateList_.push_back(c);
        }
    }
    startBatch_.clear();
}

void Engine::CompactLists() {
    if (listsHoles_) {
        // Closes the gaps without changing the order: [A, null, B] becomes [A, B], and B's stored
        // slot goes from 2 to 1. A stale slot would make a later destroy blank another component's
        // entry.
        auto compact = [](std::vector<Component*>& list, int Component::*slot) {
            size_t n = 0;
            for (Component* c : list) {
                if (!c) continue;
                c->*slot = static_cast<int>(n);
                list[n++] = c;
            }
            list.resize(n);
        };
        compact(updateList_, &Component::updateSlot_);
        compact(lateList_, &Component::lateSlot_);
        listsHoles_ = false;
    }
    // SIZE_MAX means there is no hole, so the test fails and the scan is skipped. Otherwise the
    // scan starts on an empty entry, which keeps n behind i, and no pointer is moved onto itself.
    if (firstObjectHole_ < objects_.size()) {
        size_t n = firstObjectHole_;
        for (size_t i = firstObjectHole_; i < objects_.size(); ++i) {
            if (!objects_[i]) continue;
            objects_[i]->listIndex_ = n;
            objects_[n++] = std::move(objects_[i]);
        }
        objects_.resize(n);
    }
    firstObjectHole_ = SIZE_MAX;
}

// ---- objects ----

SceneObject& Engine::NewObject(std::string name, SceneObject* parent, bool isTemplate) {
    std::unique_ptr<SceneObject> owned(new SceneObject(this, std::move(name)));
    SceneObject& o = *owned;
    o.slot_ = registry_.objects.Acquire(&o);
    o.generation_ = registry_.objects.Generation(o.slot_);
    o.listIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    ++objectCount_;
    // A child made under a template is a template too, so it stays inactive and gets no lifecycle
    // calls.
    o.template_ = isTemplate || (parent && parent->template_);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    // No components yet, so no lifecycle calls are due.
    o.activeInHierarchy_ = !o.template_ && (!parent || parent->activeInHierarchy_);
    return o;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    return NewObject(std::move(name), parent, false);
}

SceneObject& Engine::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, true); }

SceneObject* Engine::Find(std::string_view name) const {
    // With several matches the one earliest in the list wins. Holes are possible here during a
    // frame, hence the null test. Templates and inactive objects are not found.
    for (const auto& o : objects_) {
        if (o && o->activeInHierarchy_ && o->name == name) return o.get();
    }
    return nullptr;
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    // The root is marked as well because DestroyRoots looks at the flag on roots alone; a marked
    // child would otherwise go with its unmarked root.
    object.dontDestroyOnLoad_ = true;
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->dontDestroyOnLoad_ = true;
}

SceneObject& Engine::Instantiate(const SceneObject& templ, SceneObject* parent) {
    return CloneTree(templ, parent, nullptr, nullptr);
}

SceneObject& Engine::Instantiate(const SceneObject& templ, glm::vec3 position, glm::quat rotation,
                                 SceneObject* parent) {
    return CloneTree(templ, parent, &position, &rotation);
}

SceneObject& Engine::CloneTree(const SceneObject& templ, SceneObject* parent, const glm::vec3* position,
                               const glm::quat* rotation) {
    // 1. Name every part of the copy first, so handles can be redirected while copying.
    std::vector<const SceneObject*> sources;
    CollectSubtree(templ, sources);
    TemplateRemap remap(&registry_);
    std::vector<SceneObject*> copies;
    copies.reserve(sources.size());
    bool isTemplate = parent && parent->template_;
    for (const SceneObject* src : sources) {
        SceneObject& copy = NewObject(src->name, nullptr, isTemplate);
        // NewObject made this parentless object active unless it is a template. Left so,
        // RefreshActive would see no change and never wake the copy.
        copy.activeInHierarchy_ = false; // settled below, once the copy is whole
        copy.activeSelf_ = src->activeSelf_;
        copy.transform_.CopyLocal(src->transform_);
        remap.objects[src->slot_] = {src->generation_, detail::HandleDataOf(&copy)};
        for (const auto& c : src->components_) {
            // Reserves a slot with nothing in it yet. Handles copied in step 2 can already name
            // this component, and step 3 fills in the pointer.
            uint32_t slot = registry_.components.Acquire(nullptr);
            remap.components[c->slot_] = {c->generation_, {&registry_, slot, registry_.components.Generation(slot)}};
        }
        copies.push_back(&copy);
    }
    // 2. Copy the components with the redirection on.
    std::vector<std::vector<std::unique_ptr<Component>>> made(sources.size());
    {
        RemapScope scope(&remap);
        for (size_t i = 0; i < sources.size(); ++i) {
            for (const auto& c : sources[i]->components_) {
                std::unique_ptr<Component> copy = c->Clone();
                const Component &original = *c, &clone = *copy;
                // A class that inherits Clone from its base without its own ComponentT layer would
                // come back as the base class, losing its own fields and hooks. Comparing the
                // dynamic types catches this.
                if (typeid(clone) != typeid(original)) {
                    throw std::logic_error(std::string("Component ") + typeid(original).name() +
                                           " copies itself as another class; derive it from ComponentT<itself, Base>");
                }
                made[i].push_back(std::move(copy));
            }
        }
    }
    // 3. Link the tree and put the components in the names reserved for them.
    for (size_t i = 0; i < sources.size(); ++i) {
        SceneObject& copy = *copies[i];
        if (i > 0) {
            const SceneObject* srcParent = sources[i]->parent_;
            // The two vectors run in parallel, so the parent's index among the sources is also
            // that of its copy. Below the root the parent is always in the list, so the search
            // succeeds.
            SceneObject* p = copies[std::find(sources.begin(), sources.end(), srcParent) - sources.begin()];
            copy.parent_ = p;
            p->children_.push_back(&copy);
        }
        for (size_t k = 0; k < made[i].size(); ++k) {
            Component& c = *made[i][k];
            // made[i] holds the clones in the order of the source's components, so k names the
            // same component in both.
            const detail::HandleData& name = remap.components[sources[i]->components_[k]->slot_].target;
            c.owner_ = &copy;
            c.slot_ = name.index;
            c.generation_ = name.generation;
            registry_.components.Fill(name.index, &c);
            copy.components_.push_back(std::move(made[i][k]));
        }
    }
    SceneObject& root = *copies[0];
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(&root);
    }
    // Set after the parent is linked, so the given placement is worked out against the new parent.
    if (position) root.transform_.SetPosition(*position);
    if (rotation) root.transform_.SetRotation(*rotation);
    // 4. Wake the copy if it is active: every part is in place before the first Awake.
    RefreshActive(root);
    return root;
}

void Engine::Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays) {
    if (object.dying_ || (parent && parent->dying_) || parent == object.parent_) return;
    // Walks up from the new parent; meeting the object there would close a loop, and the recursive
    // tree walks would never end.
    for (const SceneObject* p = parent; p; p = p->parent_) {
        if (p == &object) {
            Log::Write("Cannot move \"" + object.name + "\" under itself or its own child");
            return;
        }
    }
    // Both must be read before the parent link changes, since they depend on the old parent.
    glm::mat4 world = object.transform_.LocalToWorldMatrix();
    glm::quat worldRotation = object.transform_.Rotation();
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    }
    object.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&object);
        std::vector<const SceneObject*> subtree;
        CollectSubtree(object, subtree);
        // The whole subtree takes the new parent's template flag. Moving to the top level skips
        // this, so a template stays a template there.
        for (const SceneObject* o : subtree) const_cast<SceneObject*>(o)->template_ = parent->template_;
    }
    Transform& t = object.transform_;
    if (worldPositionStays) {
        glm::mat4 parentWorld = parent ? parent->transform_.LocalToWorldMatrix() : glm::mat4(1.0f);
        glm::quat parentRotation = parent ? parent->transform_.Rotation() : glm::quat(1, 0, 0, 0);
        // Expresses the old world placement in the new parent's space. With a parent at x = 10 and
        // scale 2, an object at world x = 14 gets local x = 2.
        glm::mat4 local = glm::inverse(parentWorld) * world;
        t.position_ = glm::vec3(local[3]);
        // Split the new local matrix into rotation and scale (exact unless a parent shears);
        // a mirror goes into the x scale.
        glm::mat3 m(local);
        // The columns of a rotation times a scale are the turned axes stretched by the scale, so
        // their lengths give its size but not its sign.
        glm::vec3 s(glm::length(m[0]), glm::length(m[1]), glm::length(m[2]));
        if (s.x > 1e-12f && s.y > 1e-12f && s.z > 1e-12f) {
            // Dividing by a negative x flips that column back, which leaves a proper rotation;
            // quat_cast cannot express a mirror.
            if (glm::determinant(m) < 0.0f) s.x = -s.x;
            t.rotation_ = glm::normalize(glm::quat_cast(glm::mat3(m[0] / s.x, m[1] / s.y, m[2] / s.z)));
            t.scale_ = s;
        } else {
            // A flattened object: keep its turn and read what scale is left.
            t.rotation_ = glm::normalize(glm::inverse(parentRotation) * worldRotation);
            // Undoing the rotation leaves the scale on the diagonal. This path divides by no
            // column length, so an axis of length zero does no harm.
            glm::mat3 rest = glm::mat3_cast(glm::inverse(t.rotation_)) * m;
            t.scale_ = {rest[0][0], rest[1][1], rest[2][2]};
        }
    }
    // Needed even when the local values are kept, because a new parent changes the world
    // placement.
    t.MarkDirty();
    RefreshActive(object);
}

// ---- activation and the component lifecycle ----

void Engine::RefreshActive(SceneObject& object) {
    // Pass 1 settles the active flags of the whole subtree, so that the callbacks of pass 2
    // see the final state (an Awake may look at the children).
    size_t base = activationStack_.size();
    auto mark = [this](auto& self, SceneObject& o) -> void {
        bool want = !o.template_ && !o.dying_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
        // An unchanged object ends the descent, as its children see the same parent state as
        // before. A child switched off by itself therefore gets no entry when its parent toggles.
        if (want == o.activeInHierarchy_) return;
        o.activeInHierarchy_ = want;
        activationStack_.push_back({true, o.slot_, o.generation_});
        for (SceneObject* c : o.children_) self(self, *c);
    };
    mark(mark, object);
    size_t end = activationStack_.size();
    for (size_t i = base; i < end; ++i) {
        // Copied, not referenced: a callback can call RefreshActive again, and its pushes may
        // reallocate this shared stack. The nested call works above this one's entries and trims
        // back to its own base.
        const Pending p = activationStack_[i];
        for (size_t k = 0;; ++k) {
            // Callbacks may destroy the object or change its state: look again every time.
            auto* o = static_cast<SceneObject*>(registry_.objects.Resolve(p.index, p.generation));
            if (!o || k >= o->components_.size()) break;
            Component& c = *o->components_[k];
            // Tests the current state, not the one marked in pass 1, because an earlier callback
            // may have switched the object again.
            if (o->activeInHierarchy_) {
                Wake(c);
            } else if (c.live_) {
                Disable(c);
            }
        }
    }
    activationStack_.resize(base);
}

void Engine::Wake(Component& c) {
    if (c.dying_) return;
    uint32_t slot = c.slot_, generation = c.generation_;
    if (!c.awoken_) {
        // Set before the call so that a nested Wake cannot run Awake twice. Awake also runs for a
        // disabled component, as enabled_ is tested only further down.
        c.awoken_ = true;
        c.Awake();
        if (!registry_.components.Resolve(slot, generation)) return;
    }
    // Everything is checked afresh because Awake may have disabled the component or deactivated
    // its object. The live_ test avoids a second OnEnable if Awake already caused one.
    if (c.enabled_ && !c.live_ && !c.dying_ && c.owner_->activeInHierarchy_) Enable(c);
}

void Engine::Enable(Component& c) {
    c.live_ = true;
    // Disabling and enabling before the first Start must not add a second entry, which queued_
    // prevents.
    if (!c.started_ && !c.queued_) {
        c.queued_ = true;
        startQueue_.push_back({false, c.slot_, c.generation_});
    }
    c.OnEnable();
}

void Engine::Disable(Component& c) {
    // Cleared first, so an OnDisable that disables its component again does not call itself.
    c.live_ = false;
    c.OnDisable();
}

void Engine::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    // The flag is stored even on an inactive object, where no hook runs; Wake reads it when the
    // object becomes active.
    c.enabled_ = enabled;
    if (c.dying_ || !c.owner_->activeInHierarchy_) return;
    if (enabled) {
        Wake(c);
    } else if (c.live_) {
        Disable(c);
    }
}

// ---- destruction ----

void Engine::QueueDestroy(Pending target, bool& queued, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // At time 2 a delay of 1.5 gives a due time of 3.5. The queued flag stays unset, so a
        // plain Destroy can still come sooner; the delayed entry is then dropped when its handle
        // no longer resolves.
        target.due = clock_.time + delaySeconds;
        delayed_.push_back(target);
        return;
    }
    if (queued) return;
    queued = true;
    destroyQueue_.push_back(target);
}

void Engine::Destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->dying_) return;
    QueueDestroy({true, object->slot_, object->generation_}, object->destroyQueued_, delaySeconds);
}

void Engine::Destroy(Component* component, float delaySeconds) {
    // A component without an owner is a clone not yet attached, which has no registered slot to
    // queue.
    if (!component || !component->owner_ || component->dying_) return;
    QueueDestroy({false, component->slot_, component->generation_}, component->destroyQueued_, delaySeconds);
}

void Engine::DestroyImmediate(SceneObject* object) {
    if (object) DestroyObjectNow(*object);
}

void Engine::DestroyImmediate(Component* component) {
    if (component && component->owner_) DestroyComponentNow(*component);
}

void Engine::FlushDestroys() {
    for (size_t i = 0; i < delayed_.size();) {
        const Pending p = delayed_[i];
        void* target = p.object ? registry_.objects.Resolve(p.index, p.generation)
                                : registry_.components.Resolve(p.index, p.generation);
        bool due = clock_.time + kTimeTolerance >= p.due;
        if (target && due) {
            if (p.object) {
                Destroy(static_cast<SceneObject*>(target));
            } else {
                Destroy(static_cast<Component*>(target));
            }
        }
        if (!target || due) {
            // The last entry fills the gap, so i stays put to examine it next. The order of
            // delayed_ is not kept.
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
        } else {
            ++i;
        }
    }
    // OnDestroy may ask for more destroys; they are done in this same flush.
    while (!destroyQueue_.empty()) {
        // Callbacks add to destroyQueue_ while the other vector is walked, so the walk is not
        // disturbed. The swap also reuses both buffers.
        std::swap(destroyQueue_, destroyBatch_);
        for (const Pending& p : destroyBatch_) {
            if (p.object) {
                // An entry may already be gone, for example a child queued after its parent; it no
                // longer resolves and is skipped.
                if (auto* o = static_cast<SceneObject*>(registry_.objects.Resolve(p.index, p.generation))) {
                    DestroyObjectNow(*o);
                }
            } else if (auto* c = static_cast<Component*>(registry_.components.Resolve(p.index, p.generation))) {
                DestroyComponentNow(*c);
            }
        }
        destroyBatch_.clear();
    }
}

void Engine::DestroyObjectNow(SceneObject& object) {
    if (object.dying_) return;
    std::vector<const SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (const SceneObject* o : subtree) {
        auto* m = const_cast<SceneObject*>(o);
        // The whole subtree is marked before any callback, so hooks see a consistent state and
        // RefreshActive cannot wake a part of it again.
        m->dying_ = true;
        m->activeInHierarchy_ = false;
    }
    // The objects cannot go away during the callbacks: they are all marked dying, and
    // destroying a dying object does nothing.
    for (const SceneObject* o : subtree) {
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component& c = *o->components_[k];
            // OnDisable runs over the whole subtree before the first OnDestroy, so no part is
            // still live when the others are torn down.
            if (c.live_) Disable(c);
        }
    }
    for (const SceneObject* o : subtree) {
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component& c = *o->components_[k];
            c.dying_ = true;
            routines_.StopAll(&c);
            if (c.awoken_) c.OnDestroy();
            routines_.StopAll(&c); // in case OnDestroy started one
        }
    }
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        // Unlinked before the memory goes, so the parent keeps no pointer to a freed child.
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
        object.parent_ = nullptr;
    }
    Release(object);
}

void Engine::Release(SceneObject& object) {
    for (SceneObject* child : object.children_) Release(*child);
    for (const auto& c : object.components_) {
        routines_.StopAll(c.get());
        registry_.components.Release(c->slot_);
        // Blanked, not erased: a destroy may happen in the middle of an update walk, where erasing
        // would shift the later components.
        if (c->updateSlot_ >= 0) updateList_[c->updateSlot_] = nullptr;
        if (c->lateSlot_ >= 0) lateList_[c->lateSlot_] = nullptr;
        listsHoles_ = true;
    }
    registry_.objects.Release(object.slot_);
    --objectCount_;
    // Keeps the lowest hole, where compaction begins. With holes at 7 and then 3, the scan starts
    // at 3.
    firstObjectHole_ = std::min(firstObjectHole_, object.listIndex_);
    // Frees the object and its components, so it must stay the last use of the reference.
    objects_[object.listIndex_].reset();
}

void Engine::DestroyComponentNow(Component& c) {
    // When the owner is dying, DestroyObjectNow already covers its components.
    if (c.dying_ || c.owner_->dying_) return;
    c.dying_ = true;
    const uint32_t slot = c.slot_, generation = c.generation_;
    if (c.live_) Disable(c);
    routines_.StopAll(&c);
    if (c.awoken_) c.OnDestroy();
    // OnDestroy may have destroyed the whole object, and this component with it.
    if (!registry_.components.Resolve(slot, generation) || c.owner_->dying_) return;
    routines_.StopAll(&c);
    registry_.components.Release(slot);
    if (c.updateSlot_ >= 0) updateList_[c.updateSlot_] = nullptr;
    if (c.lateSlot_ >= 0) lateList_[c.lateSlot_] = nullptr;
    listsHoles_ = true;
    auto& list = c.owner_->components_;
    // Erasing the pointer frees the component, so c must not be used after this.
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }));
}

void Engine::DestroyRoots(bool keepPersistent) {
    // Handles are gathered first because OnDestroy may add objects or destroy other roots during
    // the second loop. Children need no entry, as they go with their root.
    std::vector<Pending> roots;
    for (const auto& o : objects_) {
        if (o && !o->parent_ && !o->dying_ && !(keepPersistent && o->dontDestroyOnLoad_)) {
            roots.push_back({true, o->slot_, o->generation_});
        }
    }
    for (const Pending& p : roots) {
        if (auto* o = static_cast<SceneObject*>(registry_.objects.Resolve(p.index, p.generation))) DestroyObjectNow(*o);
    }
}

void Engine::DestroyEverything() {
    // OnDestroy may create objects; give that a few rounds, then let the memory go anyway.
    for (int round = 0; round < 8 && objectCount_ > 0; ++round) DestroyRoots(false);
    // Whatever is left after the rounds is freed here without its OnDisable or OnDestroy calls.
    objects_.clear();
}

} // namespace Goldrift
