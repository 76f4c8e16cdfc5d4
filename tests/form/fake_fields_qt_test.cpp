// The fake form of the core's tests must hold values exactly as the real
// spin boxes do; otherwise a test could pass on the fake and fail on the form.
#include "tests/support/fake_fields.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace plumex::test {
namespace {

// Builds the QApplication on the first call and hands back the same object afterwards. Qt aborts
// when a widget is constructed before one exists, so the tests that make real widgets call this
// first.
QApplication& app()
{
    // QApplication keeps references to argc and argv for as long as it lives, so these must be
    // statics, not locals. The list ends in a null pointer, as it does for main.
    static int argc = 1;
    static char name[] = "test_form";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

TEST(FakeFields, HoldWrittenValuesLikeAQtDoubleSpinBox)
{
    app();
    // Mixes decimals near a rounding tie (0.25, 0.35, 2.675), values far outside the ranges (1e6)
    // and values next to zero (1e-9). Few such decimals are exact in binary, so the stored number
    // may lie on either side of the tie.
    const double writes[] = {0.25, 0.35, 0.15,  -0.25, 0.125, 0.005,  0.015, 2.675, 1.05,  -1.05,   12.3456,  -600,
                             1e6,  -1e6, 0.049, 0.051, 99.95, 100.04, 255.6, 1e-9,  -1e-9, 2500.05, -20500.05};
    for (int decimals : {0, 1, 2}) {
        // QDoubleSpinBox rounds its bounds to the set number of decimals. With 0 decimals the
        // range 0.01..0.1 therefore becomes 0..0, and the fake must follow that as well.
        for (auto [lo, hi] : {std::pair{-500.0, 500.0}, {0.01, 0.1}, {0.1, 10.0}, {-150.0, 1500.0}}) {
            QDoubleSpinBox box;
            box.setDecimals(decimals);
            box.setRange(lo, hi);
            for (double v : writes) {
                box.setValue(v);
                // Compared for exact equality, not within a tolerance, so a difference in the last
                // bit already counts as a disagreement.
                EXPECT_EQ(spinBoxHeld(v, decimals, lo, hi), box.value())
                    << "value " << v << " decimals " << decimals << " range " << lo << ".." << hi;
            }
        }
    }
}

TEST(FakeFields, TieRoundsAwayFromZeroAsQtDoes)
{
    // 0.25 is exact in binary and so a true tie between 0.2 and 0.3; away from zero gives 0.3.
    EXPECT_EQ(spinBoxHeld(0.25, 1, 0, 100), 0.3);
    EXPECT_EQ(spinBoxHeld(0.15, 1, 0, 100), 0.1); // stored below 0.15
    // Held at the lower bound: -600 lies below -500.
    EXPECT_EQ(spinBoxHeld(-600, 1, -500, 500), -500);
}

TEST(FakeFields, WritesNotifyOnlyOnChange)
{
    FakeFields f;
    int notified = 0;
    f.onValueChanged = [&](std::string_view) { ++notified; };
    // setValue returns what the field holds afterwards: 10.04 is rounded to 10.0, which is a
    // change and is notified.
    EXPECT_EQ(f.setValue("blocToTableRight", 10.04), 10.0);
    // 9.96 also rounds to 10.0, the value already held, so the count must stay at 1.
    EXPECT_EQ(f.setValue("blocToTableRight", 9.96), 10.0);
    EXPECT_EQ(notified, 1);
    // -200 is held at the lower bound -150. That differs from 10.0, so it counts as the second
    // change.
    EXPECT_EQ(f.setValue("blocToTableRight", -200), -150);
    EXPECT_EQ(notified, 2);
    // An unknown name and a known field of the wrong kind give different exceptions: cRoot exists
    // but is a number, not a check mark.
    EXPECT_THROW(f.value("noSuchField"), std::out_of_range);
    EXPECT_THROW(f.isChecked("cRoot"), std::invalid_argument);
}

TEST(FakeFields, RadioButtonsAreExclusive)
{
    FakeFields f;
    EXPECT_TRUE(f.isChecked("rbLeftWing"));
    f.setChecked("rbRightWing", true);
    EXPECT_TRUE(f.isChecked("rbRightWing"));
    EXPECT_FALSE(f.isChecked("rbLeftWing"));
    // Exclusion works within a pair only: switching the wing side must leave this button of
    // another pair checked.
    EXPECT_TRUE(f.isChecked("rbTableToBlockLeft"));
}

// Combo boxes, check boxes and radio pairs: the file tests load into them.
struct ComboStep {
    const char* what;
    // `qt` and `fake` must do the same operation, one on the real combo box and the other on the
    // fake's tBaudrate.
    std::function<void(QComboBox&)> qt;
    std::function<void(FakeFields&)> fake;
};

// Plays one script on a real combo box and on the fake side by side and compares them after each
// step. The steps build on one another, so moving or adding one changes what the later ones
// exercise.
TEST(FakeChoices, ComboBoxesChangeAndSignalAsQtDoes)
{
    app();
    // From index 0 of five items: selecting 2 signals; inserting at 0 pushes the current item to 3
    // and signals again; inserting at 5 or 99 (taken as the end) leaves it alone. Unknown text is
    // ignored, while "9600" now stands at 1. Index 106 is out of range and gives -1, which a
    // further insertion keeps because the list was not empty.
    const ComboStep steps[] = {
        {"select 2", [](QComboBox& c) { c.setCurrentIndex(2); },
         [](FakeFields& f) { f.setCurrentIndex("tBaudrate", 2); }},
        {"same again", [](QComboBox& c) { c.setCurrentIndex(2); },
         [](FakeFields& f) { f.setCurrentIndex("tBaudrate", 2); }},
        {"insert first", [](QComboBox& c) { c.insertItem(0, "COM5"); },
         [](FakeFields& f) { f.insertItem("tBaudrate", 0, "COM5"); }},
        {"insert after current", [](QComboBox& c) { c.insertItem(5, "x"); },
         [](FakeFields& f) { f.insertItem("tBaudrate", 5, "x"); }},
        {"insert beyond the end", [](QComboBox& c) { c.insertItem(99, "y"); },
         [](FakeFields& f) { f.insertItem("tBaudrate", 99, "y"); }},
        {"text of no item", [](QComboBox& c) { c.setCurrentText("14400"); },
         [](FakeFields& f) { f.setCurrentText("tBaudrate", "14400"); }},
        {"text of an item", [](QComboBox& c) { c.setCurrentText("9600"); },
         [](FakeFields& f) { f.setCurrentText("tBaudrate", "9600"); }},
        {"index beyond the items", [](QComboBox& c) { c.setCurrentIndex(7 + 99); },
         [](FakeFields& f) { f.setCurrentIndex("tBaudrate", 7 + 99); }},
        {"insert with none current", [](QComboBox& c) { c.insertItem(0, "z"); },
         [](FakeFields& f) { f.insertItem("tBaudrate", 0, "z"); }},
        {"index -1 again", [](QComboBox& c) { c.setCurrentIndex(-1); },
         [](FakeFields& f) { f.setCurrentIndex("tBaudrate", -1); }},
        {"first item", [](QComboBox& c) { c.setCurrentIndex(0); },
         [](FakeFields& f) { f.setCurrentIndex("tBaudrate", 0); }},
    };
    QComboBox combo;
    // Items and starting index have to equal those of a new FakeFields, since text and count are
    // compared from the first step on.
    combo.addItems({"9600", "19200", "38400", "57600", "115200"});
    int qtSignals = 0;
    // Connected after addItems, because filling an empty combo box makes its first item current
    // and would already emit the signal.
    QObject::connect(&combo, qOverload<int>(&QComboBox::currentIndexChanged), [&] { ++qtSignals; });
    FakeFields fake;
    int fakeSignals = 0;
    fake.onChanged = [&](std::string_view) { ++fakeSignals; };
    for (const ComboStep& s : steps) {
        SCOPED_TRACE(s.what);
        s.qt(combo);
        s.fake(fake);
        EXPECT_EQ(fake.currentIndex("tBaudrate"), combo.currentIndex());
        EXPECT_EQ(fake.currentText("tBaudrate"), combo.currentText().toStdString());
        // Both counters are running totals, so a missing or extra signal shows at the step that
        // caused it.
        EXPECT_EQ(fakeSignals, qtSignals);
        EXPECT_EQ(static_cast<int>(fake.items("tBaudrate").size()), combo.count());
    }
}

TEST(FakeChoices, CheckMarksAndRadioPairsSignalOnChangeOnly)
{
    app();
    // The common parent owns the buttons and makes the two radio buttons exclusive, as Qt groups
    // them by parent.
    QGroupBox group;
    auto* left = new QRadioButton(&group);
    auto* right = new QRadioButton(&group);
    auto* check = new QCheckBox(&group);
    // Done before the signals are connected, so this starting state is not recorded.
    left->setChecked(true);
    std::vector<std::string> qtSignals;
    QObject::connect(left, &QRadioButton::toggled, [&] { qtSignals.push_back("rbLeftWing"); });
    QObject::connect(right, &QRadioButton::toggled, [&] { qtSignals.push_back("rbRightWing"); });
    QObject::connect(check, &QCheckBox::toggled, [&] { qtSignals.push_back("cbCutBoth"); });

    FakeFields fake;
    std::vector<std::string> fakeSignals;
    fake.onChanged = [&](std::string_view n) { fakeSignals.emplace_back(n); };

    struct Step {
        const char* name;
        QAbstractButton* button;
        bool on;
    };
    // The checked radio button cannot be switched off, so the first step does nothing, nor does
    // the second. Right on then gives two signals, rbLeftWing before rbRightWing; its repeat gives
    // none. Left on gives two again, and the check box signals on its real changes only: six in
    // total.
    const Step steps[] = {{"rbLeftWing", left, false},  {"rbRightWing", right, false}, {"rbRightWing", right, true},
                          {"rbRightWing", right, true}, {"rbLeftWing", left, true},    {"cbCutBoth", check, true},
                          {"cbCutBoth", check, true},   {"cbCutBoth", check, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.name) + (s.on ? " on" : " off"));
        s.button->setChecked(s.on);
        fake.setChecked(s.name, s.on);
        EXPECT_EQ(fake.isChecked("rbLeftWing"), left->isChecked());
        EXPECT_EQ(fake.isChecked("rbRightWing"), right->isChecked());
        EXPECT_EQ(fake.isChecked("cbCutBoth"), check->isChecked());
        // Compares the whole lists, so the order of the signals counts as well as their number.
        EXPECT_EQ(fakeSignals, qtSignals);
    }
}

} // namespace
} // namespace plumex::test
