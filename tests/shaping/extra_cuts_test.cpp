#include "shaping/extra_cuts.hpp"

#include "shaping/edge_finders.hpp"
#include "shaping/extra_cut_shapes.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/naca.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace plumex {
namespace {

// Placed NACA 2412 profiles: a 200 mm root of 160 points and a 150 mm tip
// of 140 points (leading edges at indexes 79 and 69), 10 mm from the
// trailing face and 20 mm above the block bottom.
WingData placedWing()
{
    WingData d;
    auto place = [](int points, double chord, Coords& x, Coords& y, Codes& s) {
        const test::Airfoil a = test::naca4("2412", points);
        for (std::size_t i = 0; i < a.x.size(); ++i) {
            x.push_back((1 - a.x[i]) * chord + 10);
            y.push_back(a.y[i] * chord + 20);
        }
        s = a.s;
    };
    place(160, 200, d.pRootX, d.pRootY, d.pRootS);
    place(140, 150, d.pTipX, d.pTipY, d.pTipS);
    return d;
}

bool samePlaced(const WingData& a, const WingData& b)
{
    return a.pRootX == b.pRootX && a.pRootY == b.pRootY && a.pRootS == b.pRootS && a.pTipX == b.pTipX
        && a.pTipY == b.pTipY && a.pTipS == b.pTipS;
}

class ExtraCuts : public ::testing::Test {
protected:
    test::FakeFields form;
    CoreWindow w{form};

    void SetUp() override { w.data = placedWing(); }

    // The placed wing after the command text.
    WingData run(const std::string& text)
    {
        w.data = placedWing();
        form.setText("extraCutCmds", text);
        addExtraCuttings(w);
        return w.data;
    }
};

TEST_F(ExtraCuts, LinesThatAreNoValidCommandChangeNothing)
{
    const WingData untouched = placedWing();
    const char* texts[] = {
        "",
        "(a comment",
        "(first\n(second",
        "s;70;70",                    // lower-case key
        "S;70;70;",                   // a fourth, empty field
        "Q;70;=",                     // unknown key
        "R;70;=;-90;=;5;=;10;=",      // too few fields for a rectangle
        "C;70;=;0;=;x;=;10;=",        // unreadable number
        "C;70;=;0;=;5;=;inf;=",       // not a plain number
        "C;70;=;0;=;5;=;1e999;=",     // beyond any number
        "L;70;=;=;=;5;=",             // "=" in a root field
        "C;160;=;0;=;5;=;10;=",       // root index past the end
        "C;70;140;0;=;5;=;10;=",      // tip index past the end
        "C;-3;=;0;=;5;=;10;=",        // negative index
        "S;70;99999999999",           // index beyond any whole number
        "S;7.0;70",                   // not a whole number
        "C;70;=;0;=;1e308;=;1e308;=", // a form beyond any number
        "S;70",                       // two fields
        "(x\nS;70",                   // dropped in a longer text
    };
    for (const char* text : texts)
        EXPECT_TRUE(samePlaced(run(text), untouched)) << text;
}

TEST_F(ExtraCuts, TrailingEdgeAndPointZeroAreMovedByTheKerf)
{
    const WingData p = placedWing();
    const double kerf = form.value("mRadSpNorm");
    struct Case {
        const char* text;
        double rootFirst, rootLast, tipFirst, tipLast; // kerf moves of points 0 and TE
    };
    const Case cases[] = {
        {"(;TE;=", 0, 1, 0, 1},          // a one-line text runs as it is
        {"(;TE;=\nS;70;70", 0, 0, 0, 0}, // the same line among others is dropped
        {"Q;0;=", 1, 0, 1, 0},           // unknown key: the move happens all the same
        {"Q;0;TE", 1, 0, 0, 1},          {"Q;+0;=", 0, 0, 0, 0},
        {"Q;00;=", 0, 0, 0, 0},          {"Q;0;=\nQ;0;5", 2, 0, 1, 0}, // every line that names point 0 moves it
    };
    for (const Case& c : cases) {
        const WingData d = run(c.text);
        EXPECT_DOUBLE_EQ(d.pRootX.front(), p.pRootX.front() - c.rootFirst * kerf) << c.text;
        EXPECT_DOUBLE_EQ(d.pRootX.back(), p.pRootX.back() - c.rootLast * kerf) << c.text;
        EXPECT_DOUBLE_EQ(d.pTipX.front(), p.pTipX.front() - c.tipFirst * kerf) << c.text;
        EXPECT_DOUBLE_EQ(d.pTipX.back(), p.pTipX.back() - c.tipLast * kerf) << c.text;
        EXPECT_EQ(d.pRootX.size(), p.pRootX.size()) << c.text;
    }
}

TEST_F(ExtraCuts, LineFromTheTrailingEdgeStartsAtTheMovedPoint)
{
    const WingData d = run("L; TE;=; 90;=; 5;=");
    const double moved = placedWing().pRootX.back() - form.value("mRadSpNorm");
    ASSERT_EQ(d.pRootX.size(), 162u);
    EXPECT_DOUBLE_EQ(d.pRootX[159], moved);
    EXPECT_NEAR(d.pRootX[160], moved, 1e-9);
    EXPECT_NEAR(d.pRootY[160], d.pRootY[159] + 5, 1e-9);
    EXPECT_EQ(d.pRootS[159], kSyncNoKerf);
}

TEST_F(ExtraCuts, LinesRunFromTheLastUpSoThatFormsChain)
{
    const WingData text = run("C; 137;=; 180;=; 5;=; 10;=\nC; 118;=; 90;=; 7;3; 10;=");
    w.data = placedWing();
    addCircle(w, 118, 118, 90, 90, 7, 3, 10, 10);
    addCircle(w, 137, 137, 180, 180, 5, 5, 10, 10);
    EXPECT_TRUE(samePlaced(text, w.data));
    // Root and tip junctions of the first circle differ: 7 and 3 mm upwards.
    EXPECT_NEAR(text.pRootY[119] - text.pRootY[118], 7, 1e-9);
    EXPECT_NEAR(text.pTipY[119] - text.pTipY[118], 3, 1e-9);
    // In written order the result would differ.
    w.data = placedWing();
    addCircle(w, 137, 137, 180, 180, 5, 5, 10, 10);
    addCircle(w, 118, 118, 90, 90, 7, 3, 10, 10);
    EXPECT_FALSE(samePlaced(text, w.data));
}

TEST_F(ExtraCuts, EqualTextsGiveEqualResults)
{
    struct Case {
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"S; 70;70", "S; 70;70\n"},
        {"E;TE;=;10;=;100;=;-200;=", "E; TE;=; 10;=; 100;=; -200;="},
        {"R;70;=;-90;=;5;=;10;=;5;=", "(a rectangle\nR; 70;=; -90;=; 5;=; 10;=; 5;=\n\n"},
        {"S;70;70\nC;999;=;0;=;5;=;10;=\nS;75;75", "S;70;70\nS;75;75"}, // a bad line in between
    };
    for (const Case& c : cases)
        EXPECT_TRUE(samePlaced(run(c.a), run(c.b))) << c.a;
    EXPECT_EQ(run("S; 70;70").pRootS[70], kSyncPoint);
}

