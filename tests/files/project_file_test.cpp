/*
 * Checks that a project written from the window's form and profile lists reads back as the same
 * state, and fixes the exact text in between. Two helpers work as a pair: one moves the fields of
 * a form away from their starting values, the other compares a saved form with a loaded one. The
 * tests save to a file in a scratch root and load it into a second, fresh window, or parse
 * settings text in memory and apply it directly. The later tests cover how bad values, bad lists,
 * clashing keys and refused saves leave the earlier state in place.
 */
#include "files/project_file.hpp"

#include "tests/files/settings_window.hpp"
#include "tests/support/naca.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace plumex {
namespace {

using test::crlf;
using test::FieldKind;
using test::SettingsWindow;
using test::TestRoot;

// The head of a project file as users have them: the five-point lists and
// an empty root name.
void setSampleProfiles(WingData& d)
{
    // X, Y and codes must have equal lengths, five here, because a loaded profile is taken only
    // when X and Y agree and its codes only when they fit.
    d.oRootX = d.oTipX = {1.0, 0.5, 0.0, 0.5, 1.0};
    d.oRootY = d.oTipY = {0.0, 0.05, 0.0, -0.03, 0.0};
    d.oRootS = d.oTipS = {4, 0, 4, 0, 4};
    // An empty name still gives a line, "nameroot = " with the space after the sign, which the
    // expected text keeps.
    d.nameRoot = "";
    d.nameTip = "tip profile";
}

// The whole file that the form's starting values give, key by key.
const char* const kDefaultProject = R"([Profil]
rootx = [1.0, 0.5, 0.0, 0.5, 1.0]
rooty = [0.0, 0.05, 0.0, -0.03, 0.0]
roots = [4, 0, 4, 0, 4]
tipx = [1.0, 0.5, 0.0, 0.5, 1.0]
tipy = [0.0, 0.05, 0.0, -0.03, 0.0]
tips = [4, 0, 4, 0, 4]
nameroot = 
nametip = tip profile

[Transform]
croot = 200.0
ctip = 150.0
incidenceroot = 0.0
thicknessroot = 100.0
tethicknessroot = 0.0
vinvertroot = 0
incidencetip = 0.0
thicknesstip = 100.0
tethicknesstip = 0.0
vinverttip = 0
covering = 0.0
smooth = 0
nbrpoints = 101
repartition = 1.0
reducepoints = 0

[Bloc]
bloclx = 450.0
blochz = 50.0
fleading = 30.0
ftrailing = -20.0
mleadingroot = 5.0
mtrailingroot = 10.0
mleadingtip = 5.0
mtrailingtip = 10.0
cbcutboth = 0
cbrotdelta = 0
rbleftwing = 1
rbrightwing = 0
rbtabletoblockleft = 1
rbtabletoblockright = 0
bloctotableleft = 100.0
bloctotableright = 0.0
bloctotabletrailingroot = 50.0
hoffset = 10.0
hprofileroot = 20.0
hprofiletip = 20.0
cbalignprofiles = 0
angleinroot = 0.0
angleintip = 0.0
angleoutroot = 0.0
angleouttip = 0.0
gbextracutcmdsactive = 1
extracutcommands = 

[Material]
mspeednorm = 2.0
mspeedhalf = 1.0
mspeedmin = 0.5
mspeedmax = 2.5
mradspnorm = 0.8
mradsphalf = 1.5
mheatspnorm = 80.0
mname = Foam name
mhotwire = NiCr, 800 mm x 0.3 mm, 24 V

[Table]
tableyy = 600.0
tableyg = 20.0
tableyd = 20.0
maxdiag = 750.0
cmaxy = 500.0
cmaxz = 400.0
vmaxy = 10.0
vmaxz = 5.0
theatingmax = 100.0
tsvaluemin = 0.0
tsvaluemax = 1000.0
tname = CNC name
tcomport = Select port
tbaudrate = 9600
tpreheat = 5.0
tpostheat = 2.0
vcut = 2.0
gcodestart1 = 
gcodestart2 = 
gcodestart3 = 
gcodestart4 = 
gcodeend1 = 
gcodeend2 = 
gcodeend3 = 
gcodeend4 = 
gcodeletters = XYAZ

[Cut]
vcut = 2.0
vheat = 80.0
vusefoamparam = 1

[Guillotine]
gcuttingspeed = 2.0
gheating = 50.0
gusefoamparam = 1

)";

