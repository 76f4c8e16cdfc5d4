// The parameter fields: what a loader's value becomes in them, what a user may
// type, and their agreement with the form that the calculation core's tests use.
#include "tests/form/window/form_app.hpp"
#include "tests/support/fake_fields.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace plumex::form::test {
namespace {

// Writes and reads through the "value" property, because QSpinBox and QDoubleSpinBox share only
// QAbstractSpinBox, which has no setValue of its own. For a whole-number field the property system
// rounds the double first, so pbSimuWire gets 3 from 2.6.
double setHeld(QWidget& form, const char* name, double value)
{
    auto* box = widget<QAbstractSpinBox>(form, name);
    box->setProperty("value", value);
    return box->property("value").toDouble();
}

// Out-of-range values written by code are moved to the nearest bound, not refused, so a loader
// never sees an error and the field may hold something other than what was written.
TEST(FormFields, ValuesSetByCodeAreRoundedAndHeldInRange)
{
    auto form = newForm();
    // Rounding and range act together: cRoot turns 187.36 into 187.4, and reducePointsCriteria,
    // with two decimals, turns 0.056 into 0.06 but lifts 0.004 to its minimum 0.01. Ties go away
    // from zero, so angleInRoot holds -45.3 for -45.25. Root and tip fields can differ in range:
    // 2500 stays in cRoot but becomes 2000 in cTip.
    const struct {
        const char* field;
        double written;
        double held;
    } cases[] = {
        {"cTip", 2500, 2000},
        {"cRoot", 2500, 2500},
        {"cRoot", 187.36, 187.4},
        {"cRoot", 0, 1},
        {"thicknessRoot", 0, 1},
        {"thicknessTip", 1500, 1000},
        {"refinePointsNbr", 300, 202},
        {"refinePointsNbr", 1, 2},
        {"refinePointsRepartition", 0.5, 1},
        {"TEthicknessTip", 12, 10},
        {"reducePointsCriteria", 0.5, 0.1},
        {"reducePointsCriteria", 0.004, 0.01},
        {"reducePointsCriteria", 0.056, 0.06},
        {"covering", 7, 5},
        {"incidenceRoot", -95, -90},
        {"incidenceTip", 95, 90},
        {"blocHZ", 0, 1},
        {"blocHZ", 12.34, 12.3},
        {"hProfileRoot", -5, 0},
        {"hProfileTip", -0.04, 0},
        {"hProfileTip", 600, 500},
        {"mTrailingRoot", 100, 100},
        {"mTrailingTip", 150, 100},
        {"mLeadingRoot", 99.99, 100},
        {"mLeadingTip", -1, 0},
        {"angleOutTip", 91, 90},
        {"angleInRoot", -45.25, -45.3},
        {"pbSimuWire", 2.6, 3},
        {"pbSimuWire", 2500, 2000},
        {"pbSimuWire", -1, 0},
        // Machine and foam.
        {"tPreHeat", 25, 20},
        {"tPreHeat", 0, 0.1},
        {"tPostHeat", 150, 100},
        {"tPostHeat", 0.05, 0.1},
        {"tHeatingMax", 150, 100},
        {"vMaxY", 0.5, 1},
        {"vMaxZ", 0.05, 0.1},
        {"vMaxZ", 150, 100},
        {"cMaxY", 1200, 1000},
        {"cMaxZ", 600, 500},
        {"tableYY", 0, 1},
        {"tableYY", 600.27, 600.3},
        {"tableYG", 0, 0},
        {"MaxDiag", 2500, 2000},
        {"tSvalueMax", 255.6, 256},
        {"tSvalueMin", -3, 0},
        {"tSvalueMax", 12000, 10000},
        {"mRadSpNorm", 0.83, 0.8},
        {"mRadSpHalf", 0, 0.1},
        {"mSpeedNorm", 20, 15},
        {"mSpeedNorm", 0, 1},
        {"mSpeedHalf", 1.25, 1.3},
        {"mSpeedHalf", 150, 100},
        {"mSpeedMin", 12, 10},
        {"mSpeedMax", 0, 0.1},
        {"mHeatSpNorm", 0, 1},
        // Guillotine and moves.
        {"gCuttingSpeed", 15, 10},
        {"gCuttingSpeed", 0, 0.1},
        {"gCuttingSpeed", 2.37, 2.4},
        {"gHeating", 0, 0},
        {"gHeating", 120, 100},
        {"gMoveDist", 20000, 15000},
        {"gMoveDist", 0, 0.1},
        {"gVDist", 600, 500},
        {"gHDist", 0, 0.1},
        {"gHDist", 2.37, 2.4},
        // Wing, table and cutting.
        {"vCut", 12, 10},
        {"vCut", 0, 0.1},
        {"vHeat", 100, 100},
        {"vHeat", 150, 100},
        {"blocToTableLeft", -200, -150},
        {"blocToTableRight", 1600, 1500},
        {"hOffset", -5, 0},
        {"blocToTableTrailingRoot", -5, 0},
        {"blocLX", 0, 1},
        {"blocLX", 450.26, 450.3},
        {"fLeading", 600, 500},
        {"fLeading", -600, -500},
        // The computed trailing-edge sweep must show what the placement computed.
        {"fTrailing", -20000, -20000},
        {"fTrailing", 2400, 2400},
        {"fTrailing", -21000, -20500},
        {"fTrailing", 3000, 2500},
        {"pbSimuWing", 2500, 2000},
        {"pbSimuWing", 7.5, 8},
    };
    // One form serves the whole list. A field keeps its value from an earlier case, which does not
    // matter because each case writes before it reads.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(setHeld(*form, c.field, c.written), c.held) << c.field << " = " << c.written;
}

// Typing follows another rule than writing by code: 2500 written to cTip becomes 2000, but the
// typed text "2500.0" is not accepted. validate only judges the text and leaves the field's value
// as it was.
TEST(FormFields, TypedValuesOutsideTheRangeAreRefused)
{
    auto form = newForm();
    // Several pairs sit on both sides of a bound: mSpeedNorm takes 15.0 but not 16.0, and
    // blocToTableLeft takes -150.0 but not -151.0. The bound itself is inside the range.
    const struct {
        const char* field;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"cTip", "2500.0", false},
        {"cRoot", "2500.0", true},
        {"refinePointsNbr", "300", false},
        {"refinePointsNbr", "150", true},
        {"blocHZ", "600.0", false},
        {"pbSimuWire", "2001", false},
        {"reducePointsCriteria", "0.20", false},
        {"reducePointsCriteria", "0.05", true},
        {"mSpeedNorm", "16.0", false},
        {"mSpeedNorm", "15.0", true},
        {"mHeatSpNorm", "0.0", false},
        {"gCuttingSpeed", "11.0", false},
        {"vCut", "10.5", false},
        {"vCut", "10.0", true},
        {"gMoveDist", "15000.0", true},
        {"gVDist", "501.0", false},
        {"tPreHeat", "25.0", false},
        {"blocToTableLeft", "-151.0", false},
        {"blocToTableLeft", "-150.0", true},
    };
    for (const auto& c : cases) {
        auto* box = widget<QAbstractSpinBox>(*form, c.field);
        QString text = QString::fromLatin1(c.typed);
        // validate takes the text and the cursor by non-const reference, so both must be
        // variables. The cursor is put at the end, as after typing.
        int pos = text.size();
        // Qt may answer Intermediate or Invalid for a refused text; both count as not accepted
        // here.
        EXPECT_EQ(box->validate(text, pos) == QValidator::Acceptable, c.accepted) << c.field << " " << c.typed;
    }
}

