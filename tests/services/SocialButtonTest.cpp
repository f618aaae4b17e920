// The social button through real presses: login shows the picture and the first name and
// pays the login bonus once (also across a restart on the same store file); a press while
// logged in logs out and the button asks to log in again.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "services/ServicesWorld.h"
#include "services/SocialButton.h"

namespace servicestest {
namespace {

struct ButtonWorld : ServicesWorld {
    Goldrift::Text* label = nullptr;
    Goldrift::Image* picture = nullptr;
    explicit ButtonWorld(const std::string& dir) : ServicesWorld(dir) {
        Goldrift::SceneObject& canvas = MakeCanvas(0, "LobbyCanvas");
        Goldrift::SceneObject& button = engine.CreateObject("FacebookButton", &canvas);
        button.AddComponent<Goldrift::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 64});
        button.AddComponent<Goldrift::Image>();
        button.AddComponent<Goldrift::Button>();
        Goldrift::SceneObject& text = engine.CreateObject("Label", &button);
        text.AddComponent<Goldrift::RectTransform>().Fill();
        label = &text.AddComponent<Goldrift::Text>();
        label->raycastTarget = false;
        picture = WireFacebookButton(button).picture.Get();
        Frames(1);
    }
    void Press() {
        ASSERT_TRUE(Tap("FacebookButton"));
        Frames(40);
    }
};

TEST(SocialButton, LoginShowsPictureAndNameAndPaysTheBonusOnce) {
    testsupport::TempDir dir;
    const int bonus = ShippedGame().player.defFBCoinsCount;
    int start = 0;
    {
        ButtonWorld w(dir.Path().string());
        start = w.Coins();
        EXPECT_EQ(w.label->text, "f  LOGIN");
        EXPECT_FALSE(w.picture->Enabled());
        w.Press();
        EXPECT_EQ(w.label->text, "Alex");
        ASSERT_NE(w.picture->sprite, nullptr);
        EXPECT_EQ(w.picture->sprite, w.Account().playerPhoto);
        EXPECT_TRUE(w.picture->Enabled());
        EXPECT_EQ(w.Coins(), start + bonus);

        w.Press(); // logged in: logs out
        EXPECT_FALSE(w.Account().IsLogined());
        EXPECT_EQ(w.label->text, "f  LOGIN");
        EXPECT_FALSE(w.picture->Enabled());

        w.Press(); // again: no second bonus
        EXPECT_EQ(w.label->text, "Alex");
        EXPECT_EQ(w.Coins(), start + bonus);
    }
    ButtonWorld again(dir.Path().string());
    again.Press();
    EXPECT_TRUE(again.Account().IsLogined());
    EXPECT_EQ(again.Coins(), start + bonus);
}

} // namespace
} // namespace servicestest