// Fields of the fake form that no project stores, or stores without reading.
const std::set<std::string> kNotLoaded = {"sparCommand", "cutMsg", "reducePointsCriteria", "cbLanguage", "fTrailing"};

// Gives every stored field of the form a value other than its starting one,
// by the field's kind alone.
void changeEveryField(test::FakeFields& f)
{
    // Walks the field table, so a field added there is covered without a change here. Each kind
    // needs its own way of reaching a value that differs from the present one.
    for (const test::FieldSpec& s : test::fieldTable()) {
        // fTrailing is on the skip list for comparisons but is changed all the same: the round
        // trip test can then show that the changed value is written and yet does not come back.
        if (kNotLoaded.count(s.name) && std::string_view(s.name) != "fTrailing")
            continue;
        switch (s.kind) {
        case FieldKind::Double:
        case FieldKind::Int: {
            const double before = f.value(s.name);
            // Tries up to three places within the field's range until the value returned differs
            // from the old one. With a range of 0 to 100 and a field standing at 37, the first
            // share gives 37 again and the second moves it to 61.
            for (double share : {0.37, 0.61, 0.83})
                if (f.setValue(s.name, s.minimum + (s.maximum - s.minimum) * share) != before)
                    break;
            break;
        }
        case FieldKind::Check:
        case FieldKind::Group:
            f.setChecked(s.name, !f.isChecked(s.name));
            break;
        case FieldKind::Radio:
            // A radio button is only switched on here, and its partner goes off as a result.
            // Asking a button that is already on to switch on would change nothing.
            if (!f.isChecked(s.name))
                f.setChecked(s.name, true);
            break;
        case FieldKind::Combo:
            // For a combo box the table's maximum is used as the index to select.
            f.setCurrentIndex(s.name, static_cast<int>(s.maximum));
            break;
        case FieldKind::Line:
        case FieldKind::PlainText:
            // Accents, a dash and the characters ; # [ ] = could be mistaken for syntax or spoiled
            // by encoding, so they must survive inside a value. There is no percent sign, because
            // a single one makes the save fail.
            f.setText(s.name, std::string(s.name) + " – àé 100 ok; #1 [x] = y");
            break;
        case FieldKind::Message:
            break;
        }
    }
    // Loading puts the saved port in front of the list and selects it. Having the port at index 0
    // here too lets the comparison check the index as well as the text.
    f.insertItem("tComPort", 0, "/dev/ttyUSB1");
    f.setCurrentIndex("tComPort", 0);
    // Replaces the text set in the loop with one of several lines, including a blank line in the
    // middle that has to be kept.
    f.setText("extraCutCmds", "H; 10\n\nV; 5");
}

// The first form holds what was saved and the second what was loaded. Numbers are compared
// exactly, so the text in the file must bring back the same double.
void expectSameStoredFields(const test::FakeFields& expected, const test::FakeFields& actual)
{
    for (const test::FieldSpec& s : test::fieldTable()) {
        if (kNotLoaded.count(s.name))
            continue;
        SCOPED_TRACE(s.name);
        switch (s.kind) {
        case FieldKind::Double:
        case FieldKind::Int:
            EXPECT_EQ(actual.value(s.name), expected.value(s.name));
            break;
        case FieldKind::Check:
        case FieldKind::Group:
        case FieldKind::Radio:
            EXPECT_EQ(actual.isChecked(s.name), expected.isChecked(s.name));
            break;
        case FieldKind::Combo:
            // Both index and text are compared, since loading may add an item and equal indexes
            // alone could then stand for different entries.
            EXPECT_EQ(actual.currentIndex(s.name), expected.currentIndex(s.name));
            EXPECT_EQ(actual.currentText(s.name), expected.currentText(s.name));
            break;
        case FieldKind::Line:
        case FieldKind::PlainText:
            EXPECT_EQ(actual.text(s.name), expected.text(s.name));
            break;
        case FieldKind::Message:
            break;
        }
    }
}

