#pragma once
// The desktop's social account: one local player (names, id, a picture drawn for it) that
// answers on later frames, as the network's SDK would. Settings make logins fail, be
// cancelled or find no network, and the first profile or picture requests fail, for tests
// and demonstrations. Tick() once per frame (ServiceLayers does).
#include <string>

#include "services/ISocialSdk.h"
#include "services/LaterCalls.h"

namespace Zorvan {

struct LocalSocialSettings {
    std::string firstName = "Alex";
    std::string lastName = "Rivera";
    std::string id = "100000000000001";
    std::string email = "alex.rivera@example.invalid";
    int answerFrames = 3;        // frames until an answer arrives
    int failLogins = 0;          // the next so many logins fail (-1: every one)
    bool cancelLogins = false;   // the player closes the login dialog
    bool noNetwork = false;      // every request fails as if the network were unreachable
    int failProfileRequests = 0; // the first so many "/me" requests fail
    int failPictureRequests = 0; // the first so many picture requests fail
    bool failInit = false;       // initialisation ends uninitialised
    int logoutFrames = 2;        // frames until a logout has taken effect
    std::string pictureDir;      // where the drawn picture goes; the system temp folder when empty
};

class LocalSocialSdk final : public ISocialSdk {
public:
    explicit LocalSocialSdk(LocalSocialSettings settings = {}) : settings(std::move(settings)) {}

    LocalSocialSettings settings;

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) override;
    void ActivateApp() override { ++activations_; }
    bool IsLoggedIn() const override { return loggedIn_; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> callback) override;
    void LogOut() override;
    void API(const std::string& query, HttpMethod method, std::function<void(const GraphResult&)> callback) override;
    void ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                   const std::string& contentDescription, std::function<void(const ShareResult&)> callback) override;
    void GetAppLink(std::function<void(const AppLinkResult&)> callback) override;
    void FetchDeferredAppLinkData(std::function<void(const AppLinkResult&)> callback) override;

    // One frame: the answers that are due arrive.
    void Tick() { later_.Tick(); }

    // For tests: what was asked.
    int Activations() const { return activations_; }
    int LoginRequests() const { return loginRequests_; }
    int ProfileRequests() const { return profileRequests_; }
    int PictureRequests() const { return pictureRequests_; }
    const std::string& LastSharedLink() const { return lastShared_; }

    // The 128x128 picture of an account id, written once as an SVG file; its path.
    std::string PictureFile(const std::string& id) const;

private:
    LaterCalls later_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    int activations_ = 0, loginRequests_ = 0, profileRequests_ = 0, pictureRequests_ = 0;
    std::string lastShared_;
};

} // namespace Zorvan
