// Rules that hold for every widget of the form, checked over the whole tree.
#include "tests/form/window/form_app.hpp"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QLabel>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace plumex::form::test {
namespace {

// Checks rules over the whole widget tree, so that a widget added later is tested without being
// named here. formWidgets collects the descendants of one type and isFormWidget sifts out unnamed
// widgets, Qt's inner parts and the insides of plots. Each test builds its own form, loops over
// such a list and keeps its exceptions by object name; a widget that is meant to break a rule has
// to be entered there.
std::string nameOf(const QObject* o) { return o->objectName().toStdString(); }

// Widgets of the form proper: named, not one of Qt's inner parts (a tab bar's
// scroll buttons, a spin box's line edit), not inside a plot widget (whose
// insides the plots draw themselves) unless the form placed it there.
bool isFormWidget(const QWidget& w, const QWidget& window)
{
    // These names lift only the plot rule at the end of the loop; the other grounds for rejection
    // still apply to them.
    static const QSet<QString> placedInPlots{QStringLiteral("rootProfileName"), QStringLiteral("tipProfileName"),
                                             QStringLiteral("toolButton")};
    if (w.objectName().isEmpty() || w.objectName().startsWith(QLatin1String("qt_")))
        return false;
    // Climbs from the parent up to the window, which is not examined itself. One rejecting
    // ancestor is enough, however deep the widget lies.
    for (const QWidget* p = w.parentWidget(); p && p != &window; p = p->parentWidget()) {
        // A QTabWidget keeps its pages in an inner stacked widget whose name starts with "qt_".
        // Without this exception everything on a tab page would be rejected and the sweeps would
        // see next to nothing.
        const bool pagesOfTabs = qobject_cast<const QStackedWidget*>(p) && qobject_cast<QTabWidget*>(p->parentWidget());
        if (p->objectName().startsWith(QLatin1String("qt_")) && !pagesOfTabs)
            return false;
        // Only ancestors are tested, so a spin box or combo box itself stays in the list while the
        // line edit or item view inside it drops out.
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QTabBar*>(p))
            return false;
        // Compares the beginning of the class name, so this file needs no plot header and further
        // classes whose names begin the same way count as plots too.
        if (QByteArray(p->metaObject()->className()).startsWith("MyPlotWidget")
            && !placedInPlots.contains(w.objectName()))
            return false;
    }
    return true;
}

// findChildren searches all levels and matches subclasses, so asking for QAbstractSpinBox gives
// integer and decimal boxes alike. The window itself is not part of the result.
template <class W>
QList<W*> formWidgets(const QWidget& window)
{
    QList<W*> result;
    for (W* w : window.findChildren<W*>()) {
        if (isFormWidget(*w, window))
            result << w;
    }
    return result;
}

TEST(FormSweep, SpinBoxesHaveArrowsOnlyForTheSimulationPoints)
{
    auto form = newForm();
    const QSet<QString> withArrows{QStringLiteral("pbSimuWire"), QStringLiteral("pbSimuWing")};
    const auto boxes = formWidgets<QAbstractSpinBox>(*form);
    // With an empty list the loop would pass without having checked a thing.
    ASSERT_FALSE(boxes.isEmpty());
    for (QAbstractSpinBox* box : boxes) {
        const auto want =
            withArrows.contains(box->objectName()) ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons;
        EXPECT_EQ(box->buttonSymbols(), want) << nameOf(box);
    }
}

TEST(FormSweep, SpinBoxesStartInsideTheirRangeAtTheirDecimals)
{
    auto form = newForm();
    for (QDoubleSpinBox* box : formWidgets<QDoubleSpinBox>(*form)) {
        const double v = box->value();
        EXPECT_GE(v, box->minimum()) << nameOf(box);
        EXPECT_LE(v, box->maximum()) << nameOf(box);
        const double scale = std::pow(10.0, box->decimals());
        // The value must survive rounding to the shown decimals. With 2 decimals 1.25 becomes 125
        // and then 1.25 again, while 1.254 would come back as 1.25 and fail. The comparison
        // tolerates the tiny error of the division.
        EXPECT_DOUBLE_EQ(std::round(v * scale) / scale, v) << nameOf(box);
        EXPECT_FALSE(box->isReadOnly()) << nameOf(box);
    }
    // Integer boxes need their own loop: QSpinBox and QDoubleSpinBox share a base class that has
    // no value() or range.
    for (QSpinBox* box : formWidgets<QSpinBox>(*form)) {
        EXPECT_GE(box->value(), box->minimum()) << nameOf(box);
        EXPECT_LE(box->value(), box->maximum()) << nameOf(box);
    }
}

