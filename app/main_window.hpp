// The main window: the one object that holds the application's state for the
// whole run. It builds the form, finds its installation root, owns the
// calculation core's data and the file state, starts the port watcher and the
// command thread, and runs the 200 ms periodic call.
//
// Free functions of the other folders never see this class: the calculation
// core gets core() (its data and the form's fields), the file functions get
// filesView() (the core, the file state and the shape handler).
#pragma once

#include "app/build_switches.hpp"
#include "app/file_dialogs.hpp"
#include "app/install_paths.hpp"
#include "app/message_queue.hpp"
#include "app/release_check.hpp"
#include "files/file_state.hpp"
#include "files/profile_import.hpp"
#include "form/hot_wire_ui.hpp"
#include "plots/plots_window.hpp"
#include "shaping/wing_data.hpp"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCloseEvent;
class QMessageBox;
class QTranslator;

namespace plumex {

class CommandThread;
class Dialog3DView;
class Grbl;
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
    // Shows the file dialogs; null: Qt's standard dialogs.
    std::shared_ptr<FileDialogs> fileDialogs;
    // Where the start-up check finds the release text; none: the build's.
    std::optional<ReleaseSource> release;
    // Hides the machine-control page, the port group and the cut buttons
    // (the build's switch; tests show them).
    bool hideOld = _hideOld;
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
    // The plots and the curves and items drawn on them.
    PlotsWindow& plotsView() { return plots_; }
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

    // The command editors with completion, in place before anything reads
    // the form's fields.
    void addAutoCompleter();

    // The recalculation handlers: a new profile, a shape field, a block,
    // material, machine or G-code field, the spar line, the cut view choice,
    // the 3D button and the two point-count switches.
    void calculateAndDrawAll();
    void fnTransform();
    void fnBloc();
    void fnSpar();
    void setupCutViewAndRedraw();
    void openDialog3DView();
    void toogleRefinepoints();
    void toogleReducepoints();
    // The synchronisation counts and their message in synchroMsg.
    void writeSynchroMessage();

    // Joins every field, button and plot signal to its handler; once, at
    // the end of the start.
    void createAllQtSignals();

    // Runs a handler as a signal runs it: a failure goes to the error log
    // and the window goes on; a failed recalculation also withdraws the wing
    // and spar programs and says so in red in cutMsg. False on a failure.
    bool runHandler(std::string_view name, const std::function<void()>& handler, bool recalculation = true);

    // Handlers of the form's other signals.
    void renameProfiles();

    // The profile plots: as loaded or edited, transformed, and the profile
    // plots' axis scales.
    void drawOProfiles();
    void drawTProfiles();
    void scaleOProfiles();

    // The editable profile plots (profile_plot_slots.cpp): an edit in a
    // plot read back and recalculated, the menu's start-point, reversal and
    // export requests, and clicks on profile points and their marks.
    void plotORoot_dataChanged();
    void plotOTip_dataChanged();
    void plotORoot_selectStart();
    void plotOTip_selectStart();
    void plotORoot_reverseOrder();
    void plotOTip_reverseOrder();
    void plotORoot_saveProfile();
    void plotOTip_saveProfile();
    void plotORoot_clicked();
    void plotOTip_clicked();
    void clickOnORootPoint(const QVector<ClickedPoint>& points);
    void clickOnOTipPoint(const QVector<ClickedPoint>& points);
    void clickOnORootSynchroPoint(const QVector<ClickedPoint>& points);
    void clickOnOTipSynchroPoint(const QVector<ClickedPoint>& points);
    // Joins the profile plots' signals to the slots above.
    void connectProfilePlots();

