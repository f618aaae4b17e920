/*
 * Assembles the fortune wheel in code as a template tree of sprites, texts and a touch collider,
 * and keeps the launcher's wheel fitted to the camera. BuildFortuneWheel is the way in for a
 * machine: it has BuildWheelTemplate build the tree, gives that template to a launcher, and puts a
 * WheelView on the launcher that refits it every frame. While building, handles to the moving
 * parts are stored in the WheelController, which drives them later. The tree is laid out in units
 * where a wedge is 1 long, so one scale on the launcher sizes everything. The prize plate and the
 * shade are found again by object name, so those names tie the builder to ShowPrize and WheelView.
 */
#include "minigame/WheelTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/machine/MachineFile.h"
#include "minigame/Lamps.h"
#include "minigame/MiniGameInstantiator.h"
#include "minigame/Wheel.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/Services.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "slot/MachineView.h"
#include "slot/SlotEvents.h"

namespace ZorvanFW {

using Goldrift::Color;
using Goldrift::SceneObject;

namespace {

constexpr float kDegToRad = 0.0174532924f;
constexpr const char* kArt = "art/wheel/";
constexpr const char* kPrizePlate = "PrizePlate";
constexpr const char* kShadeName = "Shade";

// The wheel's geometry at scale 1: the wedges' radius is 1.
constexpr float kLabelRadius = 0.60f; // the sectors (and their labels) stand here
constexpr float kLampRadius = 1.095f; // on the rim's band
constexpr float kHubSize = 0.56f;
constexpr float kPointerY = 1.31f; // the pointer's hinge

// Drawing orders: above everything of the machine (its line dots reach about 12).
enum Order : int {
    kShade = 100,
    kGlow,
    kWedge,
    kDivider,
    kLight,
    kLabel,
    kRim,
    kLamp, // the lit overlay draws one above
    // Lamps draw at 107 and their lit overlay at 108, so the pointer starts at 109. A new entry
    // between the two must keep that gap.
    kPointer = kLamp + 2,
    kHub,
    kHubText,
    kHint,
    kPlate,
    kPlateText,
    kStars,
};

const Color kGoldText = Color::Hex(0xffd860);
const Color kDarkText = Color::Hex(0x2a1400);

std::string Art(const char* name) { return std::string(kArt) + name; }

// The pivot is a fraction of the sprite's size and decides which point sits on the object's
// origin. Wedges, dividers and the light pass {0, 0.5}, so they turn about their inner end at the
// hub instead of their middle.
Goldrift::SpriteRenderer& AddSprite(SceneObject& o, const std::string& path, glm::vec2 size, int order,
                                    glm::vec2 pivot = {0.5f, 0.5f}) {
    auto& r = o.AddComponent<Goldrift::SpriteRenderer>();
    r.sprite = Goldrift::MakeSprite(path, size, pivot);
    r.sortingOrder = order;
    return r;
}

Goldrift::TextMesh& AddText(SceneObject& o, float lineHeight, Color color, int order) {
    auto& t = o.AddComponent<Goldrift::TextMesh>();
    t.lineHeight = lineHeight;
    t.color = color;
    t.bold = true;
    t.role = Goldrift::FontRole::Display;
    t.sortingOrder = order;
    return t;
}

// The wedge of sector i of n: two colours alternating round the wheel (a third one where an
// odd count would put two alike side by side), gold for the big wins.
const char* WedgeArt(size_t i, size_t n, bool bigWin) {
    // Big wins are tested first, so gold replaces whatever colour the position would give. With 7
    // sectors the last one, i = 6, would be red beside the red sector 0, so it turns green.
    if (bigWin) return "wedge_gold.svg";
    if (n % 2 == 1 && i == n - 1) return "wedge_green.svg";
    return i % 2 == 0 ? "wedge_red.svg" : "wedge_blue.svg";
}

// The wedge pictures are drawn for eight sectors (45 degrees); other counts stretch them
// across. The stretched outer edge lies under the rim.
float WedgeWidth(size_t n) {
    const float drawn = 212.0f / 256.0f;
    // The width follows the tangent of half a sector's angle: 8 sectors give 0.83 at the rim, 4
    // give 2.0. Counts below 3 are treated as 3, because half of a two-sector wheel is 90 degrees,
    // where the tangent runs off to infinity.
    const float half = 180.0f / float(std::max<size_t>(n, 3)) * kDegToRad;
    return drawn * std::tan(half) / std::tan(22.5f * kDegToRad);
}

// Line height of the prize labels: the longest one fits along its wedge.
float LabelHeight(const WheelSettings& settings) {
    // Starts at 1 so that the division below stays defined without any sectors. All labels share
    // one height, set by the longest prize: "2,500,000" has 9 characters and gives 0.62 / (0.58 *
    // 9) = 0.119, while "500" would give 0.36 and is capped at 0.2.
    size_t longest = 1;
    for (const SectorData& s : settings.sectors) longest = std::max(longest, FormatN0(s.coins).size());
    const float along = 0.62f;                                        // room from the hub to the rim
    const float glyph = 0.58f;                                        // a digit's width over the line height
    const float across = 0.55f * WedgeWidth(settings.sectors.size()); // the wedge's width at the label
    return std::min({0.2f, along / (glyph * float(longest)), across});
}

// A one-shot burst that the sectors keep as their hit template. Even a star born at the end of the
// 1.2 s duration is gone by 2.6 s, inside Sector's default destroyTime of 3 s; a shorter
// destroyTime in the wheel's settings can cut the burst off. The end colour has zero alpha, so
// stars fade out instead of popping away.
SceneObject& MakeHitStars(Goldrift::Engine& engine) {
    SceneObject& stars = engine.CreateTemplate("WheelHitStars");
    auto& ps = stars.AddComponent<Goldrift::ParticleSystem>();
    ps.sprite = Goldrift::MakeSprite("art/common/star.svg", {1.0f, 1.0f});
    ps.maxParticles = 48;
    ps.burstCount = 36;
    ps.loop = false;
    ps.duration = 1.2f;
    ps.lifetimeMin = 0.8f;
    ps.lifetimeMax = 1.4f;
    ps.speedMin = 1.6f;
    ps.speedMax = 3.4f;
    ps.sizeStart = 0.34f;
    ps.sizeEnd = 0.06f;
    ps.gravity = 1.2f;
    ps.emitRadius = 0.3f;
    ps.colorStart = Color::Hex(0xfff3b0);
    ps.colorEnd = Color::Hex(0xffbe2e, 0.0f);
    ps.sortingOrder = kStars;
    return stars;
}

// Each sector object stands at the label radius with its wedge and label as children, so placing
// and turning the sector carries both along. The sectors are created in settings order, which is
// also their clockwise order on the wheel.
void BuildSectors(Goldrift::Engine& engine, SceneObject& reel, const WheelSettings& settings, const WheelClips& clips,
                  const SceneObject& stars) {
    const size_t n = settings.sectors.size();
    const float wedgeWidth = WedgeWidth(n);
    const float labelHeight = LabelHeight(settings);
    for (size_t i = 0; i < n; ++i) {
        const SectorData& data = settings.sectors[i];
        SceneObject& o = engine.CreateObject("Sector " + std::to_string(i), &reel);
        auto& sector = o.AddComponent<Sector>();
        sector.coins = data.coins;
        sector.bigWin = data.bigWin;
        sector.destroyTime = data.destroyTime;
        sector.hitSound = clips.hit;
        sector.hitTemplates.push_back(stars.Handle());
        // The wedge reaches back from the label to the wheel's centre.
        SceneObject& wedge = engine.CreateObject("Wedge", &o);
        wedge.transform().SetLocalPosition({-kLabelRadius, 0.0f, 0.0f});
        AddSprite(wedge, Art(WedgeArt(i, n, data.bigWin)), {1.0f, wedgeWidth}, kWedge, {0.0f, 0.5f});
        // The prize runs along the wedge, read from the hub outwards.
        SceneObject& label = engine.CreateObject("Label", &o);
        auto& text = AddText(label, labelHeight, data.bigWin ? kDarkText : Color::White(), kLabel);
        if (!data.bigWin) text.effect = Goldrift::TextEffect::Outline; // white on the wedge's art
        sector.textMesh = &text;
        sector.RefreshText();
    }
    // Runs after the loop because it arranges the sectors already under the reel. Its distance
    // must equal the offset that pulls each wedge back, or the wedge tips would miss the wheel's
    // centre.
    auto& layout = reel.AddComponent<SetTextPosition>();
    layout.dist = kLabelRadius;
    layout.SetPostion();
    // Gold dividers on the sector borders, each with its peg at the rim.
    for (size_t i = 0; i < n; ++i) {
        SceneObject& d = engine.CreateObject("Divider", &reel);
        // Borders lie half a sector past each sector's middle, clockwise from the top at 90
        // degrees. With 8 sectors the first divider points at 90 - 22.5 = 67.5 degrees, between
        // sector 0 at 90 and sector 1 at 45.
        d.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f - (float(i) + 0.5f) * 360.0f / float(n)});
        AddSprite(d, Art("divider.svg"), {1.0f, 24.0f / 256.0f}, kDivider, {0.0f, 0.5f});
    }
}

