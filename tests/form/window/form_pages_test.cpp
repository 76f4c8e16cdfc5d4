// Starting states and behaviour the form itself gives the later pages:
// exclusive option sets, the buttons that start disabled, the form's one
// connection, the cut view's layout and the credits page.
#include "tests/form/window/form_app.hpp"

#include <QMetaMethod>
#include <QRadioButton>
#include <QSet>

#include <gtest/gtest.h>

namespace plumex::form::test {
namespace {

// Builds a fresh form for each test and checks its starting state, what a click changes and how
// its widgets lie. The table names the option sets; checkedOptions walks it in order, so a list of
// checked names can be compared with an expected list that has one entry for each row. The other
// tests read members of the form directly or ask its object tree. cutConnectedSignals destroys
// what it measures, so the test that calls it asks nothing more of that form.
const std::vector<std::vector<const char*>> kExclusiveSets = {
    {"rbLeftWing", "rbRightWing"},
    {"rbTableToBlockLeft", "rbTableToBlockRight"},
    {"rbTopView", "rbFrontView", "rbRootView", "rbTipView", "rbRootTipView"},
    {"rbMoveRightAxis", "rbMoveBothAxis", "rbMoveLeftAxis"},
    {"rbGuillotineVertical", "rbGuillotineHorizontal", "rbGuillotineInclined"},
    {"rbGuillotineBoth", "rbGuillotineForward", "rbGuillotineBackward"},
};

// The names come out in table order, so comparing the list checks number and place at once: a set
// with two buttons checked makes it longer, a set with none makes it shorter.
QStringList checkedOptions(const QWidget& form)
{
    QStringList names;
    for (const auto& set : kExclusiveSets)
        for (const char* name : set)
            if (widget<QRadioButton>(form, name)->isChecked())
                names << QString::fromLatin1(name);
    return names;
}

TEST(FormPages, EachOptionSetHasOneCheckedAndExcludesOnlyItsOwn)
{
    auto form = newForm();
    // Entry s belongs to row s of the table, which the loop below relies on. The start choice need
    // not be the first of its row: entry 3 is rbMoveBothAxis, the second button there.
    const QStringList atStart{
        QStringLiteral("rbLeftWing"),     QStringLiteral("rbTableToBlockLeft"),   QStringLiteral("rbTopView"),
        QStringLiteral("rbMoveBothAxis"), QStringLiteral("rbGuillotineVertical"), QStringLiteral("rbGuillotineBoth")};
    EXPECT_EQ(checkedOptions(*form), atStart);

    // Check boxes that no click on an option button may change; compared again after the loop.
    const bool checksBefore[] = {form->cbCutBoth->isChecked(), form->cbRotDelta->isChecked(),
                                 form->vUseFoamParam->isChecked()};
    for (std::size_t s = 0; s < kExclusiveSets.size(); ++s) {
        for (const char* name : kExclusiveSets[s]) {
            widget<QRadioButton>(*form, name)->click();
            QStringList want = atStart;
            // Just one entry differs from the start. For s = 2 and rbRootView the list is
            // rbLeftWing, rbTableToBlockLeft, rbRootView and then the last three start choices, so
            // the click must clear rbTopView and leave the other sets alone.
            want[int(s)] = QString::fromLatin1(name);
            EXPECT_EQ(checkedOptions(*form), want) << name;
        }
        // The set goes back to its start choice, because the next round expects a change in its
        // own entry only. Set 3 ends on rbMoveLeftAxis, passes over rbMoveRightAxis and comes to
        // rest on rbMoveBothAxis.
        widget<QRadioButton>(*form, kExclusiveSets[s][0])->click();
        widget<QRadioButton>(*form, atStart[int(s)].toLatin1().constData())->click();
    }
    EXPECT_EQ(form->cbCutBoth->isChecked(), checksBefore[0]);
    EXPECT_EQ(form->cbRotDelta->isChecked(), checksBefore[1]);
    EXPECT_EQ(form->vUseFoamParam->isChecked(), checksBefore[2]);

    // No option button of the form outside these sets.
    QSet<QString> known;
    for (const auto& set : kExclusiveSets)
        for (const char* name : set)
            known.insert(QString::fromLatin1(name));
    // The reverse check: an option button added to the form without a row entry fails here instead
    // of going untested. A button without a name fails too, as the empty name is not in the set.
    for (QRadioButton* r : form->findChildren<QRadioButton*>())
        EXPECT_TRUE(known.contains(r->objectName())) << r->objectName().toStdString();
}

TEST(FormPages, OnTheMachinePageOnlyConnectAndClearStartEnabled)
{
    auto form = newForm();
    QStringList enabled;
    for (QPushButton* b : form->tabGuillotine->findChildren<QPushButton*>())
        if (b->isEnabled())
            enabled << b->objectName();
    // Sorted so that the order of the buttons in the object tree does not matter.
    enabled.sort();
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("pbClearMsg"), QStringLiteral("pbConnect")}));
    // The total notices a disabled button that was added or removed, which the list of enabled
    // ones cannot show.
    EXPECT_EQ(form->tabGuillotine->findChildren<QPushButton*>().size(), 17);
    for (QLineEdit* field :
         {form->grblStatus, form->grblXG, form->grblYG, form->grblXD, form->grblYD, form->grblF, form->grblS})
        EXPECT_TRUE(field->isReadOnly()) << field->objectName().toStdString();
    for (QPushButton* b : form->tabGuillotine->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isCheckable()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoRepeat()) << b->objectName().toStdString();
    }
}

