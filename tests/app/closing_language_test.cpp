// The closing guard and the language switch on the real window, offscreen:
// the closing question answered with real key and mouse events on the real
// box, French from the root's _bin folder and back.
#include "app/main_window.hpp"
#include "tests/app/app_fixture.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace plumex::test {
namespace {

// What the user does with the closing question, and what the box showed.
struct Asked {
    // Counts across all boxes, while the members below hold what the latest box showed.
    int times = 0;
    QString title, question, checkText, yes, no;
    bool iconless = false;
};

// Answers every closing question with `act` on the shown box.
void answerWith(MainWindow& w, Asked& asked, std::function<void(QMessageBox&)> act)
{
    // Replaces the window's way of running the box, so a later call for the same window drops the
    // earlier answer. The closure refers to `asked`, which must stay alive as long as the window
    // can still ask; `act` is copied in.
    w.runModalBox = [&asked, act](QMessageBox& box) {
        ++asked.times;
        // Shown without an event loop of its own, so control goes straight on to the action, which
        // sends its click or key to the visible box.
        box.show();
        asked.title = box.windowTitle();
        asked.question = box.text();
        asked.checkText = box.checkBox() ? box.checkBox()->text() : QString();
        asked.yes = box.button(QMessageBox::Yes)->text();
        asked.no = box.button(QMessageBox::No)->text();
        asked.iconless = box.icon() == QMessageBox::NoIcon;
        act(box);
    };
}

void clickYes(QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); }
void clickNo(QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); }
void pressEscape(QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }
void tickAndNo(QMessageBox& box)
{
    // Without a position QTest clicks the centre of the widget, which can lie beyond the tick mark
    // and its text and then does nothing. A point near the left edge hits the mark.
    QTest::mouseClick(box.checkBox(), Qt::LeftButton, {}, QPoint(5, 5));
    clickNo(box);
}

TEST(ClosingGuard, AsksOnlyAfterAChange)
{
    TestRoot root;
    putStartupProject(root, naca4("2412", 61), naca4("0012", 61));
    auto w = startWindow(root);
    w->show();
    Asked asked;
    answerWith(*w, asked, clickNo);
    EXPECT_TRUE(w->close()) << "right after start";
    EXPECT_EQ(asked.times, 0);

    // The accepted close only hid the window; the test still owns the object and can show it
    // again.
    w->show();
    // A spin box signals only a real change, so 250 must differ from the value the window started
    // with, or there would be nothing to ask about.
    w->cRoot->setValue(250);
    EXPECT_FALSE(w->close()) << "No keeps the window";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(asked.times, 1);
    EXPECT_EQ(asked.title, "Project not saved");
    EXPECT_EQ(asked.question, "Do you really want to quit ?");
    EXPECT_EQ(asked.checkText, "Do not show this message again");
    EXPECT_EQ(asked.yes, "Yes");
    EXPECT_EQ(asked.no, "No");
    EXPECT_TRUE(asked.iconless);
    EXPECT_EQ(w->cRoot->value(), 250);
    EXPECT_TRUE(w->dataChanged);

    // The refused close left dataChanged set, so the same edit raises the question again.
    answerWith(*w, asked, pressEscape);
    EXPECT_FALSE(w->close()) << "Escape counts as No";
    EXPECT_EQ(asked.times, 2);

    answerWith(*w, asked, clickYes);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(asked.times, 3);
    EXPECT_FALSE(w->storeCloseWarning);
}

TEST(ClosingGuard, DoNotShowAgainHoldsForTheRun)
{
    TestRoot root;
    auto w = startWindow(root);
    w->show();
    w->dataChanged = true;
    Asked asked;
    answerWith(*w, asked, tickAndNo);
    // The tick is stored although the answer is No, so the next close goes through without a
    // question even with dataChanged still set.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->storeCloseWarning);
    EXPECT_TRUE(w->close()) << "no question any more";
    EXPECT_EQ(asked.times, 1);

    // Same root folder, new window: a flag saved to disk would show up here as a missing question.
    // The handler belongs to one window and has to be set again.
    auto again = startWindow(root);
    again->show();
    again->dataChanged = true;
    answerWith(*again, asked, clickNo);
    EXPECT_FALSE(again->close()) << "a new run asks again";
    EXPECT_EQ(asked.times, 2);
}

// Every translatable text the form shows: tab titles, then every label,
// button, group box title and tool tip, by object name.
std::map<QString, QString> formTexts(MainWindow& w)
{
    // Keys are "tab0" and so on, a widget's object name, or that name with ".tip". Widgets without
    // a name are left out, as nothing would identify them in a second snapshot; kinds other than
    // the three below give only their tool tip.
    std::map<QString, QString> texts;
    for (int i = 0; i < w.tabs->count(); ++i)
        texts["tab" + QString::number(i)] = w.tabs->tabText(i);
    for (QWidget* widget : w.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name.isEmpty())
            continue;
        texts[name + ".tip"] = widget->toolTip();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts[name] = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts[name] = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts[name] = group->title();
    }
    return texts;
}