SpinButton& BuildHub(Goldrift::Engine& engine, SceneObject& root, WheelController& wheel) {
    SceneObject& hub = engine.CreateObject(kWheelSpinButton, &root);
    auto& sprite = AddSprite(hub, Art("hub.svg"), glm::vec2(kHubSize), kHub);
    // The touch circle has radius 0.258, slightly inside the hub picture's half width of 0.28.
    hub.AddComponent<Goldrift::CircleCollider2D>(0.46f * kHubSize);
    auto& button = hub.AddComponent<SpinButton>();
    button.sR = &sprite;
    // The listener holds a handle and resolves it on each click, so a click after the controller
    // is gone does nothing. Spins started here carry no completion callback.
    button.clickEvent.AddListener([w = Goldrift::Handle<WheelController>(&wheel)] {
        if (WheelController* c = w.Get()) c->StartSpin();
    });
    SceneObject& label = engine.CreateObject("SpinLabel", &hub);
    AddText(label, 0.15f, Color::Hex(0xfff6c0), kHubText).text = "SPIN";
    return button;
}

Goldrift::AnimationPlayer& BuildPointer(Goldrift::Engine& engine, SceneObject& root, const WheelClips& clips,
                                        size_t sectors) {
    SceneObject& pointer = engine.CreateObject("Pointer", &root);
    pointer.transform().SetLocalPosition({0.0f, kPointerY, 0.0f});
    // The pivot at 80% of the height is the hinge the flap turns about. It leaves 0.09 of the
    // picture above kPointerY, so the top reaches 1.40, which is WheelView::kTop; moving or
    // resizing the pointer means adjusting that extent too.
    AddSprite(pointer, Art("pointer.svg"), {0.36f, 0.45f}, kPointer, {0.5f, 0.8f});
    pointer.AddComponent<Goldrift::AudioSource>();
    auto& tick = pointer.AddComponent<PointerBehavior>();
    tick.pointerHit = clips.tick;
    // One flap for each peg that passes: the player runs at the wheel's degrees per frame.
    auto& anim = pointer.AddComponent<Goldrift::AnimationPlayer>();
    // One sector's angle divided by 60 frames per second. With 8 sectors the clip lasts 45 / 60 =
    // 0.75 s at speed 1; at 3 degrees per frame it plays in 0.25 s, the time the wheel needs for
    // 45 degrees at 60 fps.
    const float length = 360.0f / float(std::max<size_t>(sectors, 1)) / 60.0f;
    anim.clip.name = "PointerFlap";
    anim.clip.length = length;
    anim.clip.loop = true;
    anim.clip.tracks.push_back(
        {Goldrift::AnimatedProperty::RotationZ, {{0.0f, 0.0f}, {0.3f * length, -24.0f}, {length, 0.0f}}});
    // The tick sounds at the same moment as the -24 degree key, the far point of the flap, so both
    // times must change together.
    anim.clip.events.push_back({0.3f * length, [p = Goldrift::Handle<PointerBehavior>(&tick)] {
                                    if (PointerBehavior* b = p.Get()) b->Hithandler();
                                }});
    // Disabled at first, so the pointer rests until the player is enabled for a spin.
    anim.SetEnabled(false);
    return anim;
}

