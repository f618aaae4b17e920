#pragma once
// What an engine's frame draws and hit-tests: the enabled cameras, world drawables and
// canvases, kept up to date by the components' OnEnable and OnDisable, so a frame walks
// only what can be seen and allocates nothing. One per engine (an engine extension).
#include <algorithm>
#include <vector>

namespace Goldrift {

class Camera;
class Canvas;
class Engine;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;

struct RenderWorld {
    std::vector<Camera*> cameras;
    std::vector<SpriteRenderer*> sprites;
    std::vector<TextMesh*> texts;
    std::vector<ParticleSystem*> particles;
    std::vector<Canvas*> canvases;

    template <class T> static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T> static void Remove(std::vector<T*>& list, T* item) { std::erase(list, item); }
};

// The render world of `engine`.
RenderWorld& RenderWorldOf(Engine& engine);

} // namespace Goldrift
