/*
 * Plays a social network on the local machine, with one account taken from the settings. Requests
 * put their answer into later_ and return; the answer is worked out when its frame comes, from the
 * settings and login state of that moment. Settings can make the steps fail, which exercises the
 * callers' retries. The account's picture is drawn from its id and written to a file whose path
 * goes into the answer.
 */
#include "services/LocalSocialSdk.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <fmt/format.h>

namespace Zorvan {

namespace {

constexpr const char* kNoNetwork = "Network unreachable";

uint32_t Fnv1a(const std::string& text) {
    uint32_t h = 2166136261u;
    // The unsigned char keeps bytes above 127 from being sign-extended, and the unsigned product
    // wraps, so the same text always gives the same value.
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// "#rrggbb" of a hue (degrees), saturation and lightness (0..1).
std::string Hsl(int hue, float s, float l) {
    // Hue 120, saturation 0.6 and lightness 0.62 give c = 0.456, hp = 2 and x = 0, so only green
    // gets c. With m = 0.392 the bytes are 100, 216 and 100: "#64d864". The hue must not be
    // negative, as % would keep the sign; values of 360 and more wrap.
    const float c = (1.0f - std::abs(2.0f * l - 1.0f)) * s;
    const float hp = float(hue % 360) / 60.0f;
    const float x = c * (1.0f - std::abs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    const float m = l - 0.5f * c;
    auto byte = [m](float v) { return int(std::lround((v + m) * 255.0f)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(r), byte(g), byte(b));
}

// A head and shoulders on a backdrop, in colours of the id: each account gets its own.
std::string PictureSvg(const std::string& id) {
    const uint32_t h = Fnv1a(id);
    const int hue = int(h % 360u);
    // The raw string needs its own delimiter because the text contains a bracket followed by a
    // quote, which would end a plain one. The figure takes the hue opposite the backdrop's, so it
    // stands out.
    return fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
<defs><linearGradient id="b" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="{0}"/><stop offset="1" stop-color="{1}"/></linearGradient></defs>
<rect width="128" height="128" fill="url(#b)"/>
<circle cx="64" cy="50" r="24" fill="{2}"/>
<path d="M20 128 C22 92 42 80 64 80 C86 80 106 92 108 128 Z" fill="{3}"/>
<rect x="2" y="2" width="124" height="124" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="4"/>
</svg>
)svg",
                       Hsl(hue, 0.6f, 0.62f), Hsl(hue, 0.65f, 0.38f), Hsl(hue + 180, 0.45f, 0.88f),
                       Hsl(hue + 180, 0.4f, 0.92f));
}

} // namespace

void LocalSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    (void)onHideGame; // the local account has no screens of its own to cover the game
    later_.After(settings.answerFrames, [this, done = std::move(onInitComplete)] {
        // The flag is set before the callback, which also runs after a failure: FBholder reads
        // IsInitialized there to tell the two apart.
        initialized_ = !settings.failInit;
        if (done) done();
    });
}

void LocalSocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                              std::function<void(const LoginResult&)> callback) {
    (void)permissions;
    ++loginRequests_;
    later_.After(settings.answerFrames, [this, callback = std::move(callback)] {
        LoginResult r;
        // The first matching case wins, so a missing network or a cancelled login does not use up
        // failLogins. A value of 2 fails two logins and lets the third through; a negative value
        // fails them without end.
        if (settings.noNetwork) {
            r.error = kNoNetwork;
        } else if (settings.cancelLogins) {
            r.cancelled = true;
        } else if (settings.failLogins != 0) {
            if (settings.failLogins > 0) --settings.failLogins;
            r.error = "Login failed";
        } else {
            loggedIn_ = true;
        }
        if (callback) callback(r);
    });
}

void LocalSocialSdk::LogOut() {
    // Until this runs the account still counts as logged in, which is the state FBlogOut's routine
    // waits out.
    later_.After(settings.logoutFrames, [this] { loggedIn_ = false; });
}

