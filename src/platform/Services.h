#pragma once
// The platform services that scene components reach through their engine: the device
// (screen size, device type, links), sound and the per-frame input state. The host that
// runs the engine (the game window, `goldrift shot`, a test) installs them; any of them
// may be missing, and components then skip what needs it.
namespace Goldrift {

class Engine;
class IAudio;
class IDevice;
class InputState;

struct PlatformServices {
    IDevice* device = nullptr;
    IAudio* audio = nullptr;
    InputState* input = nullptr;
};

// Installs `services` for `engine` until the returned guard ends (nested installs restore
// the previous ones).
class ServicesScope {
public:
    ServicesScope(Engine& engine, const PlatformServices& services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    Engine& engine_;
    PlatformServices previous_;
};

// The services installed for `engine` (all null when none are).
const PlatformServices& Services(const Engine& engine);

// The player asked to leave the game (the main menu's EXIT): the host that runs `engine`
// ends its frame loop once it sees the request. Nothing else happens at the call.
void RequestQuit(Engine& engine);
bool QuitRequested(const Engine& engine);

} // namespace Goldrift
