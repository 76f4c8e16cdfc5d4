// The project, material, machine and G-code commands of the main window:
// one file dialog each, the file functions around it, the project label and
// the unsaved-changes flag.
#include "app/main_window.hpp"
#include "app/port_watcher.hpp"
#include "files/atomic_write.hpp"
#include "files/codepage.hpp"
#include "files/material_machine_files.hpp"
#include "files/msg_box.hpp"
#include "files/project_file.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <exception>
#include <filesystem>

namespace plumex {

namespace {

const QString kProjectFilters = QStringLiteral("Project files (*.txt);;All files (*.*)");
// Repeats the first entry of the list above exactly, since Qt preselects a filter by its text.
const QString kProjectFilter = QStringLiteral("Project files (*.txt)");
const QString kMaterialFilters = QStringLiteral("Material files (*.txt);;All files (*.*)");
const QString kMaterialFilter = QStringLiteral("Material files (*.txt)");
const QString kMachineFilters = QStringLiteral("Machine files (*.txt);;All files (*.*)");
const QString kMachineFilter = QStringLiteral("Machine files (*.txt)");

// The project label: the file name without its folder, every ".txt" taken
// out (letter case counts).
QString projectLabel(const std::string& path)
{
    // On a system with "/" as separator, filename() leaves backslashes alone, so
    // "C:\work\wing.txt" is cut down by hand to "wing.txt" and then to "wing". The ending is
    // removed wherever it stands: "wing.txt.old" gives "wing.old".
    std::string name = std::filesystem::path(path).filename().string();
    const auto slash = name.find_last_of('\\');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    for (std::size_t at; (at = name.find(".txt")) != std::string::npos;)
        name.erase(at, 4);
    return QString::fromStdString(name);
}

} // namespace

void MainWindow::setFileDialogs(std::shared_ptr<FileDialogs> dialogs)
{
    // A null provider selects Qt's dialogs, so askFile can use dialogs_ without a check.
    dialogs_ = dialogs ? std::move(dialogs) : qtFileDialogs();
}

// Builds the request for every file command. An empty result means the user cancelled, and each
// caller then returns before it changes anything.
std::string MainWindow::askFile(bool save, const char* title, const QString& filters, const QString& selectedFilter,
                                const std::string& lastFileName, const std::string& defaultFolder)
{
    FileDialogRequest request;
    request.save = save;
    request.title = QString::fromUtf8(title);
    request.startPath = QString::fromStdString(checkFilePath(lastFileName, defaultFolder));
    request.filters = filters;
    request.selectedFilter = selectedFilter;
    return dialogs_->choose(this, request).toStdString();
}

// Runs one file operation and turns an exception into a log line, a message and false. Callers go
// on to labels, stored paths and flags only after true, so a failed file is never remembered as
// the current one.
bool MainWindow::fileStep(const std::string& what, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        // Logged before the message box, so the reason is on record even if the box cannot be
        // shown.
        logErrorLine(what + ": " + e.what());
        showMessage("File error", what + "\n" + e.what(), 0);
    } catch (...) {
        logErrorLine(what + ": unknown failure");
        showMessage("File error", what, 0);
    }
    return false;
}

// A box that fails with a standard exception is only logged, so reporting one error does not raise
// another out of fileStep.
void MainWindow::showMessage(const std::string& title, const std::string& text, int style)
{
    try {
        MsgBox(title, text, style);
    } catch (const std::exception& e) {
        logErrorLine("Message box \"" + title + "\": " + e.what());
    }
}

void MainWindow::uploadProject()
{
    step("uploadProject");
    const std::string file = askFile(false, "Select project file", kProjectFilters, kProjectFilter,
                                     core_->data.lastProjectFileName, defaults_.project);
    if (file.empty())
        return;
    // Raised around both the unscaling and the reading, and lowered before the result is tested,
    // so a failed read does not leave it on.
    files_.skipChanges = true;
    // Scaling is switched off and scaleOProfiles run before the file is read, so this stays done
    // even when the read then fails.
    cbScaleProfiles->setChecked(false);
    scaleOProfiles();
    const bool read = fileStep("Unable to read " + file, [&] { getProjectFromFile(*filesView_, file); });
    files_.skipChanges = false;
    // After a failed read the label, the stored path and the unsaved-changes flag keep their
    // values.
    if (!read)
        return;
    lblProjectFile->setText(projectLabel(file));
    // Remembered before the recalculation, so that the program it makes
    // names this project in its header.
    saveFilePath("project", file);
    runHandler("calculateAndDrawAll", [this] { calculateAndDrawAll(); });
    // Cleared last, so whatever the recalculation did to the flag, a project just loaded counts as
    // unchanged and closing the window asks nothing.
    dataChanged = false;
}

