/*
 * Checks and opens web links, probes the host's network interfaces and turns platform values into
 * their names. HeadlessDevice and the system opener both pass a link through IsOpenableUrl first,
 * so tests refuse the same links as a real launch. The functions share no state; HeadlessDevice
 * just appends accepted links to its own list.
 */
#include "platform/Device.h"

#include <cctype>
#include <cerrno>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Log.h"

namespace Goldrift {

bool HeadlessDevice::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) return false;
    openedUrls.emplace_back(url);
    return true;
}

bool IsOpenableUrl(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += char(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = url.substr(colon + 1);
    for (char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false; // no control characters
    }
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    if (scheme == "mailto") return !rest.empty();
    return false;
}

bool OpenUrlWithSystemOpener(std::string_view url, const std::string& opener) {
    if (!IsOpenableUrl(url)) {
        Log::Write("OpenURL refused: not a web link");
        return false;
    }
    // execvp needs terminated strings, which a string_view does not promise.
    std::string link(url);
    // Fork twice so the opener is adopted by init and never lingers as our zombie; the
    // link travels as an argument vector entry, never through a shell.
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(link.c_str()), nullptr};
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR means try again. The child exits right after its
    // own fork, so this wait is short.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

NetworkReachability HostNetworkReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
            continue;
        if (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) {
            up = true;
            break;
        }
    }
    // The list belongs to the caller after a successful getifaddrs, so the early break must still
    // lead here.
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::string_view PlatformName(RuntimePlatform p) {
    switch (p) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
    case RuntimePlatform::Unknown: break;
    }
    // Reached for Unknown and for a value outside the enum.
    return "Unknown";
}

} // namespace Goldrift
