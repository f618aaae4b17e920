// The drum keeps the data contract: a reel spun to order position r shows symbOrder[r] in
// its bottom window point and the next strip entries above, read through the window points'
// point queries, for every position of every reel of the shipped machines.
#include <numeric>
#include <random>

#include "MachineFixture.h"
#include "engine/RayCaster.h"
#include "platform/Log.h"

namespace machinetest {
namespace {

std::string WindowText(const SlotGroupBehavior& reel) {
    std::string s;
    for (const RayCaster* rc : reel.RayCasters()) {
        const SlotSymbol* tile = rc->GetSymbol();
        s += tile ? std::to_string(tile->iconID) : "-";
        s += ' ';
    }
    return s;
}

std::string PredictedText(const SlotGroupBehavior& reel, int r) {
    std::string s;
    const int rows = static_cast<int>(reel.RayCasters().size());
    for (int row = 0; row < rows; ++row) s += std::to_string(Predicted(*reel.symbOrder, rows, r, row)) + ' ';
    return s;
}

class ReelGeometry : public MachineTest, public ::testing::WithParamInterface<std::string> {};

// Every position of every reel, visited in a shuffled order (so the drum comes from
// everywhere, the same position twice included), with a short main spin that turns more
// than one tile per frame.
TEST_P(ReelGeometry, EveryStopShowsTheStripFromThatPosition) {
    SlotController& c = Build(GetParam(), [](MachineFile& m) {
        m.controller.mainRotateTime = 0.6f;
        m.controller.mainRotateTimeRandomize = 0;
    });
    std::mt19937 shuffle(7);
    for (SlotGroupBehavior* reel : c.slotGroupsBeh) {
        ASSERT_EQ(PredictedText(*reel, 0), WindowText(*reel)) << "before the first spin";
        const int length = static_cast<int>(reel->symbOrder->size());
        std::vector<int> order(static_cast<size_t>(length));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), shuffle);
        order.push_back(order.back());
        for (int r : order) {
            bool stopped = false;
            reel->NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseLinear, EaseAnim::EaseLinear,
                                         c.mainRotateTime, 0.0f, c.inRotTime, c.outRotTime, c.inRotAngle,
                                         c.outRotAngle, r, [&stopped] { stopped = true; });
            const double started = engine->Clock().time;
            ASSERT_TRUE(RunUntil([&] { return stopped; }, 5.0)) << reel->sceneObject().name << " to " << r;
            // Wind-up, main spin and settle all take their time.
            EXPECT_GE(engine->Clock().time - started, c.inRotTime + c.mainRotateTime + c.outRotTime - 0.05);
            EXPECT_EQ(reel->currOrderPosition, r);
            EXPECT_EQ(PredictedText(*reel, r), WindowText(*reel)) << reel->sceneObject().name << " at " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, ReelGeometry, ::testing::ValuesIn(MachineFiles()));

}  // namespace
}  // namespace machinetest