void LocalSocialSdk::API(const std::string& query, HttpMethod method,
                         std::function<void(const GraphResult&)> callback) {
    // The picture path also begins with "/me", so it is recognised by its longer prefix first.
    const bool picture = query.starts_with("/me/picture");
    (picture ? pictureRequests_ : profileRequests_)++;
    later_.After(settings.answerFrames, [this, picture, query, method, callback = std::move(callback)] {
        GraphResult r;
        // A reference, so the decrement below lowers the counter of the matching kind of request.
        // Only requests that have passed the earlier checks use it up: 3 makes the next three such
        // requests time out.
        int& failing = picture ? settings.failPictureRequests : settings.failProfileRequests;
        if (settings.noNetwork) {
            r.error = kNoNetwork;
        } else if (!loggedIn_) {
            r.error = "An active access token must be used to query information about the current user.";
        } else if (method != HttpMethod::GET || (!picture && !query.starts_with("/me"))) {
            r.error = "Unsupported request";
        } else if (failing > 0) {
            --failing;
            r.error = "The request timed out";
        } else if (picture) {
            r.texture = PictureTexture{PictureFile(settings.id), 128, 128};
            // An empty path means the file could not be written. It becomes an error without a
            // texture, so the caller can try again.
            if (r.texture->path.empty()) {
                r.texture.reset();
                r.error = "The picture could not be stored";
            }
        } else {
            r.resultDictionary = {{"first_name", settings.firstName},
                                  {"last_name", settings.lastName},
                                  {"id", settings.id},
                                  {"email", settings.email}};
        }
        if (callback) callback(r);
    });
}

void LocalSocialSdk::ShareLink(const std::string& contentUrl, const std::string& contentTitle,
                               const std::string& contentDescription,
                               std::function<void(const ShareResult&)> callback) {
    (void)contentTitle;
    (void)contentDescription;
    // Recorded when asked, so it also holds links whose share is then cancelled or fails.
    lastShared_ = contentUrl;
    later_.After(settings.answerFrames, [this, callback = std::move(callback)] {
        ShareResult r;
        if (settings.noNetwork)
            r.error = kNoNetwork;
        else if (!loggedIn_)
            r.cancelled = true;
        // A successful share leaves postId empty, which FacebookInvite logs as a plain success.
        if (callback) callback(r);
    });
}

void LocalSocialSdk::GetAppLink(std::function<void(const AppLinkResult&)> callback) {
    // A game started from the desktop was opened by no link.
    later_.After(settings.answerFrames, [callback = std::move(callback)] {
        // The empty rawResult is what FBholder::GetAppLink logs as a null response.
        if (callback) callback(AppLinkResult{});
    });
}

void LocalSocialSdk::FetchDeferredAppLinkData(std::function<void(const AppLinkResult&)> callback) {
    GetAppLink(std::move(callback));
}

std::string LocalSocialSdk::PictureFile(const std::string& id) const {
    std::string safe;
    // Only letters and digits enter the file name, so separators or dots in an id cannot change
    // the path: "../7" becomes "7".
    for (char c : id)
        if (std::isalnum(static_cast<unsigned char>(c))) safe += c;
    std::error_code ec;
    const std::filesystem::path dir = settings.pictureDir.empty() ? std::filesystem::temp_directory_path(ec)
                                                                  : std::filesystem::path(settings.pictureDir);
    // Set only when the system's temporary directory was asked for and could not be found. A
    // configured directory that does not exist shows up below, when the stream fails to open.
    if (ec) return {};
    const std::filesystem::path file = dir / ("goldrift-picture-" + safe + ".svg");
    // Written beside it and renamed into place: another game reading the same player's
    // picture at the same moment sees the whole file, never one being rewritten.
    const std::filesystem::path part = dir / ("goldrift-picture-" + safe + ".svg." + std::to_string(::getpid()));
    std::ofstream out(part, std::ios::trunc);
    out << PictureSvg(id);
    // Closed before the test because buffered text may fail only when it is flushed; this also
    // completes the file before the rename.
    out.close();
    if (!out) {
        std::filesystem::remove(part, ec);
        return {};
    }
    // Both names lie in the same directory, so the rename stays on one file system and replaces an
    // earlier picture in one step.
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return {};
    }
    // A relative pictureDir is made absolute, as PictureTexture asks. If that fails the path is
    // empty, which the caller treats like a failed write.
    return std::filesystem::absolute(file, ec).string();
}

} // namespace Zorvan