LampsController& BuildLamps(Goldrift::Engine& engine, SceneObject& root, size_t sectors) {
    SceneObject& ring = engine.CreateObject("Lamps", &root);
    auto& lamps = ring.AddComponent<LampsController>();
    lamps.lampOn = Goldrift::MakeSprite(Art("lamp_on.svg"), glm::vec2(0.22f));
    // Two lamps per sector, but never fewer than 8, so a wheel with 3 sectors still gets a
    // full-looking ring.
    const size_t count = 2 * std::max<size_t>(sectors, 4);
    for (size_t i = 0; i < count; ++i)
        AddSprite(engine.CreateObject("Lamp", &ring), Art("lamp.svg"), glm::vec2(0.13f), kLamp);
    auto& layout = ring.AddComponent<LampsPositions>();
    layout.dist = kLampRadius;
    layout.SetPostion();
    return lamps;
}

} // namespace

SceneObject& BuildWheelTemplate(Goldrift::Engine& engine, const WheelSettings& given, const WheelClips& clips) {
    // Works on a validated copy: the caller's settings stay untouched, and the controller, sector
    // count, wedges and lamps all follow the same corrected values.
    WheelSettings settings = given;
    settings.Validate();
    const size_t n = settings.sectors.size();
    const SceneObject& stars = MakeHitStars(engine);

    SceneObject& root = engine.CreateTemplate("FortuneWheel");
    auto& wheel = root.AddComponent<WheelController>(settings);
    wheel.spinSound = clips.spin;
    root.AddComponent<Goldrift::AudioSource>();

    // The veil over the machine; WheelView stretches it over the screen.
    SceneObject& shade = engine.CreateObject(kShadeName, &root);
    AddSprite(shade, Art("shade.svg"), glm::vec2(1.0f), kShade).color = Color::White().WithAlpha(0.62f);
    AddSprite(engine.CreateObject("Glow", &root), Art("glow.svg"), glm::vec2(3.4f), kGlow);

    SceneObject& reel = engine.CreateObject("Reel", &root);
    wheel.Reel = reel.Handle();
    BuildSectors(engine, reel, settings, clips, stars);

    // The light over the wedge under the pointer: fixed, pointing up like the top sector.
    SceneObject& light = engine.CreateObject("SectorLight", &root);
    light.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    auto& lightSprite = AddSprite(light, Art("highlight.svg"), {1.0f, WedgeWidth(n)}, kLight, {0.0f, 0.5f});
    lightSprite.color = Color::White().WithAlpha(0.0f);
    wheel.sectorLight = &lightSprite;

    AddSprite(engine.CreateObject("Rim", &root), Art("rim.svg"), glm::vec2(2.48f), kRim);
    wheel.lampsController = &BuildLamps(engine, root, n);
    wheel.pointerAnimator = &BuildPointer(engine, root, clips, n);
    wheel.spinButton = &BuildHub(engine, root, wheel);

    SceneObject& hint = engine.CreateObject("SpinHint", &root);
    auto& arrow = hint.AddComponent<ArrowBeviour>();
    arrow.sR = &AddSprite(hint, Art("arrow.svg"), glm::vec2(0.84f), kHint);
    arrow.sR->color = Color::White().WithAlpha(0.0f);
    wheel.arrowBeviour = &arrow;

    SceneObject& plate = engine.CreateObject(kPrizePlate, &root);
    // Puts the plate's lower edge exactly on the wheel's declared extent: its centre is at -1.41
    // and half its height is 0.21, which ends at -1.62. A plate of another height needs another
    // offset here.
    plate.transform().SetLocalPosition({0.0f, -(WheelView::kBottom - 0.21f), 0.0f});
    AddSprite(plate, Art("plate.svg"), {1.75f, 0.42f}, kPlate);
    SceneObject& prize = engine.CreateObject(kPrizeText, &plate);
    AddText(prize, 0.2f, kGoldText, kPlateText).text = "BONUS WHEEL";
    return root;
}

