#include "shaping/delta_wing.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/transform.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/load_profiles.hpp"
#include "tests/support/naca.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace plumex {
namespace {

using ::testing::HasSubstr;

class DeltaWing : public ::testing::Test {
protected:
    test::FakeFields form;
    CoreWindow w{form};

    // Transformed profiles with the given chords, placed as the block
    // placement does with its default margins and heights, and the turning
    // angle of a sweep over the span.
    void place(const char* rootFoil, double cRoot, const char* tipFoil, double cTip, double sweep, double span = 450)
    {
        WingData& d = w.data;
        test::loadProfiles(d, test::naca4(rootFoil, 160), test::naca4(tipFoil, 160));
        form.setValue("cRoot", cRoot);
        form.setValue("cTip", cTip);
        applyTransform(w);
        const double rot = std::atan(sweep / span);
        d.span = span;
        d.sinRot = std::sin(rot);
        d.cosRot = std::cos(rot);
        setPlaced({d.tRootX, d.tRootY, d.tRootS}, {d.tTipX, d.tTipY, d.tTipS});
    }

    void setPlaced(const CodedProfile& root, const CodedProfile& tip)
    {
        WingData& d = w.data;
        d.pRootX.clear(), d.pRootY.clear(), d.pTipX.clear(), d.pTipY.clear();
        for (double x : root.x)
            d.pRootX.push_back(x + 10 * d.cosRot);
        for (double y : root.y)
            d.pRootY.push_back(y + 20);
        for (double x : tip.x)
            d.pTipX.push_back(x + 10 * d.cosRot);
        for (double y : tip.y)
            d.pTipY.push_back(y + 20);
        d.pRootS = root.s;
        d.pTipS = tip.s;
    }

    // The rotation with the debug trace captured.
    std::string rotateTraced()
    {
        w.data.debugZeq = true;
        ::testing::internal::CaptureStdout();
        try {
            rotateDeltaWing(w);
        } catch (...) {
            ::testing::internal::GetCapturedStdout();
            throw;
        }
        return ::testing::internal::GetCapturedStdout();
    }
};

std::size_t firstOfLargest(const Coords& x)
{
    return static_cast<std::size_t>(std::max_element(x.begin(), x.end()) - x.begin());
}

bool allFinite(const Coords& v)
{
    return std::all_of(v.begin(), v.end(), [](double a) { return std::isfinite(a); });
}

TEST_F(DeltaWing, DefaultWingGivesTheFaceSectionsWithEqualCounts)
{
    place("2412", 200, "2412", 150, 30);
    const double maxXR = *std::max_element(w.data.pRootX.begin(), w.data.pRootX.end());
    const std::string trace = rotateTraced();
    const WingData& d = w.data;

    EXPECT_NEAR(d.sinRot, 0.066519, 5e-7);
    EXPECT_NEAR(d.cosRot, 0.997785, 5e-7);
    EXPECT_NEAR(d.newChord, 199.557, 5e-4);
    EXPECT_NEAR(d.newSpan, 460.977, 5e-4);
    // 1001 * 150 / 200 = 750.75: 751 points a side at the tip.
    EXPECT_THAT(trace, HasSubstr("re-sampled: root 2001 points, tip 1501"));

    ASSERT_EQ(d.pRootX.size(), d.pTipX.size());
    EXPECT_GT(d.pRootX.size(), 1501u);
    for (const auto* list : {&d.pRootY, &d.pTipX, &d.pTipY})
        EXPECT_EQ(list->size(), d.pRootX.size());
    EXPECT_EQ(d.pRootS.size(), d.pRootX.size());
    EXPECT_EQ(d.pTipS.size(), d.pRootX.size());
    EXPECT_TRUE(allFinite(d.pRootX) && allFinite(d.pRootY) && allFinite(d.pTipX) && allFinite(d.pTipY));

    // Both leading edges at the root's greatest X, turned.
    const std::size_t rootLE = firstOfLargest(d.pRootX);
    const std::size_t tipLE = firstOfLargest(d.pTipX);
    EXPECT_NEAR(d.pRootX[rootLE], maxXR * d.cosRot, 1e-9);
    EXPECT_NEAR(d.pTipX[tipLE], maxXR * d.cosRot, 1e-9);

    // Codes: 4 on the first and last 50 points, at the leading edge and at two
    // points of each side's trailing part; 0 elsewhere.
    for (const Codes* s : {&d.pRootS, &d.pTipS}) {
        const std::size_t n = s->size();
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_TRUE((*s)[i] == kPlainPoint || (*s)[i] == kSyncPoint) << i;
            if (i < 50 || i >= n - 50) {
                EXPECT_EQ((*s)[i], kSyncPoint) << i;
            }
        }
        EXPECT_EQ(std::count(s->begin(), s->end(), kSyncPoint), 103);
    }
    EXPECT_EQ(d.pRootS[rootLE], kSyncPoint);
    EXPECT_EQ(d.pTipS[tipLE], kSyncPoint);
}

