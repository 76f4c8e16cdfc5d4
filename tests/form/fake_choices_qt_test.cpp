// The fake form's combo boxes, check boxes and radio pairs must change and
// signal as Qt's widgets do, since the file tests load into the fake.
#include "tests/support/fake_fields.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace plumex::test {
namespace {

// Widgets need a QApplication before they are built, and a process may have only one, so both
// tests share this one. QApplication keeps references to argc and argv, which is why they are
// static too.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "test_form";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

// One action in two forms, for the real widget and for the fake. Both must describe the same
// change, or the comparison means nothing.
struct ComboStep {
    const char* what;
    std::function<void(QComboBox&)> qt;
    std::function<void(FakeFields&)> fake;
};

TEST(FakeChoices, ComboBoxesChangeAndSignalAsQtDoes)
{
    app();
    // The steps build on each other, so their order matters. Inserting COM5 first moves the
    // current item from index 2 to 3, which counts as a change although its text stays the same.
    // By the step with index 106 there are 8 items, so it leaves none current, as the two steps
    // after it require.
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
    // These must equal the items the fake starts with for tBaudrate, since counts and texts are
    // compared after each step.
    combo.addItems({"9600", "19200", "38400", "57600", "115200"});
    int qtSignals = 0;
    // Connected after the items are added, because filling an empty combo box selects its first
    // item and would already signal.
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
        // Both counts are running totals, so a difference in one step also shows in the later
        // ones; the first failing trace is the one to look at.
        EXPECT_EQ(fakeSignals, qtSignals);
        EXPECT_EQ(static_cast<int>(fake.items("tBaudrate").size()), combo.count());
    }
}

TEST(FakeChoices, CheckMarksAndRadioPairsSignalOnChangeOnly)
{
    app();
    // Radio buttons with the same parent exclude each other, which makes left and right a pair.
    // The group also owns and deletes the three buttons.
    QGroupBox group;
    auto* left = new QRadioButton(&group);
    auto* right = new QRadioButton(&group);
    auto* check = new QCheckBox(&group);
    // Done before connecting, so this starting state is not recorded as a signal.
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
    // The first step tries to switch off the checked button of the pair, which Qt refuses, so
    // nothing may change or signal. Switching the right one on toggles both buttons and adds two
    // names, and repeating it adds none.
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
        // Comparing the whole lists checks the order of the signals too, not just their number.
        EXPECT_EQ(fakeSignals, qtSignals);
    }
}

} // namespace
} // namespace plumex::test
