// The main window started on a private installation root, offscreen: what a
// first start, a start with a start-up project and a start over broken
// settings files leave behind, and the window's own bookkeeping.
#include "app/main_window.hpp"

#include "files/app_settings.hpp"
#include "files/project_file.hpp"
#include "tests/app/app_fixture.hpp"
#include "tests/support/file_permissions.hpp"
#include "tests/support/naca.hpp"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <sys/stat.h>

namespace plumex::test {
namespace {

// The settings file as the file functions write it for the default form in
// that language, with no folder remembered.
std::string defaultSettings(int language)
{
    TestRoot scratch;
    SettingsWindow s;
    s.form.setCurrentIndex("cbLanguage", language);
    saveAppConfigToFile(s.w, scratch / "application.ini");
    return scratch.read("application.ini");
}

TEST(MainWindowStart, FirstStartIsEmptyAndWritesTheSettings)
{
    TestRoot root;
    RecordedBoxes boxes;
    auto w = startWindow(root);
    const WingData& d = w->core().data;
    for (const auto* list : {&d.oRootX, &d.oRootY, &d.oTipX, &d.oTipY, &d.tRootX, &d.pRootX, &d.oSimRX, &d.wireRX,
                             &d.GX, &d.DY, &d.speed, &d.feed, &d.sparRX, &d.sparWireTY})
        EXPECT_TRUE(list->empty());
    EXPECT_TRUE(d.oRootS.empty());
    EXPECT_TRUE(d.oTipS.empty());
    EXPECT_EQ(d.nameRoot, "");
    EXPECT_EQ(d.nameTip, "");
    EXPECT_EQ(d.oRootSynchroCount, 0);
    EXPECT_EQ(d.oTipSynchroCount, 0);
    EXPECT_EQ(d.gcode, "");
    EXPECT_EQ(d.sparGcode, "");
    EXPECT_EQ(w->tBaudrate->currentText(), "115200");
    EXPECT_EQ(w->tComPort->currentText(), "Select port");
    EXPECT_EQ(w->lblProjectFile->text(), ". . . .");
    EXPECT_EQ(root.read("application.ini"), defaultSettings(0));
    EXPECT_EQ(w->windowTitle(), "Corvane Plumex v1.0.1.0");
    EXPECT_FALSE(w->dataChanged);
    EXPECT_EQ(w->applicationPath(), root.path().string());
    EXPECT_EQ(w->files().iniStartFile, (root / "startup.ini").string());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(MainWindowStart, SevenTabsWithTheMachinePartsHidden)
{
    TestRoot root;
    auto w = startWindow(root);
    w->show();
    ASSERT_EQ(w->tabs->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->tabs->isTabVisible(i), i != 4 && i != 6) << "tab " << i;
    EXPECT_EQ(w->tabs->widget(4), w->tabGuillotine);
    EXPECT_EQ(w->tabs->widget(6), w->tabCredits);
    for (QWidget* hidden : {static_cast<QWidget*>(w->groupBox_11), static_cast<QWidget*>(w->pbCut),
                            static_cast<QWidget*>(w->pbCutCancel)})
        EXPECT_FALSE(hidden->isVisibleTo(w.get())) << hidden->objectName().toStdString();
    EXPECT_EQ(w->tabs->currentIndex(), 0) << "the first periodic call ends the view fitting";
    EXPECT_FALSE(w->redraw);
}

TEST(MainWindowStart, FrenchStartKeepsTheTitle)
{
    TestRoot root;
    installFrench(root);
    root.put("application.ini", "[Application]\ncblanguage = 1\n");
    RecordedBoxes boxes;
    auto w = startWindow(root);
    EXPECT_EQ(w->language, "fr");
    EXPECT_EQ(w->cbLanguage->currentIndex(), 1);
    EXPECT_EQ(w->windowTitle(), "Corvane Plumex v1.0.1.0");
    EXPECT_NE(w->tabs->tabText(0), "Project && Profiles") << "the form speaks French";
    EXPECT_NE(w->tComPort->itemText(0), "Select port") << "the port prompt too";
    EXPECT_EQ(root.read("application.ini"), defaultSettings(1));
    EXPECT_TRUE(boxes.boxes.empty());

    // And back to English: the title stays, so does the settings file's form.
    w->cbLanguage->setCurrentIndex(0);
    w->changeLanguage();
    EXPECT_EQ(w->windowTitle(), "Corvane Plumex v1.0.1.0");
    EXPECT_EQ(w->language, "en");
    EXPECT_EQ(root.read("application.ini"), defaultSettings(0));
    EXPECT_EQ(w->tComPort->itemText(0), "Select port");

    // A port in the list keeps its name through a switch.
    w->tComPort->insertItem(0, "/dev/ttyUSB0");
    w->cbLanguage->setCurrentIndex(1);
    w->changeLanguage();
    EXPECT_EQ(w->tComPort->itemText(0), "/dev/ttyUSB0");
    w->cbLanguage->setCurrentIndex(0);
    w->changeLanguage(); // the translator lives with the application: English for the next tests
}

// The warning is Qt's own box on the main window, answered with a click on
// its one button while the start waits for it.
TEST(MainWindowStart, FrenchWithoutItsTextsWarnsAndStaysEnglish)
{
    TestRoot root;
    root.put("application.ini", "[Application]\ncblanguage = 1\n");
    RecordedBoxes tkBoxes;
    AnsweredQtBoxes qtBoxes;
    auto w = startWindow(root);
    ASSERT_EQ(qtBoxes.boxes.size(), 1u);
    const AnsweredQtBoxes::Box& box = qtBoxes.boxes[0];
    EXPECT_EQ(box.title, "Warning");
    EXPECT_EQ(box.text, "File Corvane_main_fr.qm not found !");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.parent, w.get());
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_TRUE(tkBoxes.boxes.empty()) << "not the Tk box";
    EXPECT_EQ(w->windowTitle(), "Corvane Plumex v1.0.1.0");
    EXPECT_EQ(w->tabs->tabText(0), "Project && Profiles");
}

// A window taken apart while it is still shown, the focus in a profile name
// field being edited: the field finishes its editing as the window goes,
// and by then no handler of the window may run (its members are gone).
TEST(MainWindowEnd, DestroyedWhileShownWithFocusInANameField)
{
    TestRoot root;
    putStartupProject(root, naca4("2412", 61), naca4("0012", 61));
    auto w = startWindow(root);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->rootProfileName->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w->rootProfileName->hasFocus());
    QTest::keyClicks(w->rootProfileName, " edited");
    int finished = 0;
    QObject::connect(w->rootProfileName, &QLineEdit::editingFinished, [&finished] { ++finished; });
    w.reset();
    EXPECT_GE(finished, 1) << "the field finished its editing while the window went";
}

TEST(MainWindowStart, StartupProjectIsLoadedAndCalculatedOnce)
{
    TestRoot root;
    putStartupProject(root, naca4("2412", 61), naca4("0012", 61), "/dev/ttyUSB0");
    auto w = startWindow(root);
    const WingData& d = w->core().data;
    EXPECT_EQ(w->tComPort->currentText(), "/dev/ttyUSB0") << "the project's port replaces the default";
    EXPECT_EQ(w->tBaudrate->currentText(), "38400");
    EXPECT_EQ(d.oRootX.size(), 61u);
    EXPECT_EQ(d.oTipY.size(), 61u);
    EXPECT_EQ(d.nameRoot, "NACA 2412");
    EXPECT_EQ(d.oRootSynchroCount, d.oTipSynchroCount);
    EXPECT_FALSE(d.pRootX.empty());
    EXPECT_FALSE(d.gcode.empty()) << "the first calculation ran";
    EXPECT_FALSE(w->dataChanged) << "a start counts as unchanged";
    EXPECT_FALSE(w->files().skipChanges);
}

TEST(MainWindowStart, ProfileOfOnePointIsNotCalculated)
{
    TestRoot root;
    Airfoil one = naca4("2412", 61);
    one.x.resize(1);
    one.y.resize(1);
    one.s.resize(1);
    putStartupProject(root, one, naca4("0012", 61));
    auto w = startWindow(root);
    const WingData& d = w->core().data;
    EXPECT_EQ(d.oRootX.size(), 1u);
    EXPECT_TRUE(d.tRootX.empty());
    EXPECT_TRUE(d.gcode.empty());
    EXPECT_FALSE(w->dataChanged);
}

// Settings files that cannot be read or written: defaults, one log line,
// and the window opens.
TEST(MainWindowStart, BrokenSettingsFilesNeverStopTheStart)
{
    struct Case {
        const char* name;
        void (*prepare)(const TestRoot&);
        int logLines;
    };
    const Case cases[] = {
        {"application.ini unreadable bytes",
         [](const TestRoot& r) { r.put("application.ini", "[Application]\ncblanguage = \x81\n"); }, 1},
        {"application.ini a directory",
         [](const TestRoot& r) { std::filesystem::create_directory(r / "application.ini"); }, 2},
        {"startup.ini unreadable bytes", [](const TestRoot& r) { r.put("startup.ini", "[Profil]\nroot\x81 = [\n"); },
         1},
        {"startup.ini not settings text", [](const TestRoot& r) { r.put("startup.ini", "no section\n"); }, 1},
        {"startup.ini a directory", [](const TestRoot& r) { std::filesystem::create_directory(r / "startup.ini"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRoot root;
        c.prepare(root);
        CapturedErrors errors;
        RecordedBoxes boxes;
        std::unique_ptr<MainWindow> w;
        ASSERT_NO_THROW(w = startWindow(root));
        w->show();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->cbLanguage->currentIndex(), 0);
        EXPECT_TRUE(w->core().data.oRootX.empty());
        EXPECT_EQ(errors.lines(), c.logLines) << errors.text();
    }
}

TEST(MainWindowStart, RootWithoutWritePermissionNeverStopsTheStart)
{
    TestRoot root;
    acceptAgreement(root);
    ASSERT_EQ(chmod(root.path().c_str(), 0555), 0);
    CapturedErrors errors;
    RecordedBoxes boxes;
    std::unique_ptr<MainWindow> w;
    {
        const PermissionsApply permissions;
        ASSERT_TRUE(permissions.active()) << "file permissions cannot be made to apply here";
        ASSERT_NO_THROW(w = startWindow(root));
    }
    chmod(root.path().c_str(), 0755);
    EXPECT_EQ(errors.lines(), 1) << errors.text();
    ASSERT_EQ(boxes.boxes.size(), 1u) << "the settings that cannot be saved are told once";
    EXPECT_EQ(boxes.boxes[0].title, "Warning");
    EXPECT_EQ(boxes.boxes[0].style, 1);
}

TEST(MainWindowFiles, DialogPathsAndRememberedFolders)
{
    TestRoot root;
    auto w = startWindow(root);
    const DefaultFolders& d = w->defaultFolders();
    EXPECT_EQ(w->checkFilePath("", d.project), (root / "Projects").string());
    std::filesystem::remove(root / "Machines");
    EXPECT_EQ(w->checkFilePath("", d.machine), root.path().string());
    EXPECT_EQ(d.complexes, (root / "Projects").string());

    w->saveFilePath("project", "C:/w/wing.txt");
    EXPECT_EQ(w->core().data.lastProjectFileName, "C:/w/wing.txt");
    EXPECT_EQ(w->files().lastProjectFolder, "C:/w");
    EXPECT_NE(root.read("application.ini").find("userpathproject = C:/w\r\n"), std::string::npos);

    std::filesystem::remove(root / "application.ini");
    w->saveFilePath("unknown", "/x/y.txt");
    EXPECT_EQ(w->core().data.lastProjectFileName, "C:/w/wing.txt");
    EXPECT_NE(root.read("application.ini").find("userpathproject = C:/w\r\n"), std::string::npos)
        << "an unknown kind still rewrites the settings file";
}

TEST(MainWindowThreads, PortPresenceIsShownAndMessagesReachThePane)
{
    TestRoot root;
    auto ports = std::make_shared<FakePorts>();
    ports->set({"/dev/ttyUSB0", "/dev/ttyACM3"});
    auto w = startWindow(root, ports);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->connected->text() == "OFF"; }, 3000)) << "Select port is no port";
    w->tComPort->insertItem(0, "/dev/ttyACM3");
    w->tComPort->setCurrentIndex(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->connected->text() == "ON"; }, 3000));
    ports->set({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->connected->text() == "OFF"; }, 3000));

    for (int i = 1; i <= 5; ++i)
        w->queueTkGetMsg.put("ok " + std::to_string(i));
    w->periodicCall();
    EXPECT_EQ(w->teMsgBox->toPlainText(), "ok 1\nok 2\nok 3\nok 4\nok 5");
    EXPECT_EQ(w->queueTkGetMsg.size(), 0u);

    w->queueTkSendMsg.put("Something else");
    w->queueTkSendMsg.put("Connect");
    w.reset(); // stops and joins both threads
    const int calls = ports->calls();
    QTest::qWait(1200);
    EXPECT_EQ(ports->calls(), calls) << "no listing after the window is gone";
}