// Expects the wheel's root, as only direct children are searched for the plate. Going through the
// plate matters because the sector labels and the hub's "SPIN" are text meshes too. Without a
// plate nothing happens.
void ShowPrize(SceneObject& wheel, int coins) {
    for (SceneObject* child : wheel.Children()) {
        if (child->name != kPrizePlate) continue;
        if (auto* text = child->GetComponentInChildren<Goldrift::TextMesh>(true)) text->text = "WIN " + FormatN0(coins);
    }
}

// ---- the view ----

glm::vec2 WheelView::Fit(float orthoSize, float cameraY, float aspect, float top, float bottom, float fill) {
    // At least 5% of the height counts as free, so bars that cover the whole screen cannot make
    // the scale zero or negative. Example with orthoSize 5, cameraY 0, top 0.1, bottom 0.2 and
    // fill 0.96 on a wide screen: the band is 7 high with its middle at 0.5, the scale is 0.96 * 7
    // / 3.02 = 2.225, and the centre goes to 0.5 + 0.11 * 2.225 = 0.745.
    const float free = std::max(1.0f - top - bottom, 0.05f);
    const float bandH = 2.0f * orthoSize * free;
    const float bandW = 2.0f * orthoSize * aspect;
    const float bandMid = cameraY - orthoSize + 2.0f * orthoSize * (bottom + 0.5f * free);
    const float scale = fill * std::min(bandH / (kTop + kBottom), bandW / (2.0f * kHalfWidth));
    // The wheel's extent is not symmetric about its centre: centre the whole of it.
    return {scale, bandMid - 0.5f * (kTop - kBottom) * scale};
}

