// The main window frame: its own settings, the pages of the tab widget, the
// columns of the pages when the window is resized.
#include "tests/form/window/form_app.hpp"

#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace plumex::form::test {
namespace {

TEST(FormFrame, WindowKeepsItsObjectNameOrIsNamedMainWindow)
{
    // Only an empty name is replaced by the default; one set by the caller survives the setup.
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {{"", "MainWindow"}, {"CorvaneMain", "CorvaneMain"}};
    for (const auto& c : cases)
        EXPECT_EQ(newForm(QString::fromLatin1(c.given))->objectName(), QString::fromLatin1(c.kept)) << c.given;
}

TEST(FormFrame, WindowSettings)
{
    auto form = newForm();
    // The window is not shown here, so this is the size the form sets and not one a window manager
    // chose. It opens one pixel wider than its minimum.
    EXPECT_EQ(form->size(), QSize(1176, 650));
    EXPECT_EQ(form->minimumSize(), QSize(1175, 650));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvane Plumex (version)"));
    EXPECT_EQ(form->iconSize(), QSize(24, 24));
    EXPECT_TRUE(form->toolTip().isEmpty());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->centralWidget(), form->centralwidget);
    // Pointers are compared because statusBar() and menuBar() create a new, empty bar when none
    // was set; a check for null would pass even then.
    EXPECT_EQ(form->statusBar(), form->statusbar);
    EXPECT_EQ(form->menuBar(), form->menubar);
    EXPECT_TRUE(form->menubar->actions().isEmpty());
    EXPECT_TRUE(form->statusbar->currentMessage().isEmpty());
    EXPECT_EQ(form->tabs->minimumSize(), QSize(0, 600));
}

TEST(FormFrame, CannotBeMadeSmallerThanItsMinimum)
{
    auto form = newForm();
    form->show();
    // Both sides are below the minimum, so the window must end at exactly 1175 by 650.
    form->resize(600, 300);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(1175, 650));
}

TEST(FormFrame, OpensOnTheSecondPage)
{
    auto form = newForm();
    // Pages count from 0, so 1 is the second.
    EXPECT_EQ(form->tabs->currentIndex(), 1);
    EXPECT_EQ(form->tabs->currentWidget(), form->tabTransform);
}

TEST(FormFrame, PagesInIndexOrder)
{
    auto form = newForm();
    const QStringList pages{QStringLiteral("tab"),       QStringLiteral("tabTransform"),  QStringLiteral("tabPosition"),
                            QStringLiteral("tabTable"),  QStringLiteral("tabGuillotine"), QStringLiteral("tabCut"),
                            QStringLiteral("tabCredits")};
    // Stops here on a different count, because the loop would otherwise ask for a page that does
    // not exist and dereference null.
    ASSERT_EQ(form->tabs->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(form->tabs->widget(i)->objectName(), pages[i]) << i;
}

TEST(FormFrame, LeftColumnsStayFixedWhenTheWindowGrows)
{
    auto form = newForm();
    form->show();
    // The opening size and a much larger one; what is equal in both rounds does not follow the
    // window.
    for (QSize size : {QSize(1176, 650), QSize(1700, 900)}) {
        form->resize(size);
        // Brings each page to the front once, because a hidden page is laid out only when it is
        // shown and would keep its old sizes.
        for (int i = 0; i < form->tabs->count(); ++i) {
            form->tabs->setCurrentIndex(i);
            QApplication::processEvents();
        }
        // One left column from each of four pages; their width must be 250 at both window sizes.
        for (QWidget* left :
             {form->widgetProfileLeft, form->widgetTransformLeft, form->widgetBlockLeft, form->widget_CutLeft})
            EXPECT_EQ(left->width(), 250) << left->objectName().toStdString() << " at " << size.width();
        // The plot column takes the rest; the name fields do not follow its right edge.
        EXPECT_GT(form->widgetProfilePlot->width(), size.width() - 250 - 60);
        EXPECT_EQ(form->rootProfileName->geometry(), QRect(680, 0, 180, 20));
        EXPECT_EQ(form->tipProfileName->geometry(), QRect(680, 0, 180, 20));
        // Two plots of a column share its height.
        EXPECT_NEAR(form->plotBlocSideViewRoot->height(), form->plotBlocSideViewTip->height(), 1);
        // One pixel of difference is allowed, since an odd height cannot be halved evenly.
        EXPECT_NEAR(form->plotTRoot->height(), form->plotTTip->height(), 1);
        EXPECT_NEAR(form->plotORoot->height(), form->plotOTip->height(), 1);
        // The cut view takes the height the two groups below it leave.
        EXPECT_EQ(form->gbViewType->size(), QSize(909, 56));
        EXPECT_EQ(form->gbCutSpar->height(), 56);
        // Compared at the large size only; at 1176 the test says nothing about this group's width.
        if (size.width() > 1500)
            EXPECT_EQ(form->gbCutSpar->width(), form->plotCutView->width());
        // Takes off the two groups of 56 and up to 60 for margins and spacing, so the plot must be
        // higher than its column less 172.
        EXPECT_GT(form->plotCutView->height(), form->widget_CutPlot->height() - 2 * 56 - 60);
    }
}

TEST(FormFrame, SynchroMessagePaneIsReadOnlyWithoutScrollBarsUnderItsHelpButton)
{
    auto form = newForm();
    QTextEdit* pane = form->synchroMsg;
    EXPECT_TRUE(pane->isReadOnly());
    EXPECT_EQ(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(pane->toPlainText().isEmpty());
    // The "?" button overlaps the pane's top right corner and lies above it.
    EXPECT_EQ(form->groupBox_20->childAt(215, 25), form->toolButton_5);
    // childAt goes down to the innermost widget, and a text edit has a viewport inside. Hence a
    // child of the pane is accepted as well as the pane itself.
    QWidget* middle = form->groupBox_20->childAt(100, 50);
    EXPECT_TRUE(middle == pane || pane->isAncestorOf(middle));
}

TEST(FormFrame, ProjectFileNameIsPlainText)
{
    // A file name such as "<b>wing</b>.txt" must read as it is.
    auto form = newForm();
    // A label by default guesses whether its text is rich text, and would then show "wing" in bold
    // and drop the tags.
    EXPECT_EQ(form->lblProjectFile->textFormat(), Qt::PlainText);
    EXPECT_EQ(form->lblProjectFile->text(), QStringLiteral(". . . ."));
}

TEST(FormFrame, ExtraCutsStartSwitchedOnAndEmpty)
{
    auto form = newForm();
    EXPECT_TRUE(form->gbExtraCutCmdsActive->isCheckable());
    EXPECT_TRUE(form->gbExtraCutCmdsActive->isChecked());
    EXPECT_TRUE(form->extraCutCmds->toPlainText().isEmpty());
    // Qt disables the children of a checkable group box when its mark is off, so a field inside
    // one can be typed in only while it is on.
    EXPECT_TRUE(form->extraCutCmds->isEnabled());
}

} // namespace
} // namespace plumex::form::test