TEST(ProjectFile, SavesTheFormsStartingValuesInTheFileLayout)
{
    TestRoot root;
    SettingsWindow win;
    setSampleProfiles(win.core.data);
    saveProjectToFile(win.w, root / "p.txt");
    const std::string text = root.read("p.txt");
    // Compares the whole text, so key order, number format, blank lines and the CR LF line ends
    // are all fixed by this one check.
    EXPECT_EQ(text, crlf(kDefaultProject));

    // 91 keys in seven sections.
    std::istringstream lines(text);
    int keys = 0;
    std::vector<std::string> headers;
    for (std::string line; std::getline(lines, line);) {
        // Keys with an empty value count too, because the space after the sign is written. The
        // sections give 8 + 15 + 27 + 9 + 26 + 3 + 3 = 91.
        if (line.find(" = ") != std::string::npos)
            ++keys;
        else if (!line.empty() && line.front() == '[')
            headers.push_back(line);
    }
    EXPECT_EQ(keys, 91);
    // getline cuts at the line feed only, so the carriage return stays at the end of each header.
    EXPECT_THAT(headers,
                ::testing::ElementsAre("[Profil]\r", "[Transform]\r", "[Bloc]\r", "[Material]\r", "[Table]\r",
                                       "[Cut]\r", "[Guillotine]\r"));
}

TEST(ProjectFile, SaveThenLoadRestoresEveryFieldListAndName)
{
    TestRoot root;
    SettingsWindow saved;
    changeEveryField(saved.form);
    const auto airfoil = test::naca4("2412", 41);
    WingData& d = saved.core.data;
    d.oRootX = airfoil.x;
    d.oRootY = airfoil.y;
    d.oRootS = airfoil.s;
    // Puts a different code in the middle of the 41 points, so that a shift or a reset of the
    // codes would show.
    d.oRootS[20] = kSyncPoint;
    // The small values need exponent form and 0.123456789012345 needs fifteen digits; a writer
    // with fixed decimals would lose them.
    d.oTipX = {1.0, 1e-05, 0.0, 0.123456789012345, 1.0};
    d.oTipY = {0.0, -2.5e-7, 0.0, 0.1, 0.0};
    d.oTipS = {};
    d.nameRoot = "NACA 2412 – racine";
    // A doubled percent sign is accepted by the save and comes back as a single one, so the name
    // expected after loading differs from the one set here.
    d.nameTip = "tip 50%% thinner";
    // Holds what the round trip does not keep: the remark line, the spaces after "V; 5" and the
    // blank lines at the end. The blank line in the middle stays.
    saved.form.setText("extraCutCmds", "H; 10\n\n#a remark\nV; 5  \n\n");
    saveProjectToFile(saved.w, root / "p.txt");
    // Must come after the save. It turns the saved form into the expected result, so that the
    // common comparison also covers this field.
    saved.form.setText("extraCutCmds", "H; 10\n\nV; 5"); // what a text keeps

    SettingsWindow loaded;
    // Starts the second window with codes, so that the empty list in the file has something to
    // clear.
    loaded.core.data.oTipS = {4, 4};
    getProjectFromFile(loaded.w, root / "p.txt");

    expectSameStoredFields(saved.form, loaded.form);
    // The comparison skips this field, so it is checked here: the fresh form keeps its starting
    // value although the file holds another.
    EXPECT_EQ(loaded.form.value("fTrailing"), -20.0) << "written, never read";
    const WingData& l = loaded.core.data;
    EXPECT_EQ(l.oRootX, d.oRootX);
    EXPECT_EQ(l.oRootY, d.oRootY);
    EXPECT_EQ(l.oRootS, d.oRootS);
    EXPECT_EQ(l.oTipX, d.oTipX);
    EXPECT_EQ(l.oTipY, d.oTipY);
    EXPECT_EQ(l.oTipS, Codes{});
    EXPECT_EQ(l.nameRoot, d.nameRoot);
    EXPECT_EQ(l.nameTip, "tip 50% thinner");
}