// Writes from code go through the real widgets: the held value comes back and
// the widget's own change signal runs inside the write.
TEST(MainWindowFields, WritesGoThroughTheRealWidgets)
{
    TestRoot root;
    auto w = startWindow(root);
    // The fields alone: the recalculation would write the derived fields.
    w->files().skipChanges = true;
    FormFields& f = w->core().form;
    double seenInside = 0;
    int emitted = 0;
    QObject::connect(w->blocToTableLeft, qOverload<double>(&QDoubleSpinBox::valueChanged), [&](double v) {
        ++emitted;
        seenInside = v;
        f.setValue("blocToTableRight", 1000 - v); // a nested write, as the block handler's
    });
    EXPECT_EQ(f.setValue("blocToTableLeft", 123.456), 123.5);
    EXPECT_EQ(seenInside, 123.5);
    EXPECT_EQ(f.value("blocToTableRight"), 876.5);
    EXPECT_EQ(f.setValue("blocToTableLeft", 123.46), 123.5);
    EXPECT_EQ(emitted, 1) << "a value that stays emits nothing";
    EXPECT_EQ(f.setValue("blocToTableLeft", -1e9), -150);

    f.setTextColor("cutMsg", {255, 0, 0});
    f.setText("cutMsg", "<b>Unable</b>");
    EXPECT_EQ(w->cutMsg->toPlainText(), "<b>Unable</b>") << "messages are plain text";
    EXPECT_EQ(w->cutMsg->textColor(), QColor(255, 0, 0));
    f.setCurrentText("tBaudrate", "9600");
    EXPECT_EQ(f.currentIndex("tBaudrate"), 0);
    f.insertItem("tComPort", 0, "/dev/ttyUSB1");
    EXPECT_EQ(f.currentText("tComPort"), "Select port");
    f.setChecked("rbRightWing", true);
    EXPECT_FALSE(f.isChecked("rbLeftWing"));
    EXPECT_EQ(f.text("sparCommand"), "C; -90;=; 5;=; 10;=");
    EXPECT_THROW(f.value("noSuchField"), std::out_of_range);
    EXPECT_THROW(f.isChecked("cRoot"), std::invalid_argument);
}

