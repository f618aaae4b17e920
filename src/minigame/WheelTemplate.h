#pragma once
// The fortune wheel as the machine scenes show it: the wheel template built from a machine
// file's `wheel` (wedges with their prizes, gold dividers, the fixed rim with its lamp ring,
// the flapping pointer, the hub that is the wheel's own spin button, the hint round it, the
// highlight over the winning wedge and the prize plate), and the launcher that the slot
// event hooks start, kept between the HUD's bars on every screen shape.
#include <string>

#include <glm/vec2.hpp>

#include "engine/machine/WheelSettings.h"
#include "minigame/Wheel.h"
#include "platform/Component.h"

namespace Goldrift {
class Engine;
class SceneObject;
} // namespace Goldrift

namespace Zorvan {
class SlotEvents;
struct MachineFile;
} // namespace Zorvan

namespace ZorvanFW {

class MiniGameInstantiator;

// Names of the template's parts that tests and scripts look for.
inline constexpr const char* kWheelSpinButton = "WheelSpinButton";
inline constexpr const char* kPrizeText = "PrizeText";

// The template of a wheel with `settings` (its sectors clockwise from the top).
Goldrift::SceneObject& BuildWheelTemplate(Goldrift::Engine& engine, const WheelSettings& settings,
                                          const WheelClips& clips = {});

// Puts the paid prize on the wheel's plate ("WIN 2,500").
void ShowPrize(Goldrift::SceneObject& wheel, int coins);

// Keeps the launcher's wheel in the band between the HUD's bars, centred on the machine and
// as large as the band and the screen's width allow.
class WheelView : public Goldrift::ComponentT<WheelView> {
public:
    // The wheel's extent at scale 1, from its centre.
    static constexpr float kTop = 1.40f, kBottom = 1.62f, kHalfWidth = 1.30f;
    // The share of the free band the wheel may fill.
    float fill = 0.96f;

    // The launcher's scale and height for a camera of half height `orthoSize` centred at
    // `cameraY` on a screen of `aspect`, with the HUD's bars covering `top` and `bottom`.
    static glm::vec2 Fit(float orthoSize, float cameraY, float aspect, float top, float bottom, float fill);
    void Apply();
    void LateUpdate() override;
};

// The launcher of `machine`'s wheel: template, instantiator, view; handed to `events` as the
// scene's mini game. Null (and nothing built) when the machine has no wheel with sectors.
MiniGameInstantiator* BuildFortuneWheel(Goldrift::Engine& engine, const Zorvan::MachineFile& machine,
                                        Zorvan::SlotEvents& events, const WheelClips& clips = {});

} // namespace ZorvanFW
