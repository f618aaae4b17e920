// The easing curves against reference values worked out from their formulas in double
// precision, for a change of 2 over a duration of 4.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Log.h"
#include "tween/SimpleTween.h"

using namespace Zorvan;
using STO = SimpleTween::SimpleTweenObject;

namespace {

// One curve and its expected results. There is no column for t = 0 because the test expects 0
// there from each curve. As an example of a row, EaseInQuad is 2 * (t / 4)^2, so t = 1 gives 2 /
// 16 = 0.125.
struct CurveCase {
    const char* name;
    float at1, at2, at3, at4; // f(t, 2, 4) for t = 1, 2, 3, 4
};

// In enumeration order, so the row index is the curve's stored number.
const CurveCase kCurves[] = {
    {"EaseLinear", 0.5000000f, 1.0000000f, 1.5000000f, 2.0000000f},
    {"EaseInSine", 0.1522409f, 0.5857865f, 1.2346332f, 2.0000001f},
    {"EaseOutSine", 0.7653669f, 1.4142136f, 1.8477591f, 2.0000000f},
    {"EaseInOutSine", 0.2928932f, 1.0000000f, 1.7071068f, 2.0000000f},
    {"EaseInQuad", 0.1250000f, 0.5000000f, 1.1250000f, 2.0000000f},
    {"EaseOutQuad", 0.8750000f, 1.5000000f, 1.8750000f, 2.0000000f},
    {"EaseInOutQuad", 0.2500000f, 1.0000000f, 1.7500000f, 2.0000000f},
    {"EaseInCubic", 0.0312500f, 0.2500000f, 0.8437500f, 2.0000000f},
    {"EaseOutCubic", 1.1562500f, 1.7500000f, 1.9687500f, 2.0000000f},
    {"EaseInOutCubic", 0.1250000f, 1.0000000f, 1.8750000f, 2.0000000f},
    {"EaseInQuart", 0.0078125f, 0.1250000f, 0.6328125f, 2.0000000f},
    {"EaseOutQuart", 1.3671875f, 1.8750000f, 1.9921875f, 2.0000000f},
    {"EaseInOutQuart", 0.0625000f, 1.0000000f, 1.9375000f, 2.0000000f},
    {"EaseInQuint", 0.0019531f, 0.0625000f, 0.4746094f, 2.0000000f},
    {"EaseOutQuint", 1.5253906f, 1.9375000f, 1.9980469f, 2.0000000f},
    {"EaseInOutQuint", 0.0312500f, 1.0000000f, 1.9687500f, 2.0000000f},
    {"EaseInExpo", 0.0110485f, 0.0625000f, 0.3535534f, 2.0000000f},
    {"EaseOutExpo", 1.6464466f, 1.9375000f, 1.9889515f, 2.0000000f},
    {"EaseInOutExpo", 0.0312500f, 1.0000000f, 1.9687500f, 2.0000000f},
    {"EaseInCirc", 0.0635083f, 0.2679492f, 0.6771243f, 2.0000000f},
    {"EaseOutCirc", 1.3228757f, 1.7320508f, 1.9364917f, 2.0000000f},
    {"EaseInOutCirc", 0.1339746f, 1.0000000f, 1.8660254f, 2.0000000f},
    {"EaseInBack", -0.1282731f, -0.1753950f, 0.3651806f, 2.0000000f},
    {"EaseOutBack", 1.6348194f, 2.1753950f, 2.1282731f, 2.0000000f},
    {"EaseInOutBack", -0.1993637f, 1.0000000f, 2.1993637f, 2.0000000f},
    // The game's own damped sines: the "in" form settles near the full change at once and
    // rings around it, the "out" form rings near zero and only reaches the change in the
    // limit; at exactly t = d it reads 0.
    {"EaseInElastic", 2.0079630f, 2.0053058f, 2.0026504f, 2.0000000f},
    {"EaseOutElastic", -0.0026504f, -0.0053058f, -0.0079630f, 0.0000000f},
    {"EaseInOutElastic", -0.0026529f, 0.0000000f, 2.0026529f, 2.0000000f},
    {"EaseInBounce", 0.0546875f, 0.4687500f, 1.0546875f, 2.0000000f},
    {"EaseOutBounce", 0.9453125f, 1.5312500f, 1.9453125f, 2.0000000f},
    {"EaseInOutBounce", 0.2343750f, 1.0000000f, 1.7656250f, 2.0000000f},
};

// The parameter is a plain int that serves twice: as the row in kCurves and, cast to EaseAnim, as
// the curve to fetch. A row out of place would compare one curve with another's numbers.
class Curves : public ::testing::TestWithParam<int> {
protected:
    // EaseInBack logs each evaluation, so the echo is off while a case runs and on again for the
    // tests after it.
    void SetUp() override { Goldrift::Log::SetEcho(false); }
    void TearDown() override { Goldrift::Log::SetEcho(true); }
};

TEST_P(Curves, MatchReferenceValuesAndStartAtZero) {
    const CurveCase& c = kCurves[GetParam()];
    SimpleTween::EaseFunction f = STO::EaseFor(static_cast<EaseAnim>(GetParam()));
    EXPECT_NEAR(f(0, 2, 4), 0.0f, 1e-5f) << c.name;
    EXPECT_NEAR(f(1, 2, 4), c.at1, 1e-5f) << c.name;
    EXPECT_NEAR(f(2, 2, 4), c.at2, 1e-5f) << c.name;
    EXPECT_NEAR(f(3, 2, 4), c.at3, 1e-5f) << c.name;
    EXPECT_NEAR(f(4, 2, 4), c.at4, 1e-5f) << c.name;
}

// With d = 0 the linear curve has no finite result, while the others return a flat 1 even though
// the change asked for is 5. A caller that needs the end value at zero duration can't take it from
// the curve.
TEST_P(Curves, ZeroDurationGivesOneExceptLinear) {
    SimpleTween::EaseFunction f = STO::EaseFor(static_cast<EaseAnim>(GetParam()));
    if (GetParam() == 0) {
        EXPECT_FALSE(std::isfinite(f(1, 5, 0)));
    } else {
        EXPECT_EQ(f(0, 5, 0), 1.0f) << kCurves[GetParam()].name;
        EXPECT_EQ(f(3, 5, 0), 1.0f) << kCurves[GetParam()].name;
    }
}

// Range leaves out its upper bound, so this runs 0 to 30, the 31 rows of the table; a larger bound
// would read past its end. The curve names become test names, which gtest wants unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(AllCurves, Curves, ::testing::Range(0, 31),
                         [](const auto& info) { return std::string(kCurves[info.param].name); });

