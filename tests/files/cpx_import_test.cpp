/*
 * Writes wing-design texts to a scratch folder, imports them with loadComplexes and checks the
 * profiles, names, form fields, remembered path and message boxes that result. wingFile builds a
 * valid text, which the tests bend through its arguments or by replacing pieces. A recorder stands
 * in for the message box throughout, so a failure shows as a recorded call. A failed import
 * changes neither profiles nor fields, yet the path is remembered once the lines have all been
 * read.
 */
#include "files/cpx_import.hpp"

#include "tests/files/import_fixtures.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace plumex {
namespace {

using test::ImportWindow;
using test::MsgBoxCall;
using test::MsgBoxRecorder;
using test::Near;
using test::ScratchFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pointwise;

const MsgBoxCall kFailure{"File error", "Invalid format, empty or corrupted file", 0};

using Flags = std::array<int, 5>;

// The wing of the worked example, as the outside designer writes it.
std::string wingFile(Flags root = {}, Flags tip = {}, const std::string& span = "500")
{
    // The root runs from x 0 to 200 at a base height of 10, the tip from 30 to 180 at 12, which
    // gives chords of 200 and 150.
    const char* rootPoints[] = {"200:10", "100:15", "0:10", "100:5", "200:10"};
    const char* tipPoints[] = {"180:12", "105:15", "30:12", "105:9", "180:12"};
    std::string text = "[General]\r\nEcartement=" + span + "\r\n[Emplanture]\r\nNomFichier=root.dat\r\n";
    for (int i = 0; i < 5; ++i)
        text += std::to_string(i + 1) + "=" + rootPoints[i] + ":" + std::to_string(root[i]) + "\r\n";
    text += "[Saumon]\r\nNomFichier=tip.dat\r\n";
    for (int i = 0; i < 5; ++i)
        text += std::to_string(i + 1) + "=" + tipPoints[i] + ":" + std::to_string(tip[i]) + "\r\n";
    return text;
}

class ComplexesImport : public ::testing::Test {
protected:
    void load(const std::string& bytes) { loadComplexes(window.window, folder.put("wing.cpx", bytes)); }
    WingData& data() { return window.core.data; }
    double field(const char* name) const { return window.form.value(name); }