// Every key in capitals with ":" in place of "=" reads as the saved file.
TEST(ProjectFile, HandWrittenCapitalsAndColonsGiveTheSameForm)
{
    TestRoot root;
    SettingsWindow saved;
    changeEveryField(saved.form);
    setSampleProfiles(saved.core.data);
    saveProjectToFile(saved.w, root / "saved.txt");

    std::string hand;
    std::istringstream in(root.read("saved.txt"));
    for (std::string line; std::getline(in, line);) {
        // The first " = " ends the key; later ones belong to the value, as in the test texts that
        // contain "[x] = y". A line starting with a tab continues the value above and has no key
        // to rewrite.
        const std::size_t eq = line.find(" = ");
        if (eq != std::string::npos && line.front() != '\t') {
            std::string key = line.substr(0, eq);
            // toupper is undefined for negative values other than EOF, and a plain char may be
            // negative, hence the cast to unsigned char.
            for (char& c : key)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // "croot = 200.0" becomes "CROOT:200.0": the three characters of the separator are
            // dropped and no space follows the colon.
            line = key + ":" + line.substr(eq + 3);
        }
        hand += line + "\n";
    }
    // Proves that the rewriting took place; otherwise the test could pass by loading the same text
    // twice.
    ASSERT_NE(hand.find("CROOT:"), std::string::npos);
    root.put("hand.txt", hand);

    SettingsWindow fromSaved;
    getProjectFromFile(fromSaved.w, root / "saved.txt");
    SettingsWindow fromHand;
    getProjectFromFile(fromHand.w, root / "hand.txt");
    expectSameStoredFields(fromSaved.form, fromHand.form);
    expectSameStoredFields(saved.form, fromHand.form);
    EXPECT_EQ(fromHand.core.data.oRootX, saved.core.data.oRootX);
    EXPECT_EQ(fromHand.core.data.oTipS, saved.core.data.oTipS);
    EXPECT_EQ(fromHand.core.data.nameTip, "tip profile");
}

TEST(ProjectFile, ListForm)
{
    struct Case {
        const char* text;
        bool reads;
        std::vector<double> values = {};
    };
    // The first and last characters are dropped whatever they are, and the rest is split at
    // commas. So "1.0, 2.0" is read as ".0, 2." and gives 0 and 2, while "7" leaves nothing and
    // gives an empty list. They are counted as characters and not as UTF-8 bytes, as "é1" shows.
    // An empty element, as after a trailing comma, fails the whole list.
    const Case cases[] = {
        {"[]", true},
        {"", true},
        {"7", true},
        {"[1.0, 2.0]", true, {1.0, 2.0}},
        {"(1.0, 2.0)", true, {1.0, 2.0}},
        {"1.0, 2.0", true, {0.0, 2.0}},
        {"[ 1 ,-2.5e-3,  +4 ]", true, {1.0, -0.0025, 4.0}},
        {"[1e-05, 1E+16, -INF]", true, {1e-05, 1e16, -INFINITY}},
        // White space of the code page: the no-break space, tab, separators.
        {"[\u00A01.0 ,\t2.0\u00A0]", true, {1.0, 2.0}},
        {"[\x1F"
         "3\x1C, 4]",
         true,
         {3.0, 4.0}},
        {"é1", true},
        {"[1.0, 2.0,]", false},
        {"[1.0 2.0]", false},
        {"[1.0,, 2.0]", false},
        {"[1,5 mm]", false},
        {"[0x10]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.reads) {
            EXPECT_THROW(stringToListOfFloat(c.text), SettingsError);
            continue;
        }
        EXPECT_EQ(stringToListOfFloat(c.text), c.values);
    }
    // NaN is not equal to itself, so this list cannot go through the comparison of whole vectors
    // above.
    const auto nan = stringToListOfFloat("[nan, 1]");
    ASSERT_EQ(nan.size(), 2u);
    EXPECT_TRUE(std::isnan(nan[0]));
    EXPECT_EQ(listText(Coords{}), "[]");
    EXPECT_EQ(listText(Coords{1.0, 0.00001, -0.0}), "[1.0, 1e-05, -0.0]");
    EXPECT_EQ(listText(Codes{4, 0, -1}), "[4, 0, -1]");
    // Each code carries its own written form, so decimal and whole codes can stand side by side in
    // one list.
    EXPECT_EQ(listText(Codes{PointCode::asDecimal(4), 0, PointCode::asDecimal(-1)}), "[4.0, 0, -1.0]");
}

