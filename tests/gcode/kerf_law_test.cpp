/*
 * Checks the steps that turn a path into kerf offsets: segment lengths, section lengths,
 * root-to-tip ratios, offsets per section and offsets per segment, and also the heating law. Each
 * step's result is the next one's input, and the tables here test the steps mostly in isolation.
 * Sections are delimited by non-zero point codes, and root and tip are paired section by section.
 * Empty lists stand for "nothing to pair" and pass through, while malformed paths and an unusable
 * calibration throw CalcError.
 */
#include "gcode/kerf_law.hpp"

#include "shaping/calc_error.hpp"
#include "tests/support/fake_fields.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace plumex {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Pointwise;

constexpr double kTol = 1e-12;

// The form starts with its default calibration, which several tests rely on without setting it.
// fields has to be declared before w, which is built from it.
struct KerfLaw : ::testing::Test {
    test::FakeFields fields;
    CoreWindow w{fields};
};

TEST(SegmentLengths, PerSegmentInPathOrder)
{
    EXPECT_THAT(lengthSegment({}, {}), IsEmpty());
    EXPECT_THAT(lengthSegment({3}, {4}), IsEmpty());
    EXPECT_THAT(lengthSegment({0, 3}, {0, 4}), ElementsAre(5));
    // A repeated point gives a length of 0 rather than being skipped, so entry i keeps belonging
    // to the segment from point i to i + 1.
    EXPECT_THAT(lengthSegment({0, 3, 3, 0}, {0, 4, 4, 0}), ElementsAre(5, 0, 5));
    EXPECT_THAT(printDistance({0, 3, 3, 0}, {0, 4, 4, 0}), ElementsAre(5, 0, 5));
    EXPECT_THROW(lengthSegment({0, 1, 2}, {0, 1}), CalcError);
}

