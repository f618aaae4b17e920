#pragma once
// The player's social-network account: initialises the SDK, logs in with read permissions
// (retrying failed attempts), remembers whether the player was logged in when the game last
// ran ("_fblastlogined_"), fetches the first and last name, id and 128x128 picture, shows
// the picture on the social button, logs out, shares the game's store page and asks for the
// app link that opened the game. One per engine (Instance(engine)); a later one removes its object.
//
// Kept private: names, id, e-mail and tokens never reach the log. A logout forgets the
// account's names, id and picture at once, and answers still arriving for the old session
// are dropped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Sprite.h"
#include "services/ISocialSdk.h"
#include "tween/TweenSeq.h"

namespace Goldrift {
class Image;
}

namespace Zorvan {

class FBholder : public Goldrift::ComponentT<FBholder> {
public:
    static constexpr const char* kLastLoginedKey = "_fblastlogined_";
    static constexpr int kLoginTryCount = 10;

    static FBholder* Instance(const Goldrift::Engine& engine);

    // The SDK (not owned; set before the component wakes).
    ISocialSdk* sdk = nullptr;
    // The store listing address FacebookInvite shares (a deployment setting).
    std::string storePageLink;

    bool debug = false;
    std::string playerID;
    std::string playerFirstName, playerLastName;
    Goldrift::SpritePtr playerPhoto;
    std::vector<std::string> permissions;
    int loginTryCount = kLoginTryCount;
    int getPlayerInfoTryCount = 10;
    std::vector<std::function<void(bool loggedIn, const std::string& error)>> LoginEvent;
    std::vector<std::function<void()>> LogoutEvent;
    // The button that shows the player's picture; its own picture comes back after a logout.
    Goldrift::Handle<Goldrift::Image> facebookButton;

    FBholder() = default;
    FBholder(const FBholder& other);
    ~FBholder() override;

    void FBlogin();
    void FBlogOut();
    void FBlogOut(std::function<void()> logOutCallBack);
    bool IsLogined() const { return sdk && sdk->IsLoggedIn(); }
    void LoadAllFBData();
    void GetPlayerTextInfo(Continuation completeCallBack);
    void TryGetPlayerTextInfo(Continuation completeCallBack);
    void GetPlayerPhoto(Continuation completeCallBack);
    void TryGetPlayerPhoto(Continuation completeCallBack);
    void FacebookInvite();
    void GetAppLink();
    void Initialize();

    // The login flag kept in the preference store; reading a missing key stores 0.
    bool LastSessionLogined();
    void SetLastSessionLogined(bool logined);

    // True while a login or the profile requests after it are under way.
    bool Busy() const { return busy_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Debug(const std::string& line) const;
    void OnLoginResult(const LoginResult& result);
    // Wraps an answer so it is dropped when this component is gone or the session changed.
    template <class F> auto Guard(F f);
    void ShowPhoto();

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    int session_ = 0;
    bool busy_ = false;
    Goldrift::SpritePtr buttonOwnSprite_;
    Goldrift::SpritePtr shownPhoto_;
    Goldrift::Handle<Goldrift::Image> boundButton_;
};

} // namespace Zorvan
