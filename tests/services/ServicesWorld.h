#pragma once
// One engine's services on the headless engine run by the real frame host: the real SQLite
// store in a temp file, the player, and ServiceLayers opened with the shipped products of
// data/game.json and quick desktop layers. Messages the store shows are kept in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/machine/MachineLoader.h"
#include "platform/host/GameHost.h"
#include "player/SlotPlayer.h"
#include "services/FBholder.h"
#include "services/Purchaser.h"
#include "services/ServiceLayers.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace servicestest {

using namespace Zorvan;

inline GameFile ShippedGame() {
    const std::string data = std::string(GOLDRIFT_SOURCE_DIR) + "/data";
    auto loaded = LoadGame(data + "/game.json", data);
    EXPECT_TRUE(loaded.value.has_value());
    return loaded.value ? loaded.value->game : GameFile{};
}

// Quick layers: answers within a few frames.
inline ServiceSettings QuickSettings(const std::string& dir) {
    const GameFile game = ShippedGame();
    ServiceSettings s;
    s.store = game.store;
    s.ads = game.ads;
    s.storePageLink = "https://example.com/goldrift";
    s.social.answerFrames = 2;
    s.social.logoutFrames = 2;
    s.social.pictureDir = dir;
    s.localStore.initFrames = 3;
    s.localStore.answerFrames = 3;
    s.houseAds.loadFrames = 4;
    s.houseAds.machines = {{"FRUIT FIESTA", "", 1}, {"PHARAOH'S GOLD", "", 2}};
    return s;
}

struct ServicesWorld : Goldrift::Testing::SceneFixture {
    std::string dir;
    ServiceLayers* layers = nullptr;
    std::vector<std::string> messages; // "caption|text"

    // `edit` changes the settings before the layers open.
    template <class Edit>
    ServicesWorld(std::string folder, Edit edit, bool withPlayer = true) : dir(std::move(folder)) {
        engine.SetPrefs(Goldrift::OpenSqlitePrefs(dir + "/prefs.db"));
        if (withPlayer) AddPlayer();
        ServiceSettings s = QuickSettings(dir);
        edit(s);
        layers = &engine.Extension<ServiceLayers>();
        layers->Open(s);
        Shop().showMessage = [this](const std::string& caption, const std::string& text, float) {
            messages.push_back(caption + "|" + text);
        };
        Frames(1);
    }
    explicit ServicesWorld(std::string folder) : ServicesWorld(std::move(folder), [](ServiceSettings&) {}) {}

    void AddPlayer() {
        SlotPlayerSettings settings = ShippedGame().player;
        settings.saveData = true;
        engine.CreateObject("Player").AddComponent<SlotPlayer>(settings);
    }
    Purchaser& Shop() { return *layers->Shop(); }
    FBholder& Account() { return *layers->Account(); }
    LocalStore& Store() { return *layers->Store(); }
    LocalSocialSdk& Social() { return *layers->Social(); }
    int Coins() { return SlotPlayer::Instance(engine) ? SlotPlayer::Instance(engine)->Coins() : -1; }
    std::string LastMessage() { return messages.empty() ? "" : messages.back(); }
    // Frames until `done` holds (at most `limit`); whether it does.
    template <class F> bool FramesUntil(F done, int limit = 600) {
        for (int k = 0; k < limit && !done(); ++k) Frames(1);
        return done();
    }
    // Waits for the store, buys `id` and answers the confirmation by a press on `button`.
    void Buy(const std::string& id, const char* button = "YesButton") {
        ASSERT_TRUE(FramesUntil([&] { return Shop().IsInitialized(); }));
        Shop().GetProductById(id)->clickEvent->Invoke();
        ASSERT_TRUE(FramesUntil([&] { return Store().SheetOpen(); }));
        Frames(2);
        ASSERT_TRUE(Tap(button)) << button;
        Frames(10);
    }
};

} // namespace servicestest
