// The command editors with completion on the real window, by real key
// events: the extra-cut editor that took the form field's place and the spar
// line's completer.
#include "app/command_editors.hpp"

#include "app/main_window.hpp"
#include "tests/app/app_fixture.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace plumex::test {
namespace {

class CommandEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = startWindow(root);
        w->show();
        for (int i = 0; i < w->tabs->count(); ++i)
            if (w->tabs->widget(i)->isAncestorOf(w->extraCutCmds))
                w->tabs->setCurrentIndex(i);
        editor = qobject_cast<MyQPlainTextEdit*>(w->extraCutCmds);
        ASSERT_NE(editor, nullptr);
        editor->clear();
        editor->setFocus();
    }

    // A key as the user presses it: to the popup while it is open (the
    // completer passes on what it does not keep), else to the editor.
    void press(int key)
    {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : editor;
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : editor;
            QTest::keyClicks(target, QString(QChar(*c)));
        }
    }
    bool popupOpen() const { return editor->completer->popup()->isVisible(); }
    std::string text() const { return editor->toPlainText().toStdString(); }

    TestRoot root;
    std::unique_ptr<MainWindow> w;
    MyQPlainTextEdit* editor = nullptr;
};

TEST_F(CommandEditors, TheEditorTakesTheFormFieldsPlace)
{
    EXPECT_EQ(editor->objectName(), "extraCutCmds");
    EXPECT_EQ(editor->parentWidget(), w->gbExtraCutCmdsActive);
    EXPECT_EQ(editor->geometry(), QRect(2, 18, 236, 178));
    EXPECT_EQ(w->findChildren<QWidget*>("extraCutCmds").size(), 1) << "no covered field stays behind";
    // Tab from the field before it lands in the editor.
    QWidget* before = w->findChild<QToolButton*>("toolButton_2");
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(w->focusWidget(), editor);
    // Readers and writers by name reach the editor.
    w->core().form.setPlainText("extraCutCmds", "S; 70;70");
    EXPECT_EQ(text(), "S; 70;70");
    EXPECT_EQ(w->core().form.text("extraCutCmds"), "S; 70;70");
}

TEST_F(CommandEditors, TypingAKeyOffersItsTemplates)
{
    type("R");
    ASSERT_TRUE(popupOpen());
    EXPECT_EQ(editor->completer->completionCount(), 2);
    EXPECT_EQ(editor->completer->getSelected().toStdString(), "R; 70;=; -90;=; 5;=; 10;=; 5;=") << "first current";
}

TEST_F(CommandEditors, EnterTakesTheHighlightedTemplate)
{
    struct Case {
        int move; // 0: none
        int enter;
        const char* line;
    };
    const Case cases[] = {
        {0, Qt::Key_Return, "R; 70;=; -90;=; 5;=; 10;=; 5;="},
        {Qt::Key_Down, Qt::Key_Enter, "R; 130;=; 90;=; 5;=; 10;=; 5;="},
        {Qt::Key_Up, Qt::Key_Return, "R"}, // Up on the first entry leaves only the typed word
    };
    for (const Case& c : cases) {
        editor->clear();
        type("R");
        if (c.move)
            press(c.move);
        press(c.enter);
        EXPECT_EQ(text(), c.line) << "no line break";
        EXPECT_FALSE(popupOpen());
    }
}

TEST_F(CommandEditors, WordsThatAreNoCommandKeyOfferNothing)
{
    struct Case {
        const char* typed;
        bool open;
    };
    const Case cases[] = {{"r", false}, {"70", false}, {"L", true}, {"LE", false}, {"C; 70;=", false}, {"X", true}};
    for (const Case& c : cases) {
        editor->clear();
        type(c.typed);
        EXPECT_EQ(popupOpen(), c.open) << c.typed;
        if (popupOpen())
            press(Qt::Key_Escape);
    }
}

TEST_F(CommandEditors, TabNeverTypesAndClosesThePopup)
{
    press(Qt::Key_Tab);
    EXPECT_EQ(text(), "");
    type("R");
    ASSERT_TRUE(popupOpen());
    press(Qt::Key_Tab);
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(text(), "R");
}

TEST_F(CommandEditors, EnterWithThePopupClosedStartsANewLine)
{
    type("S; 70;70");
    if (popupOpen())
        press(Qt::Key_Escape);
    press(Qt::Key_Return);
    type("(x)");
    EXPECT_EQ(text(), "S; 70;70\n(x)");
}

TEST_F(CommandEditors, ACompletedLineRecalculatesTheBlock)
{
    int runs = 0;
    w->stepObserver = [&](std::string_view step, int) { runs += step == "fnBloc"; };
    type("S");
    press(Qt::Key_Return);
    EXPECT_EQ(text(), "S; 70;70");
    EXPECT_EQ(runs, 2) << "the typed key, then the inserted rest";
}

TEST_F(CommandEditors, SparLineOffersTheTemplateOfItsLetter)
{
    QLineEdit* spar = w->sparCommand;
    for (int i = 0; i < w->tabs->count(); ++i)
        if (w->tabs->widget(i)->isAncestorOf(spar))
            w->tabs->setCurrentIndex(i);
    // The spar line shows only while a spar or slot cut is chosen.
    QTest::keyClick(w->cbCutType, Qt::Key_Down);
    ASSERT_TRUE(spar->isVisible());
    spar->setFocus();
    QCompleter* completer = spar->completer();
    ASSERT_NE(dynamic_cast<MyQLineEditCompleter*>(completer), nullptr);
    const auto typeLine = [&](const char* text) {
        if (completer->popup()->isVisible())
            QTest::keyClick(completer->popup(), Qt::Key_Escape);
        spar->clear();
        for (const char* c = text; *c; ++c) {
            QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : spar;
            QTest::keyClicks(target, QString(QChar(*c)));
        }
    };
    struct Case {
        const char* typed;
        const char* offered;
    };
    const Case cases[] = {
        {"C", "C; -90;=; 5;=; 10;="},
        {"C; -9", "C; -90;=; 5;=; 10;="},
        {"C; -8", nullptr},
        {"S", nullptr},
        {"X", nullptr},
        {"c", nullptr},
        {"T", "T; -90;=; 5;=; 10;=; 10;="},
    };
    for (const Case& c : cases) {
        typeLine(c.typed);
        EXPECT_EQ(completer->popup()->isVisible(), c.offered != nullptr) << c.typed;
        if (c.offered) {
            EXPECT_EQ(completer->currentCompletion().toStdString(), c.offered) << c.typed;
        }
    }
    // Choosing the offer replaces the line.
    typeLine("D");
    ASSERT_TRUE(completer->popup()->isVisible());
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(spar->text().toStdString(), "D; -90;=; 5;=; 10;=");
}

} // namespace
} // namespace plumex::test
