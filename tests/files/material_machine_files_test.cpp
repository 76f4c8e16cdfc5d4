/*
 * Saves and loads material and machine settings as files under a test root and compares the file
 * text and the form fields. A round trip fills one SettingsWindow, saves it and loads the file
 * into a second, fresh one, so a field that was not carried over shows its default. The form's
 * change hooks reveal which handlers a load runs, and a refused save or load must leave the file
 * or the fields as they were.
 */
#include "files/material_machine_files.hpp"

#include "files/project_file.hpp"
#include "tests/files/settings_window.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plumex {
namespace {

using test::crlf;
using test::SettingsWindow;
using test::TestRoot;

TEST(MaterialFile, WritesTheMaterialSectionAloneOverAnyFile)
{
    TestRoot root;
    SettingsWindow win;
    win.form.setText("mName", "XPS 30 kg/m³");
    saveProjectToFile(win.w, root / "job.txt");
    // The material file replaces the whole project file instead of merging into it. The ³ typed as
    // UTF-8 is stored as the single byte B3.
    saveMaterialToFile(win.w, root / "job.txt");
    EXPECT_EQ(root.read("job.txt"),
              crlf("[Material]\n"
                   "mspeednorm = 2.0\n"
                   "mspeedhalf = 1.0\n"
                   "mspeedmin = 0.5\n"
                   "mspeedmax = 2.5\n"
                   "mradspnorm = 0.8\n"
                   "mradsphalf = 1.5\n"
                   "mheatspnorm = 80.0\n"
                   "mname = XPS 30 kg/m\xB3\n"
                   "mhotwire = NiCr, 800 mm x 0.3 mm, 24 V\n"
                   "\n"));
}

TEST(MaterialFile, LoadRunsTheHandlersOfChangedFieldsThenTheShapeHandlerOnce)
{
    TestRoot root;
    // mspeedhalf repeats the field's 1.0 and so runs no handler, while mspeednorm goes from 2.0 to
    // 3 and mradspnorm from 0.8 to 0.9.
    root.put("foam.txt", "[Material]\nmspeednorm = 3\nmspeedhalf = 1.0\nmradspnorm = 0.9\nmname = EPS\n");
    SettingsWindow win;
    std::vector<std::string> events;
    bool held = false;
    win.form.onValueChanged = [&](std::string_view n) {
        events.emplace_back(n);
        // Once true it stays true, so a single handler run under skipChanges is caught.
        held = held || win.files.skipChanges;
    };
    win.form.onChanged = win.form.onValueChanged;
    win.w.fnTransform = [&] { events.emplace_back("fnTransform"); };
    getMaterialFromFile(win.w, root / "foam.txt");
    EXPECT_THAT(events, ::testing::ElementsAre("mSpeedNorm", "mRadSpNorm", "mName", "fnTransform"));
    EXPECT_FALSE(held) << "material loads do not hold the handlers";
    EXPECT_EQ(win.form.value("mSpeedNorm"), 3.0);
    EXPECT_EQ(win.form.text("mName"), "EPS");

    // A file that fails as a whole sets nothing and runs nothing.
    events.clear();
    // The repeated key refuses the file before any field is set, even though the first mspeednorm
    // would be valid alone.
    root.put("bad.txt", "[Material]\nmspeednorm = 4\nmspeednorm = 5\n");
    EXPECT_THROW(getMaterialFromFile(win.w, root / "bad.txt"), SettingsError);
    EXPECT_TRUE(events.empty());
}

TEST(MaterialFile, TakesItsSectionFromAProjectAndNothingFromAMachineFile)
{
    TestRoot root;
    SettingsWindow source;
    source.form.setValue("mHeatSpNorm", 55);
    source.form.setValue("cRoot", 321);
    source.form.setValue("tableYY", 900);
    // The project carries 55, 321 and 900, but a material load takes only the 55; cRoot and
    // tableYY keep their defaults of 200 and 600.
    saveProjectToFile(source.w, root / "job.txt");
    saveTableToFile(source.w, root / "machine.txt");

    SettingsWindow win;
    getMaterialFromFile(win.w, root / "job.txt");
    EXPECT_EQ(win.form.value("mHeatSpNorm"), 55.0);
    EXPECT_EQ(win.form.value("cRoot"), 200.0);
    EXPECT_EQ(win.form.value("tableYY"), 600.0);

    SettingsWindow other;
    int changes = 0;
    other.form.onValueChanged = [&](std::string_view) { ++changes; };
    other.form.onChanged = [&](std::string_view) { ++changes; };
    getMaterialFromFile(other.w, root / "machine.txt");
    EXPECT_EQ(changes, 0);
}

TEST(MachineFile, RoundTripSetsEveryMachineFieldButNotTheCuttingSpeed)
{
    TestRoot root;
    SettingsWindow source;
    test::FakeFields& f = source.form;
    const char* numbers[] = {"tableYY", "tableYG",     "tableYD",    "MaxDiag",    "cMaxY",    "cMaxZ",    "vMaxY",
                             "vMaxZ",   "tHeatingMax", "tSvalueMin", "tSvalueMax", "tPreHeat", "tPostHeat"};
    // tableYY goes from 600 to 600 / 2 + 0.2 = 300.2, so a load that skipped it would leave the
    // default showing.
    for (const char* n : numbers)
        f.setValue(n, f.value(n) / 2 + 0.2);
    const char* lines[] = {"tName",     "gCodeStart1", "gCodeStart2", "gCodeStart3", "gCodeStart4",
                           "gCodeEnd1", "gCodeEnd2",   "gCodeEnd3",   "gCodeEnd4"};
    for (const char* n : lines)
        f.setText(n, std::string("M5 ; ") + n);
    f.setText("gCodeLetters", "XYUV");
    f.insertItem("tComPort", 0, "/dev/ttyACM0");
    f.setCurrentIndex("tComPort", 0);
    f.setCurrentText("tBaudrate", "115200");
    f.setValue("vCut", 7.5);
    saveTableToFile(source.w, root / "m.txt");
    const std::string text = root.read("m.txt");
    EXPECT_EQ(text.rfind("[Table]\r\ntableyy = 300.2\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\ntpostheat = 1.2\r\nvcut = 7.5\r\ngcodestart1 = M5 ; gCodeStart1\r\n"), std::string::npos);
    // The 26 keys are 13 numbers, 9 text lines, the letters, the port, the baud rate and the
    // cutting speed.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 28) << "header, 26 keys, empty line";

    SettingsWindow win;
    getTableFromFile(win.w, root / "m.txt");
    for (const char* n : numbers)
        EXPECT_EQ(win.form.value(n), f.value(n)) << n;
    for (const char* n : lines)
        EXPECT_EQ(win.form.text(n), f.text(n)) << n;
    EXPECT_EQ(win.form.text("gCodeLetters"), "XYUV");
    EXPECT_EQ(win.form.currentText("tComPort"), "/dev/ttyACM0");
    EXPECT_EQ(win.form.currentText("tBaudrate"), "115200");
    EXPECT_EQ(win.form.value("vCut"), 2.0) << "the cutting speed is never read from a machine file";

    // Opening it again adds the port a second time.
    getTableFromFile(win.w, root / "m.txt");
    EXPECT_THAT(win.form.items("tComPort"), ::testing::ElementsAre("/dev/ttyACM0", "/dev/ttyACM0", "Select port"));
}

TEST(MachineFile, UnknownBaudRateKeepsTheChoice)
{
    TestRoot root;
    // 250000 is not among the choices, so the selection stays at 57600, yet the rest of the
    // section is still loaded.
    root.put("m.txt", "[Table]\ntbaudrate = 250000\ntname = Big cutter\n");
    SettingsWindow win;
    win.form.setCurrentText("tBaudrate", "57600");
    getTableFromFile(win.w, root / "m.txt");
    EXPECT_EQ(win.form.currentText("tBaudrate"), "57600");
    EXPECT_EQ(win.form.text("tName"), "Big cutter");
}

TEST(MachineFile, SinglePercentRefusesTheSaveAndKeepsTheFile)
{
    TestRoot root;
    const auto path = root.put("m.txt", "[Table]\ntname = kept\n");
    SettingsWindow win;
    win.form.setText("gCodeEnd3", "M5 ; heat 0%");
    // The text must be refused before the file is opened for writing, or the old content would be
    // lost.
    EXPECT_THROW(saveTableToFile(win.w, path), SettingsError);
    EXPECT_EQ(root.read("m.txt"), "[Table]\ntname = kept\n");
    // %% stands for one percent sign in the file and reads back as a single %, so the loaded text
    // differs from the saved field.
    win.form.setText("gCodeEnd3", "M5 ; heat 0%%");
    saveTableToFile(win.w, path);
    SettingsWindow back;
    getTableFromFile(back.w, path);
    EXPECT_EQ(back.form.text("gCodeEnd3"), "M5 ; heat 0%");
}

} // namespace
} // namespace plumex
