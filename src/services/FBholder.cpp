/*
 * Logs the player into a social network through the SDK and shows the account's picture on a
 * button. A login answer reaches OnLoginResult, which on success starts LoadAllFBData: the text
 * fields first, then the picture, each tried repeatedly through Attempts. Login, profile and
 * picture answers pass through Guard, which checks the alive_ token and the session_ number they
 * started with. FBlogOut raises session_ and clears the account, and Update carries the current
 * playerPhoto to the button. The sdk pointer has to be set before Awake, which initialises it.
 */
#include "services/FBholder.h"

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/ui/Graphic.h"
#include "services/Attempts.h"

namespace Zorvan {

namespace {
constexpr const char* kProfileQuery = "/me?fields=first_name,last_name,id,email";
constexpr const char* kPictureQuery = "/me/picture?type=square&height=128&width=128";
} // namespace

// Copies the settings and the button only. Account data, listeners and session start fresh, and
// the copy gets its own alive_ token: with a shared one, destroying the original would not stop
// the answers that point to it.
FBholder::FBholder(const FBholder& other)
    : ComponentT<FBholder>(other),
      sdk(other.sdk),
      storePageLink(other.storePageLink),
      debug(other.debug),
      loginTryCount(other.loginTryCount),
      getPlayerInfoTryCount(other.getPlayerInfoTryCount),
      facebookButton(other.facebookButton) {}

FBholder::~FBholder() = default;

FBholder* FBholder::Instance(const Goldrift::Engine& engine) { return engine.Service<FBholder>(); }

template <class F> auto FBholder::Guard(F f) {
    // The weak token is tested first because session_ is read through `this`, which may be gone. A
    // dropped call never reaches f, so an Attempts step wrapped this way does not call `next` and
    // its sequence stops there.
    return [weak = std::weak_ptr<int>(alive_), session = session_, this, f = std::move(f)](const auto&... args) {
        if (weak.expired() || session != session_) return;
        f(args...);
    };
}

void FBholder::Debug(const std::string& line) const {
    if (debug) Goldrift::Log::Write(line);
}

void FBholder::Awake() {
    if (!engine().Registry().Register(*this)) engine().Destroy(sceneObject());
    Initialize();
}

void FBholder::OnDestroy() {
    // Expires the weak pointers held by answers on their way, so they return before touching this
    // component.
    alive_.reset();
    engine().Registry().Unregister(*this);
}

void FBholder::Initialize() {
    Debug("FB Initialize");
    if (!sdk) return;
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    Goldrift::Engine* e = &engine();
    // These two callbacks test only the alive_ token, not the session, so a logout during
    // initialisation does not lose its result.
    sdk->Init(
        [weak = std::weak_ptr<int>(alive_), this] {
            if (weak.expired()) return;
            if (sdk->IsInitialized()) {
                Debug("Facebook SDK is initialized");
                sdk->ActivateApp();
            } else {
                Debug("Failed to Initialize Facebook SDK");
            }
        },
        [weak = std::weak_ptr<int>(alive_), e](bool shown) {
            // A time scale of 0 holds the game's clock while the SDK's own screens cover it; 1
            // lets it run again.
            if (!weak.expired()) e->Clock().timeScale = shown ? 1.0f : 0.0f;
        });
}

bool FBholder::LastSessionLogined() {
    Goldrift::IPrefs& prefs = engine().Prefs();
    if (!prefs.HasKey(kLastLoginedKey)) prefs.SetInt(kLastLoginedKey, 0);
    return prefs.GetInt(kLastLoginedKey, 0) > 0;
}

void FBholder::SetLastSessionLogined(bool logined) { engine().Prefs().SetInt(kLastLoginedKey, logined ? 1 : 0); }

void FBholder::FBlogin() {
    Debug("Try facebook login");
    if (!sdk) return;
    // Only a device that reports no network stops the login here; without a device the request
    // goes out. This return comes before busy_ is set and raises no LoginEvent.
    if (Goldrift::IDevice* device = Goldrift::Services(engine()).device;
        device && device->Reachability() == Goldrift::NetworkReachability::NotReachable) {
        Debug("Error. Check internet connection!");
        return;
    }
    busy_ = true;
    permissions = {"public_profile", "email", "user_friends"};
    sdk->LogInWithReadPermissions(permissions, Guard([this](const LoginResult& r) { OnLoginResult(r); }));
}

void FBholder::OnLoginResult(const LoginResult& result) {
    const std::string error = result.error.value_or("");
    // The SDK's logged-in state decides, not the absence of an error in the result. The old
    // account's fields must be emptied before LoadAllFBData, since a filled playerID or
    // playerPhoto makes the requests pass through unsent.
    if (IsLogined()) {
        playerID.clear();
        playerFirstName.clear();
        playerLastName.clear();
        playerPhoto.reset();
        Debug("Facebook login succeeded");
        SetLastSessionLogined(true);
        LoadAllFBData();
    } else {
        // Cleared before a possible retry: FBlogin sets it again, but not when the network has
        // gone in the meantime.
        busy_ = false;
        Debug("facebook is not logged in, loginTryCount : " + std::to_string(loginTryCount) +
              (error.empty() ? std::string() : " " + error));
        if (result.cancelled) {
            Debug("Login cancelled");
        } else {
            // Compares the value before the decrement. Starting from 10, ten failures each send
            // another request; the eleventh finds 0, restores the count to 10 and stops. A
            // cancelled login neither retries nor uses up a try.
            const int n = loginTryCount--;
            if (n <= 0) {
                loginTryCount = kLoginTryCount;
            } else {
                FBlogin();
            }
        }
    }
    const bool logined = IsLogined();
    // Runs after every login answer, including failures that are being retried. The list is copied
    // so that a listener may add or remove entries while it is walked.
    const auto listeners = LoginEvent;
    for (const auto& listener : listeners)
        if (listener) listener(logined, error);
}

void FBholder::FBlogOut() { FBlogOut(nullptr); }

void FBholder::FBlogOut(std::function<void()> logOutCallBack) {
    if (sdk) sdk->LogOut();
    SetLastSessionLogined(false);
    // The old account leaves the screen now; its answers still on their way are dropped.
    ++session_;
    // The last step of LoadAllFBData, which normally clears this, is not reached once the session
    // has changed.
    busy_ = false;
    playerID.clear();
    playerFirstName.clear();
    playerLastName.clear();
    playerPhoto.reset();
    ShowPhoto();
    // The routine's lambda captures nothing and takes its data as parameters, because a coroutine
    // keeps its parameters but not the captures of a temporary lambda. It waits since the SDK may
    // report the player as logged in for some frames after LogOut.
    StartRoutine([](FBholder* self, std::function<void()> callBack) -> Goldrift::Routine {
        co_await Goldrift::WaitWhile([self] { return self->IsLogined(); });
        self->Debug(std::string("IsLogined: ") + (self->IsLogined() ? "True" : "False"));
        const auto listeners = self->LogoutEvent;
        for (const auto& listener : listeners)
            if (listener) listener();
        if (callBack) callBack();
    }(this, std::move(logOutCallBack)));
}

void FBholder::LoadAllFBData() {
    TweenSeq seq;
    // The text info has to come first: GetPlayerPhoto asks for nothing while playerID is empty.
    // The final step clears busy_ even when all tries have failed.
    seq.Add([this](Continuation next) { GetPlayerTextInfo(std::move(next)); });
    seq.Add([this](Continuation next) { GetPlayerPhoto(std::move(next)); });
    seq.Add([this](Continuation next) {
        busy_ = false;
        next();
    });
    seq.Start();
}

void FBholder::GetPlayerTextInfo(Continuation completeCallBack) {
    // With a count of 10 at most ten requests are sent. Once one has filled playerID, the
    // remaining steps continue at once. A count of 0 goes straight to the completion call.
    Attempts(getPlayerInfoTryCount, Guard([this](Continuation next) { TryGetPlayerTextInfo(std::move(next)); }),
             std::move(completeCallBack));
}

void FBholder::TryGetPlayerTextInfo(Continuation cb) {
    if (!playerID.empty() || !sdk) {
        if (cb) cb();
        return;
    }
    Debug("Try to get player text info...");
    sdk->API(kProfileQuery, HttpMethod::GET, Guard([this, cb](const GraphResult& r) {
                 // An answer without an id leaves playerID empty and so counts as a failed try,
                 // even when it carries no error.
                 if (!r.error) {
                     auto field = [&r](const char* key) {
                         auto it = r.resultDictionary.find(key);
                         return it != r.resultDictionary.end() ? it->second : std::string();
                     };
                     playerFirstName = field("first_name");
                     playerLastName = field("last_name");
                     playerID = field("id");
                     // The e-mail is requested with the rest but not kept; nothing personal is logged.
                     Debug("Player text info received.");
                 } else {
                     Debug(*r.error);
                 }
                 // Called after an error too, since this is what moves the sequence on to its next
                 // attempt.
                 if (cb) cb();
             }));
}

void FBholder::GetPlayerPhoto(Continuation completeCallBack) {
    if (playerID.empty()) {
        if (completeCallBack) completeCallBack();
        return;
    }
    Attempts(getPlayerInfoTryCount, Guard([this](Continuation next) { TryGetPlayerPhoto(std::move(next)); }),
             std::move(completeCallBack));
}

void FBholder::TryGetPlayerPhoto(Continuation cb) {
    if (playerPhoto || !sdk) {
        if (cb) cb();
        return;
    }
    Debug("Try to get player photo...");
    sdk->API(kPictureQuery, HttpMethod::GET, Guard([this, cb](const GraphResult& r) {
                 if (r.texture && !r.texture->path.empty()) {
                     Debug("Player photo received..");
                     // A hundredth of the pixel size: 128 pixels become 1.28.
                     const glm::vec2 size(float(r.texture->width) / 100.0f, float(r.texture->height) / 100.0f);
                     playerPhoto = Goldrift::MakeSprite(r.texture->path, size, {0.5f, 0.5f});
                 } else {
                     Debug("NO player photo, new query: ....");
                 }
                 if (cb) cb();
             }));
}

void FBholder::FacebookInvite() {
    if (!sdk) return;
    // The callback captures nothing of this component, so it needs no Guard and may run after the
    // component is gone. It writes to the log whatever `debug` says.
    sdk->ShareLink(storePageLink, "", "", [](const ShareResult& r) {
        if (r.cancelled || r.error) {
            Goldrift::Log::Write("ShareLink Error: " + r.error.value_or(r.cancelled ? "cancelled" : ""));
        } else if (r.postId.empty()) {
            Goldrift::Log::Write("ShareLink success!");
        } else {
            Goldrift::Log::Write(r.postId);
        }
    });
}

void FBholder::GetAppLink() {
    if (!sdk) return;
    auto answer = Guard(
        [this](const AppLinkResult& r) { Debug(r.rawResult.empty() ? std::string("Null Response\n") : r.rawResult); });
    Goldrift::IDevice* device = Goldrift::Services(engine()).device;
    // Handheld devices ask for the deferred link; other types, or no device at all, ask for the
    // direct one.
    if (device && device->Type() == Goldrift::DeviceType::Handheld)
        sdk->FetchDeferredAppLinkData(answer);
    else
        sdk->GetAppLink(answer);
}

// Called each frame and right after a logout. It compares what the button shows with playerPhoto,
// so a new photo or a newly assigned button is picked up without any notification.
void FBholder::ShowPhoto() {
    Goldrift::Image* button = facebookButton.Get();
    if (!button) return;
    if (boundButton_.Get() != button) {
        // A new button (a new scene's): remember its own picture for when no photo shows.
        buttonOwnSprite_ = button->sprite;
        boundButton_ = facebookButton;
        // Forgetting the shown photo makes the comparison below fail, so a photo already loaded is
        // put on the new button too.
        shownPhoto_.reset();
    }
    // Without a photo both pointers are null and match, so the sprite is compared as well: after a
    // logout, or when something else has replaced it, the button's own picture is put back.
    if (playerPhoto == shownPhoto_ && (playerPhoto || button->sprite == buttonOwnSprite_)) return;
    button->sprite = playerPhoto ? playerPhoto : buttonOwnSprite_;
    // An image with no picture of its own (a slot for the photo) shows nothing until there is one.
    button->SetEnabled(button->sprite != nullptr);
    shownPhoto_ = playerPhoto;
}

void FBholder::Update() { ShowPhoto(); }

} // namespace Zorvan
