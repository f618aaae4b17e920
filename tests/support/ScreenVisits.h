// The screens the layout checks visit through the shot script: the lobby with its windows,
// and a machine with its HUD, menus, pay table and message windows. Each visit is the steps
// that open the screen and the steps that lead back to the screen at rest.
#pragma once

#include <cstddef>

namespace testsupport {

struct Visit {
    const char* name;
    const char* steps;
    const char* after; // back to the screen at rest
};

inline constexpr Visit kLobbyVisits[] = {
    {"lobby", "", ""},
    {"menu", "click MainMenuButton\nwait 0.6\n", ""},
    {"settings", "click SettingsButton\nwait 0.6\n", "key escape\nwait 0.5\n"},
    {"about", "click AboutButton\nwait 0.6\n", "key escape\nwait 0.5\nkey escape\nwait 0.5\n"},
    {"level", "click LevelButton\nwait 0.6\n", "key escape\nwait 0.5\n"},
    {"shop", "click ShopButton\nwait 0.6\n", "key escape\nwait 0.5\n"},
    {"deal", "click DealButton\nwait 0.6\n", "key escape\nwait 0.5\n"},
};

inline constexpr Visit kMachineVisits[] = {
    {"hud", "", ""},
    {"menu", "click MainMenuButton\nwait 0.6\n", ""},
    {"settings", "click SettingsButton\nwait 0.6\n", "key escape\nwait 0.5\nkey escape\nwait 0.5\n"},
    {"shop", "click ShopButton\nwait 0.6\n", "key escape\nwait 0.5\n"},
    {"level", "click LevelButton\nwait 0.6\n", "key escape\nwait 0.5\n"},
    {"autoplay", "click AutoPlayButton\nwait 0.4\n", "click AutoPlayCancel\nwait 0.4\n"},
    {"paytable", "click InfoButton\nwait 0.6\n", "key escape\nwait 0.5\n"},
    {"nocredit", "open NoCredit\nwait 1\n", "key escape\nwait 1\n"},
    {"message", "open Message\nwait 1\n", "key escape\nwait 1\n"},
    {"levelup", "open LevelUp\nwait 1\n", "key escape\nwait 1\n"},
    {"bigdeal", "open BigDeal\nwait 1\n", "key escape\nwait 1\n"},
    {"freespins", "open FreeSpins\nwait 1\n", "key escape\nwait 1\n"},
    {"summary", "open FreeSpinsSummary\nwait 1\n", "key escape\nwait 1\n"},
    {"jackpot", "open MegaJackpot\nwait 1\n", "key escape\nwait 1\n"},
};

} // namespace testsupport
