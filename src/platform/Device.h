#pragma once
// Device services: screen size, device type, network reachability, platform identity and
// opening a web link. The SDL backend reports the real device; tests use HeadlessDevice.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Goldrift {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { Unknown, LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

class IDevice {
public:
    virtual ~IDevice() = default;
    // The screen (window or offscreen surface) in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    virtual DeviceType Type() const = 0;
    virtual NetworkReachability Reachability() const = 0;
    virtual RuntimePlatform Platform() const = 0;
    // Opens `url` in the system's browser; false when it was refused or nothing could open it.
    virtual bool OpenUrl(std::string_view url) = 0;
};

// A device whose answers are set by hand; it remembers the links it was asked to open.
class HeadlessDevice final : public IDevice {
public:
    glm::ivec2 screen{1280, 720};
    DeviceType type = DeviceType::Desktop;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::vector<std::string> openedUrls;

    glm::ivec2 ScreenSize() const override { return screen; }
    DeviceType Type() const override { return type; }
    NetworkReachability Reachability() const override { return reachability; }
    RuntimePlatform Platform() const override { return platform; }
    bool OpenUrl(std::string_view url) override;
};

// True for an absolute http, https or mailto link: the only kinds the game opens. Anything
// else (a file path, a word starting with '-', a custom scheme) is refused.
bool IsOpenableUrl(std::string_view url);

// Starts `opener` (by default the desktop's "xdg-open") with `url` as its only argument,
// directly, without a shell, and does not wait for it. False when the link is refused or
// the program cannot be started.
bool OpenUrlWithSystemOpener(std::string_view url, const std::string& opener = "xdg-open");

// Whether this machine has a network interface that is up and not loopback.
NetworkReachability HostNetworkReachability();

// The name the platform reports, e.g. "LinuxPlayer".
std::string_view PlatformName(RuntimePlatform p);

} // namespace Goldrift
