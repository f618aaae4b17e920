#include "engine/WinShowParts.h"

#include "engine/SlotController.h"
#include "platform/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace Zorvan {

void AddWinShowParts(Goldrift::Engine& engine, SlotController& controller, glm::vec2 windowSize, float tileSize) {
    // Gold sparkles that burst out of a winning tile again and again while it is marked.
    Goldrift::SceneObject& stars = engine.CreateTemplate("WinStars");
    auto& p = stars.AddComponent<Goldrift::ParticleSystem>();
    p.sprite = Goldrift::MakeSprite("art/common/star.svg", {1.0f, 1.0f});
    p.maxParticles = 24;
    p.burstCount = 8;
    p.rate = 6.0f;
    p.duration = 1.2f;
    p.lifetimeMin = 0.5f;
    p.lifetimeMax = 0.9f;
    p.speedMin = 0.35f * tileSize;
    p.speedMax = 0.8f * tileSize;
    p.sizeStart = 0.28f * tileSize;
    p.sizeEnd = 0.06f * tileSize;
    p.emitRadius = 0.3f * tileSize;
    p.colorStart = Goldrift::Color::Hex(0xfff3b0);
    p.colorEnd = Goldrift::Color::Hex(0xffc028, 0.0f);
    p.sortingOrder = 30;  // above the tiles and jump copies, below the line dots
    controller.particlesStars = &stars;

    // A jump copy bounces up to just above the window and falls out below it.
    const glm::vec3 centre = controller.transform().Position();
    Goldrift::SceneObject& top = engine.CreateObject("TopJumpTarget", &controller.sceneObject());
    top.transform().SetPosition(centre + glm::vec3(0.0f, 0.5f * windowSize.y - 0.4f * tileSize, 0.0f));
    Goldrift::SceneObject& bottom = engine.CreateObject("BottomJumpTarget", &controller.sceneObject());
    bottom.transform().SetPosition(centre + glm::vec3(0.0f, -0.5f * windowSize.y - 1.5f * tileSize, 0.0f));
    controller.topJumpTarget = &top;
    controller.bottomJumpTarget = &bottom;
}

}  // namespace Zorvan