TEST(SectionLengths, SectionsEndAtEveryNonZeroCode)
{
    struct Case {
        Codes s;
        Coords lengths;
        Coords sections;
    };
    // Segment i ends at point i + 1. In the first case point 3 closes 1 + 2 + 3 = 6, then points 4
    // and 5 close one segment each.
    const Case cases[] = {
        {{4, 0, 0, 4, 8, 4}, {1, 2, 3, 4, 5}, {6, 4, 5}},
        {{4, 8}, {7}, {7}},
        {{0, 0, 4, 0, 4}, {1, 1, 1, 1}, {2, 2}}, // the first point opens a section whatever its code
        {{4}, {}, {}},
        {{}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(lengthSection(c.s, c.lengths), ElementsAreArray(c.sections)) << ::testing::PrintToString(c.s);
}

TEST(SectionLengths, PathWithoutClosingSyncPointIsRefused)
{
    // A path ending on code 0 would leave its last lengths in no section, so it is refused instead
    // of losing them.
    EXPECT_THROW(lengthSection({4, 0, 0}, {1, 2}), CalcError);
    EXPECT_THROW(lengthSection({4, 4, 0, 0}, {1, 2, 3}), CalcError);
    EXPECT_THROW(lengthSection({4, 0, 4}, {1}), CalcError); // a segment length missing
}

TEST(SectionRatios, SignTellsTheLongerSide)
{
    // The size is shorter over longer and the sign is positive when the root is longer: 10 against
    // 5 gives 0.5, 3 against 6 gives -0.5. Two empty sections count as equal and give 1, which
    // avoids 0 / 0.
    EXPECT_THAT(compareLength({10, 0, 3}, {5, 0, 6}), ElementsAre(0.5, 1, -0.5));
    EXPECT_THAT(compareLength({10, 0}, {5}), IsEmpty());
    EXPECT_THAT(compareLength({}, {}), IsEmpty());
    EXPECT_THAT(compareLength({4}, {4}), ElementsAre(1));

    // An empty root section against a longer tip is tip side (-0); an empty
    // tip section against a longer root is root side (+0).
    const Coords zeroRoot = compareLength({0}, {5});
    ASSERT_EQ(zeroRoot.size(), 1u);
    // Holds for -0 too, as both zeros compare equal; only tipSideRatio sees the sign.
    EXPECT_EQ(zeroRoot[0], 0.0);
    EXPECT_TRUE(tipSideRatio(zeroRoot[0]));
    const Coords zeroTip = compareLength({5}, {0});
    ASSERT_EQ(zeroTip.size(), 1u);
    EXPECT_EQ(zeroTip[0], 0.0);
    EXPECT_FALSE(tipSideRatio(zeroTip[0]));
}

TEST_F(KerfLaw, OffsetOnTheCalibrationLine)
{
    struct Case {
        double speedNorm, kerfNorm, speedHalf, kerfHalf;
        double speed;
        double offset;
    };
    // The law is a straight line through half the kerf at two speeds. By default these are 0.4 at
    // speed 2 and 0.75 at speed 1, a slope of -0.35, so speed 0 gives 1.1. Nothing holds the
    // result at zero: speed 4 gives -0.3.
    const Case cases[] = {
        // The form's default calibration, extrapolated on both sides.
        {2, 0.8, 1, 1.5, 0, 1.1},
        {2, 0.8, 1, 1.5, 0.5, 0.925},
        {2, 0.8, 1, 1.5, 1, 0.75},
        {2, 0.8, 1, 1.5, 2, 0.4},
        {2, 0.8, 1, 1.5, 3, 0.05},
        {2, 0.8, 1, 1.5, 4, -0.3},
        // Another foam: each field plays its own part.
        {4, 0.6, 2, 1.0, 3, 0.4},
        {4, 0.6, 2, 1.0, 4, 0.3},
    };
    for (const Case& c : cases) {
        fields.setValue("mSpeedNorm", c.speedNorm);
        fields.setValue("mRadSpNorm", c.kerfNorm);
        fields.setValue("mSpeedHalf", c.speedHalf);
        fields.setValue("mRadSpHalf", c.kerfHalf);
        EXPECT_NEAR(radiance(w, c.speed), c.offset, kTol) << "speed " << c.speed << " nominal " << c.speedNorm;
    }
}

TEST_F(KerfLaw, EqualCalibrationSpeedsAreAnError)
{
    // Two calibration points at one speed define no slope.
    fields.setValue("mSpeedHalf", fields.value("mSpeedNorm"));
    EXPECT_THROW(radiance(w, 1.0), CalcError);
    EXPECT_THROW(calculateRadiance(w, {1.0}, 2.0), CalcError);
    // Nothing to compute, nothing to fail.
    const SectionOffsets none = calculateRadiance(w, {}, 2.0);
    EXPECT_THAT(none.root, IsEmpty());
    EXPECT_THAT(none.tip, IsEmpty());
}

TEST_F(KerfLaw, LongerSideAtCuttingSpeedShorterSideSlower)
{
    // The longer side runs at the full speed of 2 and the other at 2 times the ratio's size. Ratio
    // 0.5 slows the tip to 1 (0.75), and -0.25 slows the root to 0.5 (0.925).
    const SectionOffsets o = calculateRadiance(w, {1, 0.5, -0.25}, 2.0);
    EXPECT_THAT(o.root, Pointwise(DoubleNear(kTol), Coords{0.4, 0.4, 0.925}));
    EXPECT_THAT(o.tip, Pointwise(DoubleNear(kTol), Coords{0.4, 0.75, 0.4}));
}

TEST_F(KerfLaw, EmptyRootSectionStandsStillWithWidestKerf)
{
    // Depends on the -0 ratio: with its sign lost, the tip would be taken as the side standing
    // still and the two offsets would be swapped.
    const SectionOffsets o = calculateRadiance(w, compareLength({0}, {5}), 2.0);
    EXPECT_THAT(o.tip, Pointwise(DoubleNear(kTol), Coords{0.4}));
    EXPECT_THAT(o.root, Pointwise(DoubleNear(kTol), Coords{1.1}));
}

TEST(SegmentOffsets, SectionOffsetRepeatedOverItsSegments)
{
    struct Case {
        Codes s;
        Coords perSection;
        Coords perSegment;
    };
    // The code at a section's first point decides. In the first case point 3 has code 8, so its
    // segment gets 0 and the entry 0.5 is passed over; without that, the last segment would get
    // 0.5 instead of 0.6.
    const Case cases[] = {
        {{4, 0, 4, 8, 4, 4}, {0.4, 0.75, 0.5, 0.6}, {0.4, 0.4, 0.75, 0, 0.6}},
        // A code-8 section uses up its entry and cuts without kerf.
        {{8, 0, 0, 4, 0, 4}, {0.9, 0.3}, {0, 0, 0, 0.3, 0.3}},
        {{4, 4}, {0.2}, {0.2}},
        {{4}, {0.2}, {}},
        {{}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(createRadiance(c.s, c.perSection), ElementsAreArray(c.perSegment)) << ::testing::PrintToString(c.s);
}

TEST(SegmentOffsets, MissingSectionOffsetsStopTheList)
{
    // Unequal section counts leave no offsets: the path starts at a sync point.
    EXPECT_THAT(createRadiance({4, 0, 4}, {}), IsEmpty());
    // Offsets built before the first section without a value come back.
    EXPECT_THAT(createRadiance({0, 0, 4, 0, 4}, {0.3}), ElementsAre(0, 0, 0.3, 0.3));
    // A no-kerf section needs no value.
    EXPECT_THAT(createRadiance({4, 8, 0, 4}, {0.3}), ElementsAre(0.3, 0, 0));

    ::testing::internal::CaptureStdout();
    // The third argument only switches the message on standard output; the list comes back in both
    // cases.
    createRadiance({4, 0, 4}, {}, false);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ::testing::internal::CaptureStdout();
    createRadiance({4, 0, 4}, {}, true);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::StartsWith("Unable to create radiance : "));
}

TEST_F(KerfLaw, HeatingLinearThenHeldBetweenOneAndTheMaximum)
{
    // Defaults: mSpeedMin 0.5, mSpeedNorm 2, mHeatSpNorm 80, tHeatingMax 100.
    struct Case {
        double speed, heatAtMin, heat;
    };
    // The line runs from 50 at speed 0.5 to 80 at speed 2, 20 per unit of speed: 1.25 gives 65 and
    // 0 gives 40. Speed 10 would give 240 and is held at 100.
    const Case cases[] = {
        {2, 50, 80},   {0.5, 50, 50}, {1.25, 50, 65}, {0, 50, 40}, {10, 50, 100}, // held at tHeatingMax
        {0.5, -20, 1},                                                            // raised to 1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(calculateHeating(w, c.speed, c.heatAtMin), c.heat, kTol) << c.speed;

    fields.setValue("tHeatingMax", 60);
    EXPECT_NEAR(calculateHeating(w, 2, 50), 60, kTol);

    // Unlike radiance, which throws on equal speeds, heating falls back to its lower bound.
    fields.setValue("mSpeedMin", 2); // equal speeds: no law, the lower bound
    EXPECT_EQ(calculateHeating(w, 2, 50), 1);
}

} // namespace
} // namespace plumex