// Without a main camera or a device the launcher keeps its last placement. Without a MachineView
// on the camera both bars count as 0 and the full height is used. World camera coordinates go into
// the local position, which is right only while the launcher has no parent.
void WheelView::Apply() {
    Goldrift::Camera* camera = Goldrift::Camera::Main(engine());
    const Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    if (!camera || !device) return;
    const glm::ivec2 screen = device->ScreenSize();
    const float aspect = float(std::max(screen.x, 1)) / float(std::max(screen.y, 1));
    float top = 0.0f, bottom = 0.0f;
    if (auto* view = camera->GetComponent<Zorvan::MachineView>()) {
        top = view->hudTop;
        bottom = view->hudBottom;
    }
    const glm::vec2 fit = Fit(camera->orthographicSize, camera->transform().Position().y, aspect, top, bottom, fill);
    transform().SetLocalPosition({camera->transform().Position().x, fit.y, 0.0f});
    transform().SetLocalScale({fit.x, fit.x, 1.0f});
    // The veil covers the whole view (a little more), whatever the wheel's scale.
    const float viewH = 2.0f * camera->orthographicSize, viewW = viewH * aspect;
    // Dividing by fit.x cancels the launcher's scale. The veil is centred on the wheel rather than
    // the camera, so its height grows by twice their vertical distance to reach both screen edges.
    // This relies on the wheel sitting unscaled at the launcher's origin.
    const glm::vec3 veil{1.1f * viewW / fit.x,
                         1.1f * (viewH + 2.0f * std::abs(fit.y - camera->transform().Position().y)) / fit.x, 1.0f};
    for (SceneObject* wheel : sceneObject().Children())
        for (SceneObject* part : wheel->Children())
            if (part->name == kShadeName) part->transform().SetLocalScale(veil);
}

// Refits every frame, so changes of screen size, camera or bars are followed, and a wheel that
// appears under the launcher later gets its veil stretched.
void WheelView::LateUpdate() { Apply(); }

// ---- the launcher ----

MiniGameInstantiator* BuildFortuneWheel(Goldrift::Engine& engine, const Zorvan::MachineFile& machine,
                                        Zorvan::SlotEvents& events, const WheelClips& clips) {
    // On this early return events.Instantiator keeps whatever it held before, so callers must not
    // take it as cleared.
    if (!machine.wheel || machine.wheel->sectors.empty()) return nullptr;
    SceneObject& templ = BuildWheelTemplate(engine, *machine.wheel, clips);
    SceneObject& launcher = engine.CreateObject("FortuneWheelLauncher");
    auto& instantiator = launcher.AddComponent<MiniGameInstantiator>();
    instantiator.fortuneWheelTemplate = templ.Handle();
    // Applied once at once, so the launcher is already placed before its first LateUpdate.
    launcher.AddComponent<WheelView>().Apply();
    events.Instantiator = &instantiator;
    return &instantiator;
}

} // namespace ZorvanFW