TEST(CurveSelection, SetEaseRecordsTheChoiceAndFallsBackToLinearOutsideTheRange) {
    EXPECT_EQ(static_cast<int>(EaseAnim::EaseInBack), 22);
    EXPECT_EQ(static_cast<int>(EaseAnim::EaseInOutBounce), 30);
    STO t;
    t.SetEase(EaseAnim::EaseOutQuad);
    EXPECT_EQ(t.EaseFunc, &STO::EaseOutQuad);
    EXPECT_EQ(t.easeAnim, EaseAnim::EaseOutQuad);
    // -1 and 31 lie just outside the valid numbers 0 to 30.
    for (int bad : {-1, 31, 1000}) {
        t.SetEase(static_cast<EaseAnim>(bad));
        EXPECT_EQ(t.EaseFunc, &STO::EaseLinear) << bad;
        // The raw number is kept even though the function is linear, so easeAnim alone does not
        // tell which curve runs.
        EXPECT_EQ(static_cast<int>(t.easeAnim), bad);
    }
}

// The logged t is already divided by d: 2 / 4 reads 0.5. The result is negative because the curve
// first pulls back: 3 * 0.5^2 * (2.70158 * 0.5 - 1.70158) = -0.26309.
TEST(CurveSelection, EaseInBackTracesEveryEvaluation) {
    Goldrift::Log::SetEcho(false);
    Goldrift::Log::Capture log;
    STO::EaseInBack(2, 3, 4);
    STO::EaseInBack(4, 1, 4);
    // Turned back on before the ASSERT, which leaves the test at once when it fails.
    Goldrift::Log::SetEcho(true);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "t: 0.5 ;c: 3 ;d: 4 ; return: -0.26309252");
    EXPECT_EQ(log.Lines()[1], "t: 1 ;c: 1 ;d: 4 ; return: 1");
}

} // namespace
