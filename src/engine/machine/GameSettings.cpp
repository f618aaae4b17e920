/*
 * Joins currency and price, so "$" with 4.5f gives "$4.5".
 */
#include "engine/machine/GameSettings.h"

#include <fmt/format.h>

namespace Zorvan {

std::string PriceText(const ShopThingData& thing) { return thing.currency + fmt::format("{}", thing.thingPrice); }

} // namespace Zorvan
