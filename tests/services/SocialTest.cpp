// The social account on the local account: login retries (11 attempts, then the counter is
// reset), the cancel path, no network, the profile and picture requests with their retries,
// logout (forgets the account at once, drops the old session's answers), share, the login
// flag in the real store, and nothing personal in the log.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Graphic.h"
#include "services/FBholder.h"
#include "services/ServicesWorld.h"

namespace servicestest {
namespace {

using Goldrift::Log;

// The listener added in Listen captures the address of this record, so the record must stay where
// it is afterwards; a copy would receive no further events.
struct LoginRecord {
    std::vector<std::pair<bool, std::string>> events;
    void Listen(FBholder& account) {
        account.LoginEvent.push_back([this](bool in, const std::string& error) { events.push_back({in, error}); });
    }
};

TEST(Social, FailingLoginIsTriedElevenTimesThenTheCounterIsReset) {
    testsupport::TempDir dir;
    // The value -1 keeps the local account failing through both rounds below, 22 requests in all.
    ServicesWorld w(dir.Path().string(), [](ServiceSettings& s) { s.social.failLogins = -1; });
    LoginRecord record;
    record.Listen(w.Account());
    w.Account().FBlogin();
    w.Frames(200);
    // Eleven is the first attempt plus ten retries. Every failed attempt raises LoginEvent, so the
    // record holds the same number of entries.
    EXPECT_EQ(w.Social().LoginRequests(), 11);
    EXPECT_EQ(record.events.size(), 11u);
    for (const auto& [in, error] : record.events) {
        EXPECT_FALSE(in);
        EXPECT_EQ(error, "Login failed");
    }
    // Ten is also what the counter shows after a cancelled login, where no retry was made.
    EXPECT_EQ(w.Account().loginTryCount, 10);
    // The next press starts a fresh round of attempts.
    w.Account().FBlogin();
    w.Frames(200);
    // 11 + 11 = 22. If the counter were not put back after the first round, the second one would
    // end early and this total would be lower.
    EXPECT_EQ(w.Social().LoginRequests(), 22);
}

TEST(Social, LoginThatSucceedsOnARetryFetchesTheProfile) {
    testsupport::TempDir dir;
    // Three attempts fail and the fourth gets through, which gives four requests and four events,
    // the last of them true.
    ServicesWorld w(dir.Path().string(), [](ServiceSettings& s) { s.social.failLogins = 3; });
    LoginRecord record;
    record.Listen(w.Account());
    w.Account().FBlogin();
    // The photo is the last step of the chain, since a picture is requested only once the profile
    // has brought an id. Waiting for it means the names and the id below are already in place.
    ASSERT_TRUE(w.FramesUntil([&] { return w.Account().playerPhoto != nullptr; }));
    EXPECT_EQ(w.Social().LoginRequests(), 4);
    ASSERT_EQ(record.events.size(), 4u);
    EXPECT_TRUE(record.events.back().first);
    EXPECT_EQ(w.Account().playerFirstName, "Alex");
    EXPECT_EQ(w.Account().playerLastName, "Rivera");
    EXPECT_EQ(w.Account().playerID, "100000000000001");
    EXPECT_EQ(w.engine.Prefs().GetInt(FBholder::kLastLoginedKey), 1);
}

TEST(Social, CancelledLoginReportsOnceAndIsNotRetried) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string(), [](ServiceSettings& s) { s.social.cancelLogins = true; });
    // Debug lines are off by default, so the flag has to be set before the login whose log is
    // searched.
    w.Account().debug = true;
    Log::Capture log;
    LoginRecord record;
    record.Listen(w.Account());
    w.Account().FBlogin();
    // Sixty frames leave room for a retry to show up; a cancel treated like a failure would push
    // the request count above one.
    w.Frames(60);
    EXPECT_EQ(w.Social().LoginRequests(), 1);
    ASSERT_EQ(record.events.size(), 1u);
    EXPECT_FALSE(record.events[0].first);
    EXPECT_TRUE(log.Has("Login cancelled"));
    EXPECT_EQ(w.Account().loginTryCount, 10);
}

TEST(Social, WithoutNetworkTheLoginIsNotAttempted) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string());
    w.Account().debug = true;
    // The device must be offline before FBlogin is called, because that call is what is expected
    // to stop.
    w.device.reachability = Goldrift::NetworkReachability::NotReachable;
    Log::Capture log;
    LoginRecord record;
    record.Listen(w.Account());
    w.Account().FBlogin();
    w.Frames(60);
    EXPECT_EQ(w.Social().LoginRequests(), 0);
    // Having no network is not reported as a failed login: listeners hear nothing, and only the
    // log tells.
    EXPECT_TRUE(record.events.empty());
    EXPECT_TRUE(log.Has("Error. Check internet connection!"));
}

