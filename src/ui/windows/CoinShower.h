#pragma once
// Coins raining over a window while it is shown: `count` coin pictures fall from above the
// object's rectangle to below it, each on its own lane, start and speed, over and over until
// the window goes. The coins are made when the window is (so its fader fades them with it);
// their tweens belong to this object, so destroying the window stops them.
#include <string>

#include <glm/vec2.hpp>

#include "platform/Component.h"

namespace Zorvan {

class CoinShower : public Goldrift::ComponentT<CoinShower> {
public:
    int count = 14;
    std::string coinArt = "art/common/coin.svg";
    glm::vec2 coinSize{56.0f, 56.0f}; // canvas pixels
    float fallSeconds = 1.4f;         // the slowest coin's fall; the others are up to a third faster

    void Awake() override;
};

} // namespace Zorvan
