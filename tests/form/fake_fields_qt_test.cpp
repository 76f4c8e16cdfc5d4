// The fake form of the core's tests must hold values exactly as the real
// spin boxes do; otherwise a test could pass on the fake and fail on the form.
#include "tests/support/fake_fields.hpp"

#include <QApplication>
#include <QDoubleSpinBox>

#include <gtest/gtest.h>

namespace plumex::test {
namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "test_form";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

TEST(FakeFields, HoldWrittenValuesLikeAQtDoubleSpinBox)
{
    app();
    const double writes[] = {0.25, 0.35, 0.15, -0.25, 0.125, 0.005, 0.015, 2.675, 1.05, -1.05,
                             12.3456, -600, 1e6, -1e6, 0.049, 0.051, 99.95, 100.04, 255.6,
                             1e-9, -1e-9, 2500.05, -20500.05};
    for (int decimals : {0, 1, 2}) {
        for (auto [lo, hi] : {std::pair{-500.0, 500.0}, {0.01, 0.1}, {0.1, 10.0}, {-150.0, 1500.0}}) {
            QDoubleSpinBox box;
            box.setDecimals(decimals);
            box.setRange(lo, hi);
            for (double v : writes) {
                box.setValue(v);
                EXPECT_EQ(spinBoxHeld(v, decimals, lo, hi), box.value())
                    << "value " << v << " decimals " << decimals << " range " << lo << ".." << hi;
            }
        }
    }
}

TEST(FakeFields, TieRoundsAwayFromZeroAsQtDoes)
{
    EXPECT_EQ(spinBoxHeld(0.25, 1, 0, 100), 0.3);
    EXPECT_EQ(spinBoxHeld(0.15, 1, 0, 100), 0.1); // stored below 0.15
    EXPECT_EQ(spinBoxHeld(-600, 1, -500, 500), -500);
}

TEST(FakeFields, WritesNotifyOnlyOnChange)
{
    FakeFields f;
    int notified = 0;
    f.onValueChanged = [&](std::string_view) { ++notified; };
    EXPECT_EQ(f.setValue("blocToTableRight", 10.04), 10.0);
    EXPECT_EQ(f.setValue("blocToTableRight", 9.96), 10.0);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(f.setValue("blocToTableRight", -200), -150);
    EXPECT_EQ(notified, 2);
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
    EXPECT_TRUE(f.isChecked("rbTableToBlockLeft"));
}

} // namespace
} // namespace plumex::test