TEST(Social, ProfileRequestsRetryUntilTheAnswerComes) {
    // The first pair of numbers is how many requests the local account fails; the rest is what the
    // test expects to count and find afterwards.
    struct Case {
        int failProfile, failPicture;
        int profileRequests, pictureRequests;
        bool named, pictured;
    };
    // Profile and picture each have their own limit of ten tries. With {2, 0} two profile requests
    // fail and the third answers, so 3 and 1 are counted; with {0, 4} the picture comes on the
    // fifth request. In the last case all ten picture tries fail, and the player keeps the name
    // without a photo.
    const Case cases[] = {
        {0, 0, 1, 1, true, true},    {2, 0, 3, 1, true, true}, // the third try answers: the other seven pass at once
        {0, 4, 1, 5, true, true},    {10, 0, 10, 0, false, false}, // no id after ten: no picture request
        {0, 10, 1, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.failProfile << " " << c.failPicture);
        testsupport::TempDir dir;
        ServicesWorld w(dir.Path().string(), [&](ServiceSettings& s) {
            s.social.failProfileRequests = c.failProfile;
            s.social.failPictureRequests = c.failPicture;
        });
        w.Account().FBlogin();
        ASSERT_TRUE(w.FramesUntil([&] { return !w.Account().Busy(); }));
        // The extra frames after Busy turns false give a stray late request the chance to appear
        // in the counts.
        w.Frames(30);
        EXPECT_EQ(w.Social().ProfileRequests(), c.profileRequests);
        EXPECT_EQ(w.Social().PictureRequests(), c.pictureRequests);
        EXPECT_EQ(!w.Account().playerID.empty(), c.named);
        EXPECT_EQ(w.Account().playerPhoto != nullptr, c.pictured);
    }
}

TEST(Social, PictureIsA128SquareShownOnTheButtonUntilLogout) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string());
    Goldrift::Image* image =
        w.MakeImage(w.MakeCanvas(), "FacebookButton", {10, 10}, {100, 100}).GetComponent<Goldrift::Image>();
    const auto own = Goldrift::MakeSprite("art/common/button.svg");
    // The image gets a sprite of its own before the account is given the image, so that logout has
    // something known to put back.
    image->sprite = own;
    w.Account().facebookButton = image;
    w.Account().FBlogin();
    ASSERT_TRUE(w.FramesUntil([&] { return w.Account().playerPhoto != nullptr; }));
    w.Frames(1);
    const auto photo = w.Account().playerPhoto;
    // 128 pixels at 100 pixels per unit make 1.28 units on each side.
    EXPECT_EQ(photo->size, glm::vec2(1.28f, 1.28f));
    EXPECT_EQ(photo->pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_TRUE(std::filesystem::exists(photo->path));
    EXPECT_EQ(image->sprite, photo);

    int logouts = 0, callbacks = 0;
    // The event and the callback are counted apart, because each must arrive exactly once.
    w.Account().LogoutEvent.push_back([&] { ++logouts; });
    w.Account().FBlogOut([&] { ++callbacks; });
    // Forgotten at once, before the SDK has even finished logging out.
    EXPECT_TRUE(w.Account().IsLogined());
    // FBlogOut clears the personal fields, the button's sprite and the stored flag before it
    // returns, although IsLogined is still true at this point.
    EXPECT_TRUE(w.Account().playerID.empty());
    EXPECT_TRUE(w.Account().playerFirstName.empty());
    EXPECT_TRUE(w.Account().playerLastName.empty());
    EXPECT_EQ(w.Account().playerPhoto, nullptr);
    EXPECT_EQ(image->sprite, own);
    EXPECT_EQ(w.engine.Prefs().GetInt(FBholder::kLastLoginedKey), 0);
    // The event and the callback wait for the SDK: neither has run when FBlogOut returns, and both
    // have run within ten frames.
    EXPECT_EQ(logouts, 0);
    w.Frames(10);
    EXPECT_FALSE(w.Account().IsLogined());
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(callbacks, 1);
    // Checked a second time because the end of the logout must not bring the photo back onto the
    // button.
    EXPECT_EQ(image->sprite, own);
}