// A message written again as it stands is left as it is (no new layout of
// the field); any change of its text, of its colour, or a selection in it,
// and it is written anew, also after a write that went straight to the
// widget.
TEST(MainWindowFields, AMessageWrittenAgainShowsItsLatestTextAndColour)
{
    TestRoot root;
    auto w = startWindow(root);
    w->files().skipChanges = true;
    FormFields& f = w->core().form;
    QTextEdit* box = w->cutMsg;
    int writes = 0;
    QObject::connect(box, &QTextEdit::textChanged, [&writes] { ++writes; });
    const auto shownColour = [box] {
        return box->document()->begin().begin().fragment().charFormat().foreground().color();
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0};
    struct Write {
        Rgb colour;
        const char* text;
        bool rewritten;
    };
    const Write kWrites[] = {
        {red, "Unable", true}, {red, "Unable", false}, {green, "Unable", true},
        {green, "ok", true},   {green, "ok", false},   {red, "ok", true},
    };
    for (const Write& write : kWrites) {
        const int before = writes;
        f.setTextColor("cutMsg", write.colour);
        f.setText("cutMsg", write.text);
        EXPECT_EQ(box->toPlainText().toStdString(), write.text);
        EXPECT_EQ(shownColour(), QColor(write.colour.r, write.colour.g, write.colour.b)) << write.text;
        EXPECT_EQ(writes > before, write.rewritten) << write.text;
    }

    // Straight to the widget, then the same words again through the form.
    box->setTextColor(Qt::green);
    box->setPlainText("ok");
    f.setTextColor("cutMsg", red);
    f.setText("cutMsg", "ok");
    EXPECT_EQ(shownColour(), QColor(255, 0, 0));

    // A selection goes as the message is written.
    box->selectAll();
    const int before = writes;
    f.setTextColor("cutMsg", red);
    f.setText("cutMsg", "ok");
    EXPECT_GT(writes, before);
    EXPECT_FALSE(box->textCursor().hasSelection());
    EXPECT_EQ(shownColour(), QColor(255, 0, 0));
}