    ScratchFolder folder;
    ImportWindow window;
    MsgBoxRecorder boxes;
};

TEST_F(ComplexesImport, WingOfTheDesignerBecomesBothProfilesAndTheFields)
{
    load(wingFile());

    // Less the lowest x and the base height, and divided by the chord, the tip point 105:15
    // becomes (105 - 30) / 150 = 0.5 and (15 - 12) / 150 = 0.02.
    EXPECT_THAT(data().oRootX, Pointwise(Near(1e-12), {1.0, 0.5, 0.0, 0.5, 1.0}));
    EXPECT_THAT(data().oRootY, Pointwise(Near(1e-12), {0.0, 0.025, 0.0, -0.025, 0.0}));
    EXPECT_THAT(data().oTipX, Pointwise(Near(1e-12), {1.0, 0.5, 0.0, 0.5, 1.0}));
    EXPECT_THAT(data().oTipY, Pointwise(Near(1e-12), {0.0, 0.02, 0.0, -0.02, 0.0}));
    EXPECT_THAT(data().oRootS, IsEmpty());
    EXPECT_THAT(data().oTipS, IsEmpty());
    EXPECT_EQ(data().nameRoot, "root.dat");
    EXPECT_EQ(data().nameTip, "tip.dat");
    EXPECT_EQ(window.files.lastComplexesFileName, folder.file("wing.cpx"));
    EXPECT_THAT(window.form.writes,
                ElementsAre("blocLX=500.0", "cRoot=200.0", "cTip=150.0", "thicknessRoot=100.0", "thicknessTip=100.0",
                            "incidenceRoot=0.0", "incidenceTip=0.0", "fLeading=30.0", "hProfileRoot=10.0",
                            "hProfileTip=12.0"));
    EXPECT_THAT(boxes.calls, IsEmpty());
}

TEST_F(ComplexesImport, EveryFieldHandlerSeesTheNewProfiles)
{
    std::vector<std::string> seen;
    // The handler reads the wing data, so loadComplexes must store both profiles before it sets
    // the first field; a field set earlier would report the old name or a size other than 5.
    window.form.onValueChanged = [&](std::string_view name) {
        seen.push_back(std::string(name) + " " + data().nameRoot + " " + std::to_string(data().oTipX.size()));
    };
    load(wingFile());
    ASSERT_FALSE(seen.empty());
    for (const std::string& s : seen)
        EXPECT_THAT(s, ::testing::EndsWith(" root.dat 5"));
}

TEST_F(ComplexesImport, SynchronisationMarksCountOnlyWhenBothSidesAgree)
{
    struct Case {
        const char* what;
        Flags root;
        Flags tip;
        Codes rootS;
        Codes tipS;
    };
    // Only the bit worth 4 is kept: root flags 5, 1, 6, 2, 12 become 4, 0, 4, 0, 4, and -4 on the
    // tip counts as set too. Two marks against one, or marks on one side, empty both lists.
    const Case cases[] = {
        {"same marks", {0, 4, 0, 4, 0}, {0, 4, 0, 4, 0}, {0, 4, 0, 4, 0}, {0, 4, 0, 4, 0}},
        {"two against one", {0, 4, 0, 4, 0}, {0, 4, 0, 0, 0}, {}, {}},
        {"tip only", {0, 0, 0, 0, 0}, {0, 4, 0, 4, 0}, {}, {}},
        {"only bit 2 counts", {5, 1, 6, 2, 12}, {-4, 3, 4, 8, 4}, {4, 0, 4, 0, 4}, {4, 0, 4, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One window serves all cases, so the second also shows that codes left by the first are
        // cleared.
        load(wingFile(c.root, c.tip));
        EXPECT_EQ(data().oRootS, c.rootS);
        EXPECT_EQ(data().oTipS, c.tipS);
    }
}

TEST_F(ComplexesImport, LinesOtherThanHeadersPointsSpanAndNamesAreIgnored)
{
    std::string text = wingFile();
    // Points and a name before the first header, a stray bracketed line and
    // keys with blanks or letters inside the root section.
    text.insert(0, "9=999:999:0\nNomFichier=early\n");
    const std::string inRoot = "1=200:10:0\r\n";
    // Root points 2 to 5 follow the inserted lines, so a count of 5 shows that none of these was
    // taken as a point and that the root section is still being read after them.
    text.insert(text.find(inRoot) + inRoot.size(),
                "[Notes]\r\n 7=1:1:0\r\n7 =1:1:0\r\nx7=1:1:0\r\n[Emplanture] \r\ncomment\r\n");
    load(text);
    EXPECT_THAT(boxes.calls, IsEmpty());
    EXPECT_EQ(data().oRootX.size(), 5u);
    EXPECT_EQ(data().oTipX.size(), 5u);
    EXPECT_EQ(data().nameRoot, "root.dat");
}

TEST_F(ComplexesImport, SpanIsHeldInItsFieldsRange)
{
    load(wingFile({}, {}, "2000"));
    EXPECT_EQ(field("blocLX"), 1500);
}

TEST_F(ComplexesImport, FailureLeavesTheProfilesNamesAndFieldsAsTheyWere)
{
    struct Case {
        const char* what;
        std::optional<std::string> bytes; // nothing: no such file
        // True when reading the lines succeeds and the failure comes later, in which case the path
        // is still remembered.
        bool linesAllRead;
    };
    std::string noFlags = wingFile();
    noFlags.replace(noFlags.find("1=200:10:0"), 10, "1=200:10");
    std::string comma = wingFile();
    comma.replace(comma.find("2=100:15"), 8, "2=100,5:15");
    std::string flatTip = wingFile();
    // Each pass replaces the first match still left, so the repeated 180:12 reaches both end
    // points; every tip x becomes 42 and the chord is 0.
    for (const std::string p : {"180:12", "105:15", "30:12", "105:9", "180:12"})
        flatTip.replace(flatTip.find(p), p.find(':'), "42");
    const Case cases[] = {
        {"no such file", std::nullopt, false},
        {"a point without flags", noFlags, false},
        {"a decimal comma", comma, false},
        {"a span that is no number", wingFile({}, {}, "wide"), false},
        {"no tip section", wingFile().substr(0, wingFile().find("[Saumon]")), true},
        {"a tip without chord", flatTip, true},
        {"an empty file", std::string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Values that no file here would produce, set afresh for each case because all share one
        // window.
        WingData& d = data();
        d.oRootX = {7, 8};
        d.oRootY = {0, 1};
        d.oRootS = {4, 4};
        d.oTipX = {5};
        d.nameRoot = "before";
        window.files.lastComplexesFileName = "/old.cpx";
        window.form.writes.clear();
        boxes.calls.clear();

        const std::string path = c.bytes ? folder.put("bad.cpx", *c.bytes) : folder.file("none.cpx");
        loadComplexes(window.window, path);

        EXPECT_THAT(boxes.calls, ElementsAre(kFailure));
        EXPECT_THAT(d.oRootX, ElementsAre(7, 8));
        EXPECT_THAT(d.oRootS, ElementsAre(4, 4));
        EXPECT_THAT(d.oTipX, ElementsAre(5));
        EXPECT_EQ(d.nameRoot, "before");
        EXPECT_THAT(window.form.writes, IsEmpty());
        EXPECT_EQ(window.files.lastComplexesFileName, c.linesAllRead ? path : "/old.cpx");
    }
}

TEST_F(ComplexesImport, CancelledDialogChangesNothing)
{
    // Unlike a missing file, a cancelled dialog is not a failure, so no box is shown.
    loadComplexes(window.window, "");
    EXPECT_THAT(boxes.calls, IsEmpty());
    EXPECT_THAT(window.form.writes, IsEmpty());
    EXPECT_EQ(window.files.lastComplexesFileName, "");
}

} // namespace
} // namespace plumex
