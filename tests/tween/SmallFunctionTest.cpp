// The callback type of tween objects: small callables inline, big ones on the heap; both
// move, call and release what they capture.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "tween/SmallFunction.h"

using Zorvan::SmallFunction;

namespace {

// The 200 bytes of ballast are there to push the second callable onto the heap. The count of 3 is
// the local token plus one copy in each callable; moving hands the copies on, so it stays 3.
TEST(SmallFunction, SmallAndBigCallablesCallMoveAndRelease) {
    auto token = std::make_shared<int>(0);
    std::array<char, 200> ballast{};
    SmallFunction<int(int)> small = [token](int x) { return x + 1; };
    SmallFunction<int(int)> big = [token, ballast](int x) { return x + static_cast<int>(ballast.size()); };
    EXPECT_FALSE(small.OnHeap());
    EXPECT_TRUE(big.OnHeap());
    EXPECT_EQ(token.use_count(), 3);

    SmallFunction<int(int)> movedSmall = std::move(small);
    SmallFunction<int(int)> movedBig = std::move(big);
    EXPECT_FALSE(small);
    EXPECT_FALSE(big);
    EXPECT_EQ(movedSmall(1), 2);
    EXPECT_EQ(movedBig(1), 201);
    EXPECT_EQ(token.use_count(), 3);

    // Assigning nullptr and calling Reset both release the capture, leaving the local token alone.
    movedSmall = nullptr;
    movedBig.Reset();
    EXPECT_EQ(token.use_count(), 1);
}

TEST(SmallFunction, AStdFunctionWithAPointerStaysInline) {
    int calls = 0;
    std::function<void()> next = [&calls] { ++calls; };
    SmallFunction<void()> f = [next, self = &calls] { next(); };
    EXPECT_FALSE(f.OnHeap());
    f();
    EXPECT_EQ(calls, 1);
}

// An empty std::function must not be wrapped as if it were callable: the wrapper would test true,
// and calling it would throw bad_function_call.
TEST(SmallFunction, EmptyStdFunctionsAndNullPointersStayEmpty) {
    std::function<void()> none;
    void (*nullFn)() = nullptr;
    EXPECT_FALSE(SmallFunction<void()>(none));
    EXPECT_FALSE(SmallFunction<void()>(nullFn));
    EXPECT_FALSE(SmallFunction<void()>(nullptr));
}

} // namespace