void MainWindow::saveProject()
{
    step("saveProject");
    const std::string file =
        askFile(true, "Save project", QStringLiteral("Project files (*.txt);;All files (*.*);;Ini files (*.ini)"),
                kProjectFilter, core_->data.lastProjectFileName, defaults_.project);
    if (file.empty())
        return;
    // Unlike the later steps, this is not undone by a failed save: the box stays cleared.
    cbScaleProfiles->setChecked(false);
    scaleOProfiles();
    // A project that was not written stays unsaved.
    if (!fileStep("Unable to save " + file, [&] { saveProjectToFile(*filesView_, file); }))
        return;
    lblProjectFile->setText(projectLabel(file));
    saveFilePath("project", file);
    dataChanged = false;
}

// Leaves dataChanged and the project label alone; only the project commands settle those.
void MainWindow::uploadMaterial()
{
    step("uploadMaterial");
    const std::string file = askFile(false, "Select material file", kMaterialFilters, kMaterialFilter,
                                     files_.lastMaterialFileName, defaults_.material);
    if (file.empty())
        return;
    // The reader runs the shape handler once the fields are set.
    if (!fileStep("Unable to read " + file, [&] { getMaterialFromFile(*filesView_, file); }))
        return;
    saveFilePath("material", file);
}

void MainWindow::saveMaterial()
{
    step("saveMaterial");
    const std::string file = askFile(true, "Save material", kMaterialFilters, kMaterialFilter,
                                     files_.lastMaterialFileName, defaults_.material);
    if (file.empty())
        return;
    if (!fileStep("Unable to save " + file, [&] { saveMaterialToFile(*filesView_, file); }))
        return;
    saveFilePath("material", file);
}

void MainWindow::uploadMachine()
{
    step("uploadMachine");
    const std::string file = askFile(false, "Select a machine file", kMachineFilters, kMachineFilter,
                                     files_.lastMachineFileName, defaults_.machine);
    if (file.empty())
        return;
    if (!fileStep("Unable to read " + file, [&] { getTableFromFile(*filesView_, file); }))
        return;
    saveFilePath("machine", file);
}

void MainWindow::saveMachine()
{
    step("saveMachine");
    const std::string file =
        askFile(true, "Save machine", kMachineFilters, kMachineFilter, files_.lastMachineFileName, defaults_.machine);
    if (file.empty())
        return;
    // The table is written before its path is stored, so a failed save keeps the earlier path.
    if (!fileStep("Unable to save " + file, [&] { saveTableToFile(*filesView_, file); }))
        return;
    saveFilePath("machine", file);
}

// Index 0 selects the main program; every other index, including -1 for no selection, selects the
// spar program. The reference points into the core data and holds only while that data is not
// replaced.
const std::string& MainWindow::chosenProgram() const
{
    return cbCutType->currentIndex() == 0 ? core_->data.gcode : core_->data.sparGcode;
}

void MainWindow::saveGcode()
{
    step("saveGcode");
    const std::string file =
        askFile(true, "Save Gcode", QStringLiteral("Gcode files (*.nc);;Gcode files (*.gcode);;All files (*.*)"),
                QString(), files_.lastGCodeFileName, defaults_.gcode);
    if (file.empty())
        return;
    // Picked after the dialog has closed, so the file gets the program as it stands then.
    const std::string& program = chosenProgram();
    const bool written = fileStep("Unable to save " + file, [&] {
        // The conversion comes before any writing, so a character outside the code page leaves an
        // existing file untouched. Both failures are thrown so that fileStep reports them like any
        // other file error.
        const auto bytes = utf8ToCp1252(program);
        if (!bytes)
            throw std::runtime_error("the program holds a character that the file's code page cannot hold");
        if (!writeFileAtomically(file, *bytes))
            throw std::runtime_error("the file cannot be written");
    });
    if (written)
        saveFilePath("gcode", file);
}

} // namespace plumex