TEST(FormPages, CutButtonsAndTheWingSimulationStartDisabled)
{
    auto form = newForm();
    EXPECT_FALSE(form->pbCut->isEnabled());
    EXPECT_FALSE(form->pbCutCancel->isEnabled());
    EXPECT_FALSE(form->pbSimuWing->isEnabled());
    EXPECT_FALSE(form->fTrailing->isEnabled());
    EXPECT_TRUE(form->pbSaveGcode->isEnabled());
    EXPECT_TRUE(form->cutMsg->isReadOnly());
    EXPECT_TRUE(form->cutMsg->toPlainText().isEmpty());
    EXPECT_FALSE(form->connected->isEnabled());
    EXPECT_FALSE(form->mSpeedHalf->isEnabled());
}

TEST(FormPages, ClearButtonEmptiesTheMessagePaneTypedTextIncluded)
{
    auto form = newForm();
    EXPECT_FALSE(form->teMsgBox->isReadOnly());
    // append() reads the markup as rich text, while insertPlainText() stands for typing at the
    // cursor. Both kinds of text must be gone after one click.
    form->teMsgBox->append(QStringLiteral("<b>ALARM:1</b>"));
    form->teMsgBox->insertPlainText(QStringLiteral("typed"));
    form->pbClearMsg->click();
    EXPECT_TRUE(form->teMsgBox->toPlainText().isEmpty());
}

// Signals of the form's widgets that something listens to. Finding out cuts
// the connections, so the form is of no use afterwards.
QStringList cutConnectedSignals(const QWidget& window)
{
    QStringList found;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Method indexes run from the base class upwards, so starting at QWidget's count leaves
        // out signals such as destroyed() that QObject and QWidget declare.
        const QMetaObject* meta = w->metaObject();
        // Only signals the form's widgets declare as buttons, fields and boxes.
        for (int i = QWidget::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            // The null receiver and empty method match every listener, and disconnect() returns
            // true only if it removed something. Its result therefore tells whether the signal was
            // connected.
            if (m.methodType() == QMetaMethod::Signal && QObject::disconnect(w, m, nullptr, QMetaMethod()))
                found << w->objectName() + QLatin1Char('.') + QString::fromLatin1(m.methodSignature());
        }
    }
    return found;
}

TEST(FormPages, TheClearButtonIsTheFormsOnlyConnection)
{
    auto form = newForm();
    QStringList found = cutConnectedSignals(*form);
    // Qt's own wiring inside a tab widget and a tool button, and the plots'.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](const QString& s) {
                                   // The dot in "tabs." limits that exception to the widget of
                                   // exactly this name. For the tool buttons only pressed() and
                                   // released() are dropped, so a listener on clicked(bool) would
                                   // still show up.
                                   return s.startsWith(QLatin1String("tabs.")) || s.startsWith(QLatin1String("plot"))
                                       || s.startsWith(QLatin1String("Scroll"))
                                       || (s.startsWith(QLatin1String("toolButton"))
                                           && (s.endsWith(QLatin1String(".pressed()"))
                                               || s.endsWith(QLatin1String(".released()"))));
                               }),
                found.end());
    EXPECT_EQ(found, QStringList{QStringLiteral("pbClearMsg.clicked(bool)")});
}

TEST(FormPages, CutViewTakesTheSpareHeightAndHoldsAnEmptyLayout)
{
    auto form = newForm();
    const QSizePolicy policy = form->plotCutView->sizePolicy();
    EXPECT_EQ(policy.horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(policy.verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(policy.horizontalStretch(), 0);
    EXPECT_EQ(policy.verticalStretch(), 0);
    EXPECT_TRUE(form->plotCutView->isEnabled());
    // Compared by pointer: the member must be the very layout installed on the cut view, not just
    // another empty one.
    ASSERT_EQ(form->plotCutView->layout(), form->verticalLayout_7);
    EXPECT_EQ(form->verticalLayout_7->count(), 0);
    // Raised in the order gbCutSpar, plotCutView, gbViewType: the view choice on top.
    const QObjectList order = form->widget_CutPlot->children();
    // Qt keeps child widgets in stacking order, so a higher index means drawn above the lower
    // ones.
    EXPECT_LT(order.indexOf(form->gbCutSpar), order.indexOf(form->plotCutView));
    EXPECT_LT(order.indexOf(form->plotCutView), order.indexOf(form->gbViewType));
}

TEST(FormPages, CreditsPlotLiesOverTheFrameEnd)
{
    auto form = newForm();
    EXPECT_EQ(form->plot->parentWidget(), form->tabCredits);
    // The rectangle covers x 800 to 1010 and y 40 to 120, so the point (900, 80) probed below lies
    // well inside it.
    EXPECT_EQ(form->plot->geometry(), QRect(800, 40, 211, 81));
    form->show();
    form->tabs->setCurrentWidget(form->tabCredits);
    QApplication::processEvents();
    QWidget* atOverlap = form->tabCredits->childAt(900, 80);
    ASSERT_NE(atOverlap, nullptr);
    // childAt() returns the deepest child at the point, which may be a part inside the plot, hence
    // the ancestor test.
    EXPECT_TRUE(atOverlap == form->plot || form->plot->isAncestorOf(atOverlap));
    EXPECT_TRUE(form->groupBox_Credits->findChildren<QWidget*>().isEmpty());
}

} // namespace
} // namespace plumex::form::test