TEST_F(ExtraCuts, CommandsCallTheirFormsWithTheFieldsInOrder)
{
    struct Case {
        const char* text;
        void (*direct)(CoreWindow&);
    };
    const Case cases[] = {
        {"R; 70;=; -90;=; 5;=; 10;=; 5;=",
         [](CoreWindow& w) { addRectangle(w, 70, 70, -90, -90, 5, 5, 10, 10, 5, 5); }},
        {"L; LE;=; 0;=; 10;=", [](CoreWindow& w) { addLine(w, 79, 69, 0, 0, 10, 10); }},
        {"D;30;31;45;-45;2;3;4;5", [](CoreWindow& w) { addDiamond(w, 30, 31, 45, -45, 2, 3, 4, 5); }},
        {"T;30;=;10;=;1;=;2;3;4;5", [](CoreWindow& w) { addTriangle(w, 30, 30, 10, 10, 1, 1, 2, 3, 4, 5); }},
        {"X;LE;=;0;=;1;=;2;=;3;=;4;=;5;=;6;7",
         [](CoreWindow& w) { addXcut(w, 79, 69, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7); }},
        {"E;100;=;1e1;=;+100;=;-2E2;=", [](CoreWindow& w) { addExit(w, 100, 100, 10, 10, 100, 100, -200, -200); }},
    };
    for (const Case& c : cases) {
        const WingData text = run(c.text);
        w.data = placedWing();
        c.direct(w);
        EXPECT_TRUE(samePlaced(text, w.data)) << c.text;
        EXPECT_FALSE(samePlaced(text, placedWing())) << c.text;
    }
}

} // namespace
} // namespace plumex