// Codes come back from a file as decimal numbers and are saved as such; a
// code the application sets afterwards is saved as a whole number.
TEST(ProjectFile, CodesReadFromAFileAreSavedAsDecimals)
{
    SettingsWindow win;
    SettingsFile file;
    // The string is split after the escape because a hex escape takes in as many hex digits as
    // follow: the 0 of "0.0" would otherwise become part of it.
    file.parse("[Profil]\nrootx = [1.0,\xA0"
               "0.0,\t1.0]\nrooty = [0.0, 0.1, 0.0]\nroots = [4, 0.0, 4]\n"
               "tipx = [1, 0]\ntipy = [0, 0]\n");
    setProjectFromSettings(win.w, file);
    EXPECT_EQ(win.core.data.oRootX, (Coords{1.0, 0.0, 1.0}));
    // The file gives "4" for the outer codes, yet they are written as "4.0": being read from a
    // file decides the form, not how the number was typed.
    EXPECT_EQ(projectSettings(win.w).get("Profil", "roots"), "[4.0, 0.0, 4.0]");
    win.core.data.oRootS[1] = kSyncPoint;
    win.core.data.oTipS = {4, 4};
    const SettingsFile saved = projectSettings(win.w);
    EXPECT_EQ(saved.get("Profil", "roots"), "[4.0, 4, 4.0]");
    EXPECT_EQ(saved.get("Profil", "tips"), "[4, 4]");
}

