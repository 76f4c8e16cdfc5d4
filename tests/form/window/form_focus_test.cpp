// The keyboard focus order: one run over the whole window, set by the form.
#include "tests/form/window/form_app.hpp"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace plumex::form::test {
namespace {

// Reads one object name per line. Empty parts are skipped, so the line break at the end of the
// file adds no name.
QStringList expectedRun()
{
    QFile file(QStringLiteral(PLUMEX_TEST_DATA_DIR "/form/focus_order.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read focus_order.txt");
    QStringList names = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return names;
}

// The focus chain from `first`, filtered to the named widgets of the form
// that take the focus by Tab (Qt's inner parts such as a spin box's line
// edit, and labels and frames, left out).
QStringList chainFrom(QWidget* first, int length)
{
    QStringList names;
    QWidget* w = first;
    // The chain is a ring, so the walk ends when enough names are found, when it is back at
    // `first`, or after 5000 widgets at the latest.
    for (int guard = 0; names.size() < length && guard < 5000; ++guard) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && (w->focusPolicy() & Qt::TabFocus))
            names << name;
        // nextInFocusChain also returns hidden and disabled widgets, so this finds the set order
        // of the whole window; walk() below finds what a user reaches.
        w = w->nextInFocusChain();
        if (w == first)
            break;
    }
    return names;
}

TEST(FormFocus, OneUnbrokenRunInTheGivenOrder)
{
    auto form = newForm();
    const QStringList run = expectedRun();
    // Fixes the length of the list itself, so a shortened data file cannot shorten the comparison
    // unnoticed.
    ASSERT_EQ(run.size(), 157);
    EXPECT_EQ(chainFrom(form->pbUploadProject, run.size()), run);
}

// Walks the focus with real key presses on a shown window.
QStringList walk(QWidget& window, QWidget* start, int steps, bool backwards)
{
    // The window must be active, otherwise focusWidget() does not report this widget.
    start->setFocus(Qt::TabFocusReason);
    QStringList names;
    for (int i = 0; i < steps; ++i) {
        // Asked anew in each round because the key press has moved the focus. If nothing has it,
        // the list ends early and the caller's comparison fails.
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            break;
        // Noted before the key press, so the first name is `start` itself and 14 steps show 13
        // moves.
        names << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    (void)window;
    return names;
}

// Gives each test its own window, shown and active, as real key presses need.
class FormFocusKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = newForm();
        form->show();
        QApplication::setActiveWindow(form.get());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no walk runs on an
        // inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Brings a page to the front before a walk starts on it, since a widget on a hidden page
    // cannot hold the focus.
    void show(QWidget* page)
    {
        form->tabs->setCurrentWidget(page);
        QApplication::processEvents();
    }
    std::unique_ptr<FormWindow> form;
};

TEST_F(FormFocusKeys, ShapingPagePassesOverDisabledFields)
{
    show(form->tabTransform);
    const QStringList forward = walk(*form, form->cRoot, 14, false);
    const QStringList want{
        QStringLiteral("cRoot"),           QStringLiteral("thicknessRoot"),  QStringLiteral("incidenceRoot"),
        QStringLiteral("TEthicknessRoot"), QStringLiteral("vInvertRoot"),    QStringLiteral("cTip"),
        QStringLiteral("thicknessTip"),    QStringLiteral("incidenceTip"),   QStringLiteral("TEthicknessTip"),
        QStringLiteral("vInvertTip"),      QStringLiteral("cbRefinePoints"), QStringLiteral("cbReducePoints"),
        QStringLiteral("cbShowPoints"),    QStringLiteral("covering")};
    EXPECT_EQ(forward, want);

    // Shift+Tab walks the same chain back.
    QStringList back = walk(*form, form->covering, 14, true);
    // The backward walk starts at covering, so its list must be turned round to be compared with
    // the forward one.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, want);
}

TEST_F(FormFocusKeys, ProjectPageReachesThePlotFieldsAfterTheLanguage)
{
    show(form->tab);
    const QStringList steps = walk(*form, form->cbLanguage, 4, false);
    EXPECT_EQ(steps,
              (QStringList{QStringLiteral("cbLanguage"), QStringLiteral("rootProfileName"),
                           QStringLiteral("toolButton_5"), QStringLiteral("tipProfileName")}));
}

TEST_F(FormFocusKeys, CutPageEndsWithTheSparHelp)
{
    show(form->tabCut);
    // After the last field the focus goes to the tab bar, under the name Qt gives it. chainFrom
    // leaves that name out for its "qt_" prefix, but here it marks the end of the page.
    const QStringList steps = walk(*form, form->sparCommand, 3, false);
    EXPECT_EQ(steps,
              (QStringList{QStringLiteral("sparCommand"), QStringLiteral("toolButton_3"),
                           QStringLiteral("qt_tabwidget_tabbar")}));
}

} // namespace
} // namespace plumex::form::test