TEST(LanguageSwitch, FrenchAndBackRestoresEveryText)
{
    TestRoot root;
    installFrench(root);
    RecordedBoxes boxes;
    auto w = startWindow(root);
    const auto english = formTexts(*w);
    w->tComPort->insertItem(0, "/dev/ttyUSB1");
    w->tComPort->setCurrentIndex(0);
    w->grblStatus->setText("Idle");

    w->cbLanguage->setCurrentIndex(1); // through the wired signal
    EXPECT_EQ(w->language, "fr");
    EXPECT_NE(w->tabs->tabText(0), english.at("tab0"));
    EXPECT_EQ(w->tComPort->itemText(0), "/dev/ttyUSB1") << "the stored port survives";
    EXPECT_EQ(w->tComPort->currentText(), "/dev/ttyUSB1");
    EXPECT_EQ(w->grblStatus->text(), "Idle") << "the machine's status is put back";
    // Read while the window is still open, so the choice must be saved at the switch itself.
    EXPECT_EQ(root.read("application.ini").find("cblanguage = 1\r\n") != std::string::npos, true);

    // The closing question speaks French.
    w->show();
    w->dataChanged = true;
    Asked asked;
    answerWith(*w, asked, clickNo);
    EXPECT_FALSE(w->close());
    // Equality with the label alone would also hold if both had stayed English; the next check
    // rules that out.
    EXPECT_EQ(asked.title, w->txt_ClosingWarning_Title->text());
    EXPECT_NE(asked.title, "Project not saved");
    EXPECT_NE(asked.question, "Do you really want to quit ?");
    EXPECT_NE(asked.no, "No");

    w->cbLanguage->setCurrentIndex(0);
    EXPECT_EQ(w->language, "en");
    auto back = formTexts(*w);
    back.erase("tComPort.tip"); // unchanged anyway; listed for symmetry
    for (const auto& [name, text] : english)
        if (back.count(name)) {
            EXPECT_EQ(back.at(name), text) << name.toStdString();
        }
    EXPECT_TRUE(boxes.boxes.empty());
    w->dataChanged = false;
}

// Only the one path is tried: the file beside _bin, or under a name that
// Qt's own search would also take, brings the warning (Qt's box on the main
// window) and the form stays English.
TEST(LanguageSwitch, FrenchTextsOnlyFromTheirOnePath)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        fs::path place; // where the texts are put instead, under the root
    };
    const Case cases[] = {
        {"in the root while _bin exists", "Corvane_main_fr.qm"},
        {"with .qm added", "_bin/Corvane_main_fr.qm.qm"},
        {"without the language", "_bin/Corvane_main.qm"},
        {"the shortest name", "_bin/Corvane.qm"},
        {"without a suffix", "_bin/Corvane_main_fr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRoot root;
        installFrench(root);
        // Moved, not copied, so nothing is left at the expected path.
        fs::rename(root / "_bin" / "Corvane_main_fr.qm", root / c.place);
        RecordedBoxes tkBoxes;
        auto w = startWindow(root);
        const QString tab0 = w->tabs->tabText(0);
        // Has to exist before the switch: the warning blocks inside setCurrentIndex until the
        // timer clicks its button.
        AnsweredQtBoxes qtBoxes;
        w->cbLanguage->setCurrentIndex(1);
        // Ends the test when no box came, since the checks below read element 0.
        ASSERT_EQ(qtBoxes.boxes.size(), 1u);
        EXPECT_EQ(qtBoxes.boxes[0].title, "Warning");
        EXPECT_EQ(qtBoxes.boxes[0].text, "File Corvane_main_fr.qm not found !");
        EXPECT_EQ(qtBoxes.boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(qtBoxes.boxes[0].parent, w.get());
        EXPECT_TRUE(tkBoxes.boxes.empty());
        EXPECT_EQ(w->tabs->tabText(0), tab0) << "the form stays English";
        // The choice is kept and saved even though its texts could not be loaded.
        EXPECT_EQ(w->cbLanguage->currentIndex(), 1);
        EXPECT_NE(root.read("application.ini").find("cblanguage = 1\r\n"), std::string::npos);
        w->cbLanguage->setCurrentIndex(0);
    }
}

TEST(LanguageSwitch, AStoredIndexOutsideTheListMeansFrench)
{
    TestRoot root;
    installFrench(root);
    // Put there before the start, because the window reads it then. The list has no entry 7, so
    // the combo box falls to -1, Qt's index for no selection, and -1 replaces 7 in the file.
    root.put("application.ini", "[Application]\ncblanguage = 7\n");
    RecordedBoxes boxes;
    auto w = startWindow(root);
    EXPECT_EQ(w->cbLanguage->currentIndex(), -1);
    EXPECT_EQ(w->langIndex, -1);
    EXPECT_EQ(w->language, "fr");
    // The doubled ampersand is how Qt writes a literal one in a tab title.
    EXPECT_NE(w->tabs->tabText(0), "Project && Profiles");
    EXPECT_NE(root.read("application.ini").find("cblanguage = -1\r\n"), std::string::npos);
    EXPECT_TRUE(boxes.boxes.empty());
    w->cbLanguage->setCurrentIndex(0);
}

} // namespace
} // namespace plumex::test
