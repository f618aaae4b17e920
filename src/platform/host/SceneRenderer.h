#pragma once
// Draws an engine's scene: the world through the main camera (sprites, world text,
// particles), then each user-interface canvas over it. Every quad goes through its
// object's full world transform, so objects turned about X or Y foreshorten. The frame is
// collected into a draw list and drawn sorted and batched.
#include <functional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/Handle.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureCache.h"
#include "platform/render/View.h"

namespace Goldrift {

class Canvas;
class Engine;
class Image;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Text;
class TextMesh;

// Pictures to load before a scene's first frame (an engine extension, ScenePreloadOf). A
// scene's builder sets `due` when it has built the scene; once its objects have started, the
// host loads every picture the scene's objects draw or may draw, shown or not, before it draws
// the scene. `later` and `copies` list pictures no walk of the objects can see: a reel's tiles
// show every symbol in turn, windows are copied from templates when they open.
struct ScenePreload {
    struct Later {
        Handle<SpriteRenderer> drawnBy; // the renderer that will draw the sprite
        SpritePtr sprite;
        float scale = 1.0f; // drawn this much larger than the renderer's object is now
    };
    // A template the scene copies under `parent` (none: at the root) when it needs one: a
    // window that pops up, the stars of a win.
    struct Copy {
        ObjectHandle templ;
        ObjectHandle parent;
    };
    bool due = false;
    // Fills `later` once the scene's objects have started (a reel makes its tiles at its start).
    std::function<void(ScenePreload&)> listLater;
    std::vector<Later> later;
    std::vector<Copy> copies;
};
ScenePreload& ScenePreloadOf(Engine& engine);

class SceneRenderer {
public:
    // Relative sprite paths are read from `assetRoot` (the data folder).
    SceneRenderer(IRenderer& renderer, std::string assetRoot);
    // Draws one frame of `engine`'s scene.
    void Render(Engine& engine);

    // Loads every picture `engine`'s scene draws or may draw (ScenePreload) at the size it is
    // drawn at now, so that drawing it later reads no file. Returns the pictures loaded.
    size_t Preload(Engine& engine);

    const DrawList& List() const { return list_; }
    TextureCache& Cache() { return cache_; }

private:
    struct Context {
        OrthoView view;
        glm::mat4 pixelsFromWorld{1.0f};
        glm::mat4 pixelsFromScreen{1.0f};
        double time = 0;
        int canvasOrder = 0;
        int clip = -1;
    };
    void VisitInterface(SceneObject& object, Context ctx);
    // Loads the pictures of a copy of template object `o` whose parent's world matrix and
    // rectangle size are given.
    void PreloadCopy(const SceneObject& o, const glm::mat4& parentWorld, glm::vec2 parentSize, float ppu);
    void DrawSprite(SceneObject& o, const SpriteRenderer& s, const Context& ctx);
    void DrawTextMesh(SceneObject& o, const TextMesh& t, const Context& ctx);
    void DrawParticles(const ParticleSystem& p, const Context& ctx);
    void DrawImage(SceneObject& o, const Image& img, const Context& ctx);
    void DrawText(SceneObject& o, const Text& txt, const Context& ctx);
    int Clip(SceneObject& o, const Context& ctx);
    // The clip index of a world clip rectangle (one per clip and frame).
    int WorldClip(const class SpriteClip& clip, const Context& ctx);

    IRenderer& renderer_;
    TextureCache cache_;
    DrawList list_;
    std::vector<Canvas*> canvases_;
    const class SpriteClip* lastClip_ = nullptr; // sprites of one clip come one after another
    int lastClipIndex_ = -1;
};

} // namespace Goldrift