TEST_F(DeltaWing, RootFaceHeightAtTheLeadingEdgeIsTheRootsOwn)
{
    place("2412", 200, "2412", 150, 30);
    const std::size_t le = firstOfLargest(w.data.pRootX);
    const double rootNose = w.data.pRootY[le];
    rotateDeltaWing(w);
    EXPECT_NEAR(w.data.pRootY[firstOfLargest(w.data.pRootX)], rootNose, 1e-9);
}

TEST_F(DeltaWing, EqualChordsAddAndRemoveNothing)
{
    // NACA 0012 closes at X = 1: its trailing-edge points have the least X.
    place("0012", 200, "0012", 200, 30);
    const std::string trace = rotateTraced();
    EXPECT_THAT(trace, HasSubstr("tip extended: root 2001 points, tip 2001"));
    EXPECT_THAT(trace, HasSubstr("equalised: root 2001 points, tip 2001"));
    // The upper mark of the tip chord's end falls on index 1.
    EXPECT_THAT(trace, HasSubstr("\n  1 "));
    EXPECT_EQ(w.data.pRootX.size(), 2001u);
}

TEST_F(DeltaWing, NoSweepKeepsTheSpan)
{
    place("2412", 200, "2412", 150, 0);
    rotateDeltaWing(w);
    EXPECT_EQ(w.data.newSpan, 450.0);
    EXPECT_NEAR(w.data.newChord, 200.0, 1e-12);
    EXPECT_EQ(w.data.pRootX.size(), w.data.pTipX.size());
}

TEST_F(DeltaWing, UpperRemovalsOfANearlyEqualTipComeFromTheRootsLowerTrailingEdge)
{
    // Tip 190 mm: 48 points are added in front of the tip, so the upper
    // removals start 52 points before the end of the root list; one lower
    // removal takes root point 1853, two upper ones points 1948 and 1949.
    place("2412", 200, "2412", 190, 30);
    const std::string trace = rotateTraced();
    ASSERT_THAT(trace, HasSubstr("indexDn 49 indexUp 48"));
    ASSERT_EQ(w.data.pRootX.size(), 1998u);
    EXPECT_EQ(w.data.pTipX.size(), 1998u);
    // The root's lower side is evenly spaced but for the removed points.
    const Coords& x = w.data.pRootX;
    std::vector<std::size_t> gaps;
    for (std::size_t i = 1100; i + 1 < x.size(); ++i)
        if (std::abs(x[i + 1] - x[i]) > 1.5 * std::abs(x[i] - x[i - 1]))
            gaps.push_back(i);
    EXPECT_THAT(gaps, ::testing::ElementsAre(1852u, 1946u));
}

TEST_F(DeltaWing, ProfilesThatCannotBePairedRaiseTheCalculationError)
{
    struct Case {
        const char* what;
        Coords rx, ry, tx, ty;
    };
    const Coords sx{0, 50, 100, 50, 0};
    const Coords sy{0, 5, 0, -5, 0};
    const Case cases[] = {
        {"root without chord", {5, 5, 5}, {0, 1, 2}, sx, sy},
        {"root leading edge first", {100, 50, 0}, {0, 5, 0}, sx, sy},
        {"tip leading edge last", sx, sy, {0, 30, 60}, {0, 5, 0}},
        {"tip beyond the root", {0, 30, 60, 30, 0}, sy, sx, sy},
        // The lower side of the root has no length: its re-sampling fails.
        {"section without length", {0, 50, 100, 100, 100}, {0, 5, 0, 0, 0}, sx, sy},
        {"empty tip", sx, sy, {}, {}},
    };
    for (const Case& c : cases) {
        w.data.span = 450;
        w.data.sinRot = std::sin(std::atan(30.0 / 450));
        w.data.cosRot = std::cos(std::atan(30.0 / 450));
        setPlaced({c.rx, c.ry, Codes(c.rx.size(), 0)}, {c.tx, c.ty, Codes(c.tx.size(), 0)});
        EXPECT_THROW(rotateDeltaWing(w), CalcError) << c.what;
    }
}

} // namespace
} // namespace plumex