TEST(FormSweep, OnlyTheWindowSetsAFont)
{
    auto form = newForm();
    // family() and pointSize() tell what was asked for, even on a machine without that font; what
    // is really drawn is looked up separately below.
    EXPECT_EQ(form->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(form->font().pointSize(), 8);
    // Drawn with Tahoma or a font of its metrics, never a wider stand-in.
    const QString drawn = QFontInfo(form->font()).family();
    EXPECT_TRUE(drawn == QLatin1String("Tahoma") || drawn == QLatin1String("Liberation Sans")) << drawn.toStdString();
    // Qt sets this attribute on a widget that was given a font of its own. It tells the window's
    // font from an inherited one, which family() alone cannot do.
    EXPECT_TRUE(form->testAttribute(Qt::WA_SetFont));
    for (QWidget* w : formWidgets<QWidget>(*form)) {
        EXPECT_FALSE(w->testAttribute(Qt::WA_SetFont)) << nameOf(w) << " sets its own font";
        EXPECT_EQ(w->font().family(), QStringLiteral("Tahoma")) << nameOf(w);
    }
}

TEST(FormSweep, LabelsAreRightAlignedButTheFewThatAreNot)
{
    auto form = newForm();
    // A label in neither set must be right aligned, so changing a label's alignment means moving
    // its name between these sets.
    const QSet<QString> leftAligned{QStringLiteral("lblProjectFile"), QStringLiteral("label_11"),
                                    QStringLiteral("label_52"),       QStringLiteral("label_56"),
                                    QStringLiteral("label_67"),       QStringLiteral("label_70"),
                                    QStringLiteral("label_71"),       QStringLiteral("label_72"),
                                    QStringLiteral("label_65"),       QStringLiteral("label_63"),
                                    QStringLiteral("label_29"),       QStringLiteral("label_42"),
                                    QStringLiteral("label_41"),       QStringLiteral("label_45"),
                                    QStringLiteral("label_38"),       QStringLiteral("label_40"),
                                    QStringLiteral("label_87"),       QStringLiteral("txt_ClosingWarning_Title"),
                                    QStringLiteral("txt_No"),         QStringLiteral("txt_ClosingWarning_Question"),
                                    QStringLiteral("txt_Yes"),        QStringLiteral("txt_ClosingWarning_ShowMsg")};
    const QSet<QString> centred{QStringLiteral("label_31"), QStringLiteral("label_33"), QStringLiteral("label_32"),
                                QStringLiteral("label_36")};
    int right = 0;
    for (QLabel* label : formWidgets<QLabel>(*form)) {
        const Qt::Alignment a = label->alignment();
        EXPECT_TRUE(a & Qt::AlignVCenter) << nameOf(label);
        if (leftAligned.contains(label->objectName())) {
            EXPECT_TRUE(a & Qt::AlignLeft) << nameOf(label);
        } else if (centred.contains(label->objectName())) {
            EXPECT_TRUE(a & Qt::AlignHCenter) << nameOf(label);
        } else {
            EXPECT_TRUE(a & Qt::AlignRight) << nameOf(label);
            ++right;
        }
    }
    // Guards against a filter that lets too few labels through, which would leave the loop with
    // little to check.
    EXPECT_GT(right, 50);
}

TEST(FormSweep, HelpButtonsShowAQuestionMarkAndPopUpAtOnce)
{
    auto form = newForm();
    const auto buttons = formWidgets<QToolButton>(*form);
    // toolButton is counted although it sits in a plot, thanks to its entry in placedInPlots.
    EXPECT_EQ(buttons.size(), 5);
    for (QToolButton* b : buttons) {
        EXPECT_EQ(b->text(), QStringLiteral("?")) << nameOf(b);
        // The spar-cut help keeps Qt's default pop-up mode.
        const auto mode =
            b->objectName() == QLatin1String("toolButton_3") ? QToolButton::DelayedPopup : QToolButton::InstantPopup;
        EXPECT_EQ(b->popupMode(), mode) << nameOf(b);
        // The form attaches no menu of its own; the mode checked above governs how one given to
        // the button later opens.
        EXPECT_EQ(b->menu(), nullptr) << nameOf(b);
        EXPECT_FALSE(b->isCheckable()) << nameOf(b);
    }
}

TEST(FormSweep, ComboBoxesOfferOnlyTheirItems)
{
    auto form = newForm();
    for (QComboBox* c : formWidgets<QComboBox>(*form)) {
        EXPECT_FALSE(c->isEditable()) << nameOf(c);
        // Index 0 also proves that the box has items, since an empty combo box reports -1.
        EXPECT_EQ(c->currentIndex(), 0) << nameOf(c);
    }
}

} // namespace
} // namespace plumex::form::test
