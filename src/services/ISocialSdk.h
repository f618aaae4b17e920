#pragma once
// What the game needs of a social network's SDK: initialise, activate the app, log in with
// read permissions, log out, profile requests, share a link, app links. Every answer comes
// later, on the frame loop's thread. A phone build serves it with the network's own SDK;
// the desktop build with LocalSocialSdk.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zorvan {

// A picture the SDK hands over: an image file the renderer can draw (absolute path).
struct PictureTexture {
    std::string path;
    int width = 0;
    int height = 0;
};

struct LoginResult {
    std::optional<std::string> error; // none when there is no error
    bool cancelled = false;
};

struct GraphResult {
    std::optional<std::string> error;
    std::map<std::string, std::string> resultDictionary;
    std::optional<PictureTexture> texture;
};

struct ShareResult {
    bool cancelled = false;
    std::optional<std::string> error;
    std::string postId;
};

struct AppLinkResult {
    std::optional<std::string> error;
    bool cancelled = false;
    std::string rawResult;
};

enum class HttpMethod { GET, POST };

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    // `onInitComplete` runs once initialisation has finished or failed; `onHideGame` whenever
    // the SDK's own screens cover the game (false) or give it back (true).
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const LoginResult&)> callback) = 0;
    // The logged-in state becomes false, possibly a few frames later.
    virtual void LogOut() = 0;
    virtual void API(const std::string& query, HttpMethod method, std::function<void(const GraphResult&)> callback) = 0;
    virtual void ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                           const std::string& contentDescription, std::function<void(const ShareResult&)> callback) = 0;
    virtual void GetAppLink(std::function<void(const AppLinkResult&)> callback) = 0;
    virtual void FetchDeferredAppLinkData(std::function<void(const AppLinkResult&)> callback) = 0;
};

} // namespace Zorvan