// What the user types into the real window is what the core reads.
TEST(MainWindowFields, TypedValuesReachTheCore)
{
    TestRoot root;
    auto w = startWindow(root);
    w->show();
    w->tabs->setCurrentWidget(w->tabTransform);
    QDoubleSpinBox* chord = w->cRoot;
    chord->setFocus();
    QTest::keyClick(chord, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(chord, "312.5");
    QTest::keyClick(chord, Qt::Key_Enter);
    EXPECT_EQ(w->core().form.value("cRoot"), 312.5);
    for (int i = 0; i < w->tabs->count(); ++i)
        if (w->tabs->widget(i)->isAncestorOf(w->rbRightWing))
            w->tabs->setCurrentIndex(i);
    ASSERT_TRUE(w->rbRightWing->isVisible());
    QTest::mouseClick(w->rbRightWing, Qt::LeftButton);
    EXPECT_TRUE(w->core().form.isChecked("rbRightWing"));
    EXPECT_FALSE(w->core().form.isChecked("rbLeftWing"));
}

// Every field the core's tests fake holds a written value exactly as the
// real form does.
TEST(MainWindowFields, RealFormHoldsValuesAsTheCoresFake)
{
    TestRoot root;
    auto w = startWindow(root);
    // The fields alone: the recalculation would write the derived fields.
    w->files().skipChanges = true;
    FormFields& real = w->core().form;
    FakeFields fake;
    for (const FieldSpec& s : fieldTable()) {
        if (s.kind != FieldKind::Double && s.kind != FieldKind::Int)
            continue;
        for (double v : {s.minimum - 1, s.maximum + 1, (s.minimum + s.maximum) / 2 + 0.0049, 0.25, 1e12})
            EXPECT_EQ(real.setValue(s.name, v), fake.setValue(s.name, v)) << s.name << " = " << v;
    }
}

} // namespace
} // namespace plumex::test