// A profile is taken when its X and Y agree; its codes (from the file, or
// the old ones) only when they fit, else they are emptied for the window to
// make default ones. X and Y of different lengths keep the old profile whole.
TEST(ProjectFile, AProfileIsTakenWhenItsXAndYAgree)
{
    struct Case {
        const char* name;
        const char* lines; // keys of [Profil] for the root
        Coords x;
        Codes s;
    };
    const Coords oldX = {1.0, 0.0, 1.0};
    const Codes oldS = {4, 4, 4};
    // A key that is absent or unreadable leaves the old list in play. With "rootx = []" alone, the
    // empty X meets the three old Y values, so the old profile stays. With three new points and no
    // codes, the three old codes still fit and are kept; with five points they do not, and the
    // result is empty. A code of 0.5 or nan makes the code list unreadable, not the profile.
    const Case cases[] = {
        {"all three", "rootx = [1, 0.5, 0]\nrooty = [0, 1, 0]\nroots = [4.0, 0.0, 4.0]\n", {1, 0.5, 0}, {4, 0, 4}},
        {"no codes", "rootx = [1, 0.5, 0]\nrooty = [0, 1, 0]\nroots = []\n", {1, 0.5, 0}, {}},
        {"all empty", "rootx = []\nrooty = []\nroots = []\n", {}, {}},
        {"codes of the old length", "rootx = [1, 0.5, 0]\nrooty = [0, 1, 0]\n", {1, 0.5, 0}, oldS},
        {"Y shorter", "rootx = [1, 0.5, 0, 2]\nrooty = [0, 1, 0]\nroots = []\n", oldX, oldS},
        {"codes longer", "rootx = [1, 0]\nrooty = [0, 1]\nroots = [4, 0, 4]\n", {1, 0}, {}},
        {"no codes, the old ones do not fit",
         "rootx = [1, 0.5, 0, 0.5, 1]\nrooty = [0, 1, 0, -1, 0]\n",
         {1, 0.5, 0, 0.5, 1},
         {}},
        {"codes unreadable, the old ones do not fit", "rootx = [1, 0]\nrooty = [0, 1]\nroots = [4, x]\n", {1, 0}, {}},
        {"X unreadable", "rootx = [1, 0,]\nrooty = [0, 1]\nroots = [4, 4]\n", oldX, oldS},
        {"only X emptied", "rootx = []\n", oldX, oldS},
        {"code not whole", "rootx = [1, 0.5, 0]\nrooty = [0, 1, 0]\nroots = [4, 0.5, 4]\n", {1, 0.5, 0}, oldS},
        {"code not a number", "rootx = [1, 0.5, 0]\nrooty = [0, 1, 0]\nroots = [4, nan, 4]\n", {1, 0.5, 0}, oldS},
        {"no Profil keys", "", oldX, oldS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsWindow win;
        win.core.data.oRootX = oldX;
        win.core.data.oRootY = {0.0, 0.0, 0.0};
        win.core.data.oRootS = oldS;
        win.core.data.oTipX = {9.0};
        SettingsFile file;
        // The tip keys follow the root lines in each case, so a root profile that is turned down
        // must not stop the tip from being read.
        file.parse(std::string("[Profil]\n") + c.lines + "tipx = [3]\ntipy = [0]\n");
        setProjectFromSettings(win.w, file);
        EXPECT_EQ(win.core.data.oRootX, c.x);
        EXPECT_EQ(win.core.data.oRootS, c.s);
        EXPECT_EQ(win.core.data.oRootX.size(), win.core.data.oRootY.size());
        EXPECT_EQ(win.core.data.oTipX, Coords{3.0}) << "the other profile is read on its own";
    }
}

TEST(ProjectFile, ValuesAsTheFieldsTakeThem)
{
    struct Case {
        const char* line; // in [Transform]
        const char* field;
        double value;
    };
    // A number beyond the range is limited to it (99999 gives 20000) and extra decimals are
    // rounded (12.34 gives 12.3). Text that is no finite number leaves the field alone. The point
    // count takes whole numbers only: "50.0" leaves the starting 101, 9999 is limited to 202, and
    // 99999999999, too large for a 32-bit integer, is ignored and not limited.
    const Case cases[] = {
        {"croot = 200", "cRoot", 200.0},
        {"croot = 99999", "cRoot", 20000.0},
        {"croot = 12.34", "cRoot", 12.3},
        {"croot = 1e2", "cRoot", 100.0},
        {"croot = nan", "cRoot", 300.0},
        {"croot = -inf", "cRoot", 300.0},
        {"croot = 12 mm", "cRoot", 300.0},
        {"croot = 5 ; remark", "cRoot", 300.0},
        {"nbrpoints = 50", "refinePointsNbr", 50.0},
        {"nbrpoints = 50.0", "refinePointsNbr", 101.0},
        {"nbrpoints = 9999", "refinePointsNbr", 202.0},
        {"nbrpoints = 99999999999", "refinePointsNbr", 101.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SettingsWindow win;
        // 300 differs from the starting 200, so a field that was left alone can be told from one
        // that was reset.
        win.form.setValue("cRoot", 300);
        SettingsFile file;
        file.parse(std::string("[Transform]\n") + c.line + "\n");
        setProjectFromSettings(win.w, file);
        EXPECT_EQ(win.form.value(c.field), c.value);
    }
}

TEST(ProjectFile, RadioPairsFollowTheReadingOrder)
{
    struct Case {
        const char* left;
        const char* right;
        bool leftChecked; // starting from the right wing
    };
    // The left key is applied first and the right one second, so with "1" and "1" the right wing
    // wins. Zeros cannot switch off the button that is on, so "0" and "0" keep the right wing. A
    // whole number other than 0 counts as on, and "x" changes nothing.
    const Case cases[] = {{"1", "0", true},  {"0", "1", false}, {"1", "1", false},
                          {"0", "0", false}, {"7", "0", true},  {"x", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + "," + c.right);
        SettingsWindow win;
        // The form starts on the left wing, so this makes the left result a real change and the
        // right result a state that was kept.
        win.form.setChecked("rbRightWing", true);
        SettingsFile file;
        file.parse(std::string("[Bloc]\nrbleftwing = ") + c.left + "\nrbrightwing = " + c.right + "\n");
        setProjectFromSettings(win.w, file);
        EXPECT_EQ(win.form.isChecked("rbLeftWing"), c.leftChecked);
        // One button of the pair is on and the other off, whatever the two keys say.
        EXPECT_NE(win.form.isChecked("rbRightWing"), c.leftChecked);
    }
}

TEST(ProjectFile, ComboBoxes)
{
    TestRoot root;
    SettingsWindow win;
    win.form.setCurrentIndex("tBaudrate", 2);
    root.put("p.txt", "[Bloc]\ncbalignprofiles = 7\n[Table]\ntcomport = COM5\ntbaudrate = 14400\n");
    getProjectFromFile(win.w, root / "p.txt");
    // This box is stored by index, and an index with no item clears the selection. The baud rate
    // is stored by its text instead, so an unknown rate can leave the old choice standing.
    EXPECT_EQ(win.form.currentIndex("cbAlignProfiles"), -1);
    EXPECT_EQ(win.form.currentText("tBaudrate"), "38400") << "no such item: unchanged";
    // The port in the file need not be on the list: it is inserted at the front and selected.
    EXPECT_THAT(win.form.items("tComPort"), ::testing::ElementsAre("COM5", "Select port"));
    EXPECT_EQ(win.form.currentText("tComPort"), "COM5");

    // Loading again adds the port a second time; a saved -1 stays -1.
    getProjectFromFile(win.w, root / "p.txt");
    EXPECT_THAT(win.form.items("tComPort"), ::testing::ElementsAre("COM5", "COM5", "Select port"));
    EXPECT_EQ(win.form.currentIndex("tComPort"), 0);
    saveProjectToFile(win.w, root / "again.txt");
    EXPECT_NE(root.read("again.txt").find("cbalignprofiles = -1\r\n"), std::string::npos);
    EXPECT_NE(root.read("again.txt").find("tbaudrate = 38400\r\n"), std::string::npos);

    SettingsFile cases;
    // An empty port is treated like any other name and becomes an empty item, selected at index 0.
    cases.parse("[Bloc]\ncbalignprofiles = -1\n[Table]\ntcomport =\ntbaudrate = 115200\n");
    SettingsWindow other;
    setProjectFromSettings(other.w, cases);
    EXPECT_EQ(other.form.currentIndex("cbAlignProfiles"), -1);
    EXPECT_THAT(other.form.items("tComPort"), ::testing::ElementsAre("", "Select port"));
    EXPECT_EQ(other.form.currentIndex("tComPort"), 0);
    EXPECT_EQ(other.form.currentText("tBaudrate"), "115200");
}

// The reader's order, and the handlers held while it sets the fields.
TEST(ProjectFile, LoadOrderAndHeldHandlers)
{
    TestRoot root;
    SettingsWindow saved;
    // Gives the file values other than those of the fresh window below, so that loading really
    // changes its fields.
    changeEveryField(saved.form);
    saveProjectToFile(saved.w, root / "p.txt");

    SettingsWindow win;
    std::vector<std::string> signals;
    bool allHeld = true;
    auto record = [&](std::string_view name) {
        signals.emplace_back(name);
        // Once one signal arrives without the flag set, the result stays false to the end.
        allHeld = allHeld && win.files.skipChanges;
    };
    // Both callbacks share one recorder, so the list keeps the order across the two kinds of
    // signal.
    win.form.onValueChanged = record;
    win.form.onChanged = record;
    getProjectFromFile(win.w, root / "p.txt");
    EXPECT_TRUE(allHeld);
    EXPECT_FALSE(win.files.skipChanges);

    // A name that was not signalled gives the length of the list, so the next check must rule that
    // out for vCut before the positions are compared.
    auto at = [&](const char* name) { return std::find(signals.begin(), signals.end(), name) - signals.begin(); };
    ASSERT_LT(at("vCut"), static_cast<long>(signals.size()));
    EXPECT_LT(at("cRoot"), at("blocLX"));
    EXPECT_LT(at("extraCutCmds"), at("mSpeedNorm"));
    EXPECT_LT(at("mHotWire"), at("tableYY"));
    EXPECT_LT(at("gCodeLetters"), at("gCuttingSpeed"));
    EXPECT_LT(at("gUseFoamParam"), at("vCut")) << "Guillotine is read before Cut";
    EXPECT_EQ(std::count(signals.begin(), signals.end(), "vCut"), 1) << "vCut of Table is not read";
    EXPECT_EQ(signals.back(), "vUseFoamParam");
}

TEST(ProjectFile, WholeFileFailureSetsNothing)
{
    TestRoot root;
    SettingsWindow win;
    win.core.data.oRootX = {1.0, 0.0};
    win.core.data.oRootY = {0.0, 0.0};
    int signals = 0;
    win.form.onValueChanged = [&](std::string_view) { ++signals; };
    win.form.onChanged = [&](std::string_view) { ++signals; };
    // Key names ignore case, so "CRoot" repeats "croot" and the file is refused. The clash stands
    // last, after profile keys that would empty the root: nothing may be applied until the whole
    // file has been parsed.
    root.put("dup.txt", "[Profil]\nrootx = []\nrooty = []\n[Transform]\ncroot = 10\nctip = 10\nCRoot = 12\n");
    EXPECT_THROW(getProjectFromFile(win.w, root / "dup.txt"), SettingsError);
    // The flag that holds the handlers must not stay set after a failure, or later edits would be
    // ignored.
    EXPECT_FALSE(win.files.skipChanges);
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(win.core.data.oRootX.size(), 2u);

    // A missing file is no error, unlike one that cannot be parsed: the load returns quietly and
    // leaves the form as it was.
    EXPECT_NO_THROW(getProjectFromFile(win.w, root / "missing.txt"));
    EXPECT_EQ(signals, 0);
}

TEST(ProjectFile, OnlyTheSectionsOfTheFileChangeTheForm)
{
    SettingsWindow win;
    std::vector<std::string> changed;
    win.form.onValueChanged = [&](std::string_view n) { changed.emplace_back(n); };
    win.form.onChanged = [&](std::string_view n) { changed.emplace_back(n); };
    SettingsFile file;
    // Section names, unlike key names, are matched with their case. Had [profil] been taken for
    // [Profil], the root would now have one point.
    file.parse("[Material]\nmspeednorm = 3\nmname = EPS 20\n[profil]\nrootx = [1]\nrooty = [1]\n");
    setProjectFromSettings(win.w, file);
    EXPECT_THAT(changed, ::testing::ElementsAre("mSpeedNorm", "mName"));
    EXPECT_TRUE(win.core.data.oRootX.empty()) << "[profil] is another section";
}

TEST(ProjectFile, RefusedSaveKeepsTheOldFile)
{
    TestRoot root;
    const auto path = root.put("p.txt", "old project");
    struct Case {
        const char* what;
        std::function<void(SettingsWindow&)> spoil;
    };
    // A single percent sign is refused wherever text is stored: names, G-code, extra cuts and the
    // port. The last row fails for another reason, as its character cannot be encoded.
    const Case cases[] = {
        {"profile name", [](SettingsWindow& w) { w.core.data.nameRoot = "50% thinner"; }},
        {"G-code line", [](SettingsWindow& w) { w.form.setText("gCodeStart2", "M3 S100%"); }},
        {"foam name", [](SettingsWindow& w) { w.form.setText("mName", "%d"); }},
        {"extra cuts", [](SettingsWindow& w) { w.form.setText("extraCutCmds", "ok\n% no"); }},
        {"port name", [](SettingsWindow& w) { w.form.insertItem("tComPort", 0, "COM%"); }},
        {"character of no code page", [](SettingsWindow& w) { w.core.data.nameTip = "☃"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsWindow win;
        c.spoil(win);
        // Only the selected port is saved, so the item inserted by the port row has to be chosen
        // before saving.
        win.form.setCurrentIndex("tComPort", 0);
        EXPECT_THROW(saveProjectToFile(win.w, path), SettingsError);
        // The throw alone is not enough: a save that opened the file before checking the values
        // would already have emptied it.
        EXPECT_EQ(root.read("p.txt"), "old project");
    }
}

} // namespace
} // namespace plumex
