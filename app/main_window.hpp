// The main window: the one object that holds the application's state for the
// whole run. It builds the form, finds its installation root, owns the
// calculation core's data and the file state, starts the port watcher and the
// command thread, and runs the 200 ms periodic call.
//
// Free functions of the other folders never see this class: the calculation
// core gets core() (its data and the form's fields), the file functions get
// filesView() (the core, the file state and the shape handler).
#pragma once

#include "app/install_paths.hpp"
#include "app/message_queue.hpp"
#include "files/file_state.hpp"
#include "form/hot_wire_ui.hpp"
#include "shaping/wing_data.hpp"

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class QTranslator;

namespace plumex {

class CommandThread;
class PortLister;
class PortWatcher;
class WidgetFields;

// What a start may be given besides the defaults (tests give a temporary
// installation root and a port list of their own).
struct StartOptions {
    // The folder that holds the program; empty: the running program's folder.
    std::string programFolder;
    // Lists the serial ports; null: the system's ports.
    std::shared_ptr<PortLister> ports;
};

class MainWindow : public QMainWindow, public Ui_MainWindow {
    Q_OBJECT

public:
    MainWindow();
    explicit MainWindow(const StartOptions& options);
    ~MainWindow() override;

    // The narrow views the free functions get.
    CoreWindow& core() { return *core_; }
    FilesWindow& filesView() { return *filesView_; }
    FileState& files() { return files_; }
    const std::string& applicationPath() const { return files_.applicationPath; }

    // Start-up steps, in the order the constructor runs them.
    void initPath();
    void initData();
    void initSerial();
    void initPlots();
    void loadIni();

    void changeLanguage();

    // File-dialog bookkeeping.
    void setDefaultFilesPath();
    std::string checkFilePath(const std::string& lastFileName, const std::string& defaultFolder) const;
    void saveFilePath(const std::string& fileType, const std::string& currentFile);
    const DefaultFolders& defaultFolders() const { return defaults_; }

    // The full recalculation and its handlers.
    void calculateAndDrawAll();
    void fnTransform();
    void fnBloc();

    // The periodic call: controller messages into the message pane, the
    // start-up fitting of the views, and the next call in 200 ms.
    void periodicCall();
    void processIncoming();

    // Stops the port watcher and the command thread and waits for both; runs
    // when the application quits and when the window goes.
    void stopThreads();

    // State.
    std::string version;
    bool debugZeq = false;
    std::string CorvanePlumex;
    QTranslator* translator = nullptr;
    bool isChangingLanguage = false;
    int langIndex = 0;
    std::string language = "en";
    bool isSelectingStartPt = false;
    bool storeCloseWarning = false;
    bool dataChanged = false;
    bool running = false;
    bool redraw = false;
    bool cutViewToclear = true;
    int cutSimPtWire = 0;
    int cutSimPtWing = 0;

    // Commands for the command thread and controller messages for the pane.
    MessageQueue queueTkSendMsg;
    MessageQueue queueTkGetMsg;

private:
    void execCmd(const std::string& command);
    void showPortPresence(const std::vector<std::string>& ports);

    StartOptions options_;
    std::unique_ptr<WidgetFields> fields_;
    std::unique_ptr<CoreWindow> core_;
    FileState files_;
    std::unique_ptr<FilesWindow> filesView_;
    DefaultFolders defaults_;
    std::unique_ptr<CommandThread> _thread_cmd;
    std::unique_ptr<PortWatcher> port_controller;
};

} // namespace plumex