TEST(Social, AnswersOfTheOldSessionAreDroppedAfterLogout) {
    testsupport::TempDir dir;
    // A delay of five frames opens a gap between the profile request and its answer, in which the
    // test can log out.
    ServicesWorld w(dir.Path().string(), [](ServiceSettings& s) { s.social.answerFrames = 5; });
    w.Account().FBlogin();
    ASSERT_TRUE(w.FramesUntil([&] { return w.Social().ProfileRequests() == 1; }));
    w.Account().FBlogOut(); // the profile answer is on its way
    // Far more than the five frames of delay, so the late answer has had time to arrive and be
    // ignored.
    w.Frames(60);
    EXPECT_TRUE(w.Account().playerID.empty());
    EXPECT_TRUE(w.Account().playerFirstName.empty());
    EXPECT_EQ(w.Social().PictureRequests(), 0);
}

TEST(Social, NothingPersonalReachesTheLog) {
    testsupport::TempDir dir;
    // One failed profile request sends the retry path through the log check as well.
    ServicesWorld w(dir.Path().string(), [](ServiceSettings& s) { s.social.failProfileRequests = 1; });
    w.Account().debug = true;
    Log::Capture log;
    w.Account().FBlogin();
    ASSERT_TRUE(w.FramesUntil([&] { return w.Account().playerPhoto != nullptr; }));
    w.Account().FBlogOut();
    w.Frames(20);
    EXPECT_TRUE(log.Has("Try facebook login"));
    EXPECT_TRUE(log.Has("Player text info received."));
    EXPECT_TRUE(log.Has("Player photo received.."));
    EXPECT_TRUE(log.Has("IsLogined: False"));
    // The values are read from the local account's settings, so the check follows any change to
    // that account. HasPart also finds them in the middle of a longer line.
    const LocalSocialSettings& who = w.Social().settings;
    for (const std::string& secret : {who.firstName, who.lastName, who.id, who.email})
        EXPECT_FALSE(log.HasPart(secret)) << secret;
}

TEST(Social, DebugLinesAreOffByDefault) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string());
    EXPECT_FALSE(w.Account().debug);
    Log::Capture log;
    w.Account().FBlogin();
    w.Frames(60);
    // NothingPersonalReachesTheLog expects these same two texts with debug on. If their wording
    // changes, change it in both tests, or this one passes without checking anything.
    EXPECT_FALSE(log.Has("Try facebook login"));
    EXPECT_FALSE(log.Has("Player text info received."));
}

TEST(Social, ShareReportsItsResult) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string());
    // Debug stays off in this test, so the share results are logged without it.
    Log::Capture log;
    w.Account().FacebookInvite(); // not logged in: the dialog is closed
    w.Frames(10);
    EXPECT_TRUE(log.Has("ShareLink Error: cancelled"));
    w.Account().FBlogin();
    ASSERT_TRUE(w.FramesUntil([&] { return w.Account().IsLogined(); }));
    w.Account().FacebookInvite();
    w.Frames(10);
    EXPECT_TRUE(log.Has("ShareLink success!"));
    EXPECT_EQ(w.Social().LastSharedLink(), "https://example.com/goldrift");
}

TEST(Social, LoginFlagOnAFreshInstallIsFalseAndStored) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string());
    // This has to come before LastSessionLogined, because that call itself writes the missing key.
    EXPECT_FALSE(w.engine.Prefs().HasKey(FBholder::kLastLoginedKey));
    EXPECT_FALSE(w.Account().LastSessionLogined());
    EXPECT_TRUE(w.engine.Prefs().HasKey(FBholder::kLastLoginedKey));
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(w.engine.Prefs().GetInt(FBholder::kLastLoginedKey, -1), 0);
}

TEST(Social, SecondHolderRemovesItselfButActivatesTheApp) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string());
    w.Frames(10); // the SDK has initialised and activated the app
    const int activations = w.Social().Activations();
    ASSERT_EQ(activations, 1);
    FBholder* first = FBholder::Instance(w.engine);
    Goldrift::SceneObject& object = w.engine.CreateObject("Second");
    // While the object is inactive the holder can be given its sdk, so the sdk is in place when
    // SetActive(true) starts it.
    object.SetActive(false);
    object.AddComponent<FBholder>().sdk = &w.Social();
    object.SetActive(true);
    w.Frames(2);
    EXPECT_EQ(FBholder::Instance(w.engine), first);
    EXPECT_EQ(w.engine.Find("Second"), nullptr);
    // At least one more activation is asked for, not an exact number.
    EXPECT_GE(w.Social().Activations(), activations + 1);
}

TEST(Social, AppLinkAnswerIsLoggedWithDebug) {
    testsupport::TempDir dir;
    ServicesWorld w(dir.Path().string());
    w.Account().debug = true;
    Log::Capture log;
    w.Account().GetAppLink();
    w.Frames(10);
    // The line break belongs to the logged text, so the expected string carries it too.
    EXPECT_TRUE(log.Has("Null Response\n"));
}

} // namespace
} // namespace servicestest