    // Drawing steps and commands that later work fills in; until then each
    // only reports that it ran.
    void drawBlocSideView();
    void setupCutView();
    void drawCutView();
    void fill3DView();
    void show3DView();
    bool is3DViewShown() const;
    // Builds the 3D preview dialog, hidden (once, at start).
    void create3DView();
    void runSimulationBlock();
    void runSimulationWing();
    void uploadProject();
    void saveProject();
    void uploadRoot();
    void uploadTip();
    void uploadMaterial();
    void saveMaterial();
    void uploadMachine();
    void saveMachine();
    void uploadComplexes();
    void saveGcode();
    // The program of the chosen cut (`cbCutType`): the wing's or the spar's.
    const std::string& chosenProgram() const;
    // The profile-file dialog of the root and tip loads (`typeName` is its
    // title); the export of one profile at chord 1 through the toolkit.
    ProfileImport uploadProfile(const std::string& typeName);
    void saveProfile(const Coords& proX, const Coords& proY, const std::string& proName, double chord);

    // The file dialogs' provider (null: Qt's standard dialogs).
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs);
    const ReleaseSource& releaseSource() const { return release_; }
    // MsgBox, a failure of the box itself going to the error log.
    void showMessage(const std::string& title, const std::string& text, int style);
    // Runs the closing question modally; tests answer it with key and mouse
    // events on the real box.
    std::function<void(QMessageBox&)> runModalBox;
    // The machine link's side: the present ports, the port list refilled
    // from them, the cut streamed, and the adapter's commands.
    std::vector<std::string> comGet();
    void refreshComList();
    void cut();
    void connectToGrbl();
    void disconnectToGrbl();
    void goForward();
    void goBackward();
    void resetGrbl();
    void unlockGrbl();
    void homeGrbl();
    void setPosGrbl();
    void goToPosGrbl();
    void startHeating();
    void stopHeating();
    void moveUp();
    void moveBack();
    void moveForward();
    void moveDown();

    // Told the name of every handler and drawing step as it starts, with the
    // number of signal-run handlers in progress (tests and the benchmark
    // watch the road of a change through it).
    std::function<void(std::string_view step, int depth)> stepObserver;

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

    // The one 3D preview dialog, the window's child for the whole run (so
    // closing the window while it is open still ends the program).
    Dialog3DView* dlg = nullptr;

    // Commands for the command thread and controller messages for the pane.
    MessageQueue queueTkSendMsg;
    MessageQueue queueTkGetMsg;
    // The machine-link adapter, for the whole run.
    std::unique_ptr<Grbl> tGrbl;
    // Ticks the start-up fitting of the views may take at most.
    static constexpr int kMaxFittingTicks = 25;
    int fittingTicks = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The path chosen in a file dialog that opens where checkFilePath says;
    // "" when cancelled.
    std::string askFile(bool save, const char* title, const QString& filters, const QString& selectedFilter,
                        const std::string& lastFileName, const std::string& defaultFolder);
    // Runs a file step; a failure goes to the error log and to one "File
    // error" box. False on a failure.
    bool fileStep(const std::string& what, const std::function<void()>& step);
    void uploadOneProfile(bool root);
    // Rewrites application.ini; a failure is logged and shown once.
    void writeAppSettings();
    // Loads the French texts into the translator from their one path;
    // false when that file is missing, unreadable or no catalogue.
    bool loadFrenchTexts();
    void step(std::string_view name) const
    {
        if (stepObserver)
            stepObserver(name, static_cast<int>(handlerChain_.size()));
    }
    // fnBloc; `transformed` when fnTransform has just transformed the
    // profiles, which then are not transformed again.
    void runBloc(bool transformed);
    void execCmd(const std::string& command);
    void redrawViews();
    void showPortPresence(const std::vector<std::string>& ports);
    void readProfileBack(bool root);
    void reverseProfile(bool root);
    void clickOnProfilePoint(bool root, const QVector<ClickedPoint>& points, int code);

    StartOptions options_;
    std::unique_ptr<WidgetFields> fields_;
    std::unique_ptr<CoreWindow> core_;
    FileState files_;
    std::unique_ptr<FilesWindow> filesView_;
    PlotsWindow plots_;
    DefaultFolders defaults_;
    std::shared_ptr<FileDialogs> dialogs_;
    ReleaseSource release_;
    std::unique_ptr<CommandThread> _thread_cmd;
    std::unique_ptr<PortWatcher> port_controller;
    std::shared_ptr<PortLister> ports_;
    // The signal-run handlers in progress, outermost first.
    std::vector<std::string_view> handlerChain_;
};

} // namespace plumex