// The calculation core is tested against a stand-in form; the real one must
// hold every value as the stand-in does.
TEST(FormFields, AgreeWithTheCoreTestForm)
{
    using plumex::test::FieldKind;
    auto form = newForm();
    // Driven by the fake's own table, so a field added there is compared with the real form
    // without a change to this test.
    for (const plumex::test::FieldSpec& s : plumex::test::fieldTable()) {
        // Looked up as a plain QWidget first, so that a missing name and a wrong class fail with
        // different messages.
        QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(s.name));
        SCOPED_TRACE(s.name);
        ASSERT_NE(w, nullptr) << "no form field " << s.name;
        switch (s.kind) {
        case FieldKind::Double: {
            // qobject_cast gives null for another class, so the assertion after it checks the
            // widget's class and guards the calls that follow.
            auto* box = qobject_cast<QDoubleSpinBox*>(w);
            ASSERT_NE(box, nullptr);
            // Decimals, bounds and starting value together decide what a written value becomes; if
            // one differs, the core's tests compute with other numbers than the form would hold.
            EXPECT_EQ(box->decimals(), s.decimals);
            EXPECT_DOUBLE_EQ(box->minimum(), s.minimum);
            EXPECT_DOUBLE_EQ(box->maximum(), s.maximum);
            EXPECT_DOUBLE_EQ(box->singleStep(), s.step);
            EXPECT_DOUBLE_EQ(box->value(), s.value);
            break;
        }
        case FieldKind::Int: {
            // QSpinBox and QDoubleSpinBox are unrelated below QAbstractSpinBox, so a whole-number
            // field that became a decimal one fails here.
            auto* box = qobject_cast<QSpinBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->minimum(), s.minimum);
            EXPECT_EQ(box->maximum(), s.maximum);
            EXPECT_EQ(box->singleStep(), s.step);
            EXPECT_EQ(box->value(), s.value);
            break;
        }
        case FieldKind::Check:
        case FieldKind::Radio: {
            // Check boxes and radio buttons share this base class, which has the mark. In the
            // table a value other than 0 means checked.
            auto* button = qobject_cast<QAbstractButton*>(w);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isChecked(), s.value != 0);
            break;
        }
        case FieldKind::Group: {
            // A checkable group box has a mark but is no QAbstractButton, hence a case of its own.
            auto* group = qobject_cast<QGroupBox*>(w);
            ASSERT_NE(group, nullptr);
            // A group box is not checkable unless told so, and its checked state says nothing to
            // the user without the mark.
            EXPECT_TRUE(group->isCheckable());
            EXPECT_EQ(group->isChecked(), s.value != 0);
            break;
        }
        case FieldKind::Combo: {
            auto* combo = qobject_cast<QComboBox*>(w);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->currentIndex(), s.value);
            // The table's maximum is the last valid index: five items give 4, and an empty list
            // gives -1.
            EXPECT_EQ(combo->count() - 1, s.maximum);
            break;
        }
        case FieldKind::Line: {
            auto* line = qobject_cast<QLineEdit*>(w);
            ASSERT_NE(line, nullptr);
            // Converted to UTF-8 for the comparison, so the table's texts must be UTF-8 too.
            EXPECT_EQ(line->text().toStdString(), s.text);
            break;
        }
        case FieldKind::PlainText: {
            auto* text = qobject_cast<QPlainTextEdit*>(w);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->toPlainText().toStdString(), s.text);
            break;
        }
        case FieldKind::Message:
            // Only the class is compared for this kind; its text is left out.
            EXPECT_NE(qobject_cast<QTextEdit*>(w), nullptr);
            break;
        }
    }
}

} // namespace
} // namespace plumex::form::test
