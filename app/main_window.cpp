#include "app/main_window.hpp"

#include "app/build_switches.hpp"
#include "app/command_thread.hpp"
#include "app/hot_wire_grbl.hpp"
#include "app/port_watcher.hpp"
#include "app/start_up_notices.hpp"
#include "app/widget_fields.hpp"
#include "app/window_plots.hpp"
#include "files/app_settings.hpp"
#include "files/msg_box.hpp"
#include "gcode/calculation_chain.hpp"
#include "plots/axis.hpp"
#include "plots/plot_config.hpp"
#include "plots/plot_item.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace plumex {

namespace {

constexpr int kTickMs = 200;
constexpr int kTabCut = 5;
constexpr int kTabBlock = 2;

} // namespace

MainWindow::MainWindow() : MainWindow(StartOptions{}) {}

MainWindow::MainWindow(const StartOptions& options)
    : options_(options), release_(options.release ? *options.release : defaultReleaseSource())
{
    setFileDialogs(options_.fileDialogs);
    runModalBox = [](QMessageBox& box) { box.exec(); };
    version = _version;
    debugZeq = _debugZeq;
    CorvanePlumex = std::string("Corvane Plumex v") + version;

    // Plot defaults, before the form builds its plots.
    PlotConfigOptions plotOptions;
    plotOptions.background = Qt::white;
    plotOptions.antialias = true;
    plotOptions.leftButtonPan = false;
    setConfigOptions(plotOptions);

    setupUi(this);
    setWindowTitle(QString::fromStdString(CorvanePlumex));

    translator = new QTranslator(QCoreApplication::instance());
    isChangingLanguage = false;

    if (options_.hideOld) {
        tabs->setTabVisible(4, false);
        tabs->setTabVisible(6, false);
        groupBox_11->setVisible(false);
        pbCut->setVisible(false);
        pbCutCancel->setVisible(false);
    }
    addAutoCompleter();

    // The fields are found by name once the command editor has its place.
    fields_ = std::make_unique<WidgetFields>(*this);
    core_ = std::make_unique<CoreWindow>(*fields_);
    core_->data.CorvanePlumex = CorvanePlumex;
    core_->data.debugZeq = debugZeq;
    files_.version = version;
    filesView_ = std::make_unique<FilesWindow>(
        FilesWindow{*core_, files_, [this] { runHandler("fnTransform", [this] { fnTransform(); }); }});

    initPath();
    initData();
    initSerial();
    initPlots();
    loadIni();
    // A start-up project the chain cannot calculate must not stop the start.
    runHandler("calculateAndDrawAll", [this] { calculateAndDrawAll(); });
    createAllQtSignals();

    // Whatever way the application ends, no worker thread outlives it.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::stopThreads);
    ports_ = options_.ports ? options_.ports : std::shared_ptr<PortLister>(systemPortLister());
    port_controller = std::make_unique<PortWatcher>(ports_, [this](std::vector<std::string> ports) {
        QMetaObject::invokeMethod(
            this, [this, ports = std::move(ports)] { showPortPresence(ports); }, Qt::QueuedConnection);
    });

    running = true;
    redraw = true;
    periodicCall();
    startUpMessages(*this, files_.applicationPath);
    dataChanged = false;
}

MainWindow::~MainWindow()
{
    // The widgets still signal while the window is taken apart (a field
    // with the focus finishes its editing as the window hides), when the
    // members the handlers use are gone: no handler may run from here on.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    stopThreads();
}

void MainWindow::stopThreads()
{
    // A connection's wait ends at once and the link's threads are joined;
    // a connection the command thread was making is closed by that thread.
    if (tGrbl)
        tGrbl->shutdown();
    if (port_controller)
        port_controller->stop();
    if (_thread_cmd)
        _thread_cmd->stop();
}

void MainWindow::initPath()
{
    const std::string folder = options_.programFolder.empty()
        ? QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString()
        : options_.programFolder;
    files_.applicationPath = installationRoot(folder, debugZeq);
    if (debugZeq) {
        std::cout << "Running mode : " << (options_.programFolder.empty() ? "program file" : "given folder") << '\n';
        std::cout << "Application path : " << files_.applicationPath << '\n';
        std::cout << std::string(31, '-') << '\n';
    }
}

void MainWindow::initData()
{
    plumex::initData(core_->data);
    isSelectingStartPt = false;
    storeCloseWarning = false;
    dataChanged = false;
    files_.skipChanges = false;
    create3DView();
}

void MainWindow::initSerial()
{
    fields_->setCurrentText("tBaudrate", "115200");
    fields_->setCurrentText("tComPort", "COM5");
    _thread_cmd = std::make_unique<CommandThread>(queueTkSendMsg, [this](const std::string& c) { execCmd(c); });
    tGrbl = std::make_unique<Grbl>(this, queueTkGetMsg);
}

void MainWindow::execCmd(const std::string& command)
{
    // On the command thread: the adapter posts its widget work to the GUI.
    if (command == "Connect") {
        tGrbl->connectToGrbl();
        tGrbl->updateBtnState();
    } else if (command == "Disconnect") {
        tGrbl->disconnectToGrbl();
        tGrbl->updateBtnState();
    }
}

void MainWindow::initPlots()
{
    takeWindowPlots(plots_, *this);
    initPlotItems(plots_);
    cutViewToclear = true;
    cutSimPtWire = 0;
    cutSimPtWing = 0;
}

void MainWindow::loadIni()
{
    setDefaultFilesPath();
    // initFiles passes over what is not a plain file; say so.
    for (const std::string* file : {&files_.iniAppFile, &files_.iniStartFile}) {
        std::error_code ec;
        if (std::filesystem::exists(*file, ec) && !std::filesystem::is_regular_file(*file, ec))
            logErrorLine("Start-up: " + *file + " was not loaded: not a regular file");
    }
    initFiles(*filesView_, files_.applicationPath);
    changeLanguage();
}

void MainWindow::changeLanguage()
{
    if (isChangingLanguage)
        return;
    isChangingLanguage = true;
    // No current entry (a stored index outside the list) counts from the
    // end of the list: French.
    langIndex = cbLanguage->currentIndex();
    language = langIndex == 0 ? "en" : "fr";
    // The form's texts name the first port item "Select port"; a port that a
    // project or the port list put there keeps its name, and the machine
    // link's status stays what it is.
    const QString placeholder = QCoreApplication::translate("MainWindow", "Select port");
    const QString firstPort = tComPort->itemText(0);
    const QString status = grblStatus->text();
    if (language == "fr") {
        if (loadFrenchTexts()) {
            QCoreApplication::installTranslator(translator);
        } else {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                            QStringLiteral("File Corvane_main_fr.qm not found !"), QMessageBox::Ok, this);
            box.exec();
        }
    } else {
        QCoreApplication::removeTranslator(translator);
    }
    retranslateUi(this);
    if (tComPort->count() > 0 && firstPort != placeholder)
        tComPort->setItemText(0, firstPort);
    grblStatus->setText(status);
    cbLanguage->setCurrentIndex(langIndex);
    writeAppSettings();
    isChangingLanguage = false;
}

bool MainWindow::loadFrenchTexts()
{
    const std::string bin = joinPath(files_.applicationPath, "_bin");
    const std::string folder = std::filesystem::exists(bin) ? bin : files_.applicationPath;
    // This one file only: given a name and a folder, QTranslator would also
    // take the name with ".qm" added or cut short at each "_" and ".".
    QFile file(QString::fromStdString(joinPath(folder, "Corvane_main_fr.qm")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray texts = file.readAll();
    if (!translator->load(reinterpret_cast<const uchar*>(texts.constData()), texts.size()))
        return false;
    // The translator reads the texts where they are: they live as long as it
    // does (it is the application's, and outlives the window).
    translator->setProperty("catalogue", texts);
    return true;
}

void MainWindow::writeAppSettings()
{
    try {
        saveAppConfigToFile(*filesView_, files_.iniAppFile);
    } catch (const std::exception& e) {
        logErrorLine("Settings " + files_.iniAppFile + ": " + e.what());
        showMessage("Warning", "Unable to save the settings in " + files_.iniAppFile + "\n" + e.what(), 1);
    }
}

void MainWindow::setDefaultFilesPath()
{
    plumex::setDefaultFilesPath(files_, core_->data.lastProjectFileName, defaults_);
}

std::string MainWindow::checkFilePath(const std::string& lastFileName, const std::string& defaultFolder) const
{
    return plumex::checkFilePath(lastFileName, defaultFolder, files_.applicationPath);
}

void MainWindow::saveFilePath(const std::string& fileType, const std::string& currentFile)
{
    rememberFilePath(files_, core_->data.lastProjectFileName, fileType, currentFile);
    writeAppSettings();
}

void MainWindow::processIncoming()
{
    // Controller text is plain text: a "<" or "&" it sends is shown as it
    // is, never taken for markup. Like append, a pane scrolled to its end
    // stays there.
    QScrollBar* bar = teMsgBox->verticalScrollBar();
    while (queueTkGetMsg.size() > 0) {
        auto message = queueTkGetMsg.tryTake();
        if (!message)
            continue;
        const bool atEnd = bar->value() >= bar->maximum();
        QTextCursor end(teMsgBox->document());
        end.movePosition(QTextCursor::End);
        if (!teMsgBox->document()->isEmpty())
            end.insertBlock();
        end.insertText(QString::fromStdString(*message));
        if (atEnd)
            bar->setValue(bar->maximum());
    }
}

void MainWindow::redrawViews()
{
    // From the timer: a failing drawing goes to the error log, not into Qt.
    runHandler(
        "periodicCall",
        [this] {
            drawBlocSideView();
            drawCutView();
        },
        false);
}

void MainWindow::periodicCall()
{
    processIncoming();
    if (redraw) {
        const double cutViewEnd = plotCutView->getViewBox()->viewRange().x.upper;
        const double blockViewEnd = plotBlocSideViewRoot->getViewBox()->viewRange().x.upper;
        // A view that never comes within its bound does not hold the start
        // for ever: after kMaxFittingTicks the fitting ends as it would.
        const bool tiredOut = ++fittingTicks > kMaxFittingTicks;
        if (!tiredOut && cutViewEnd > 1.5 * fields_->value("tableYY")) {
            tabs->setCurrentIndex(kTabCut);
            redrawViews();
        } else if (!tiredOut && blockViewEnd > 1.5 * fields_->value("cMaxY")) {
            tabs->setCurrentIndex(kTabBlock);
            redrawViews();
        } else {
            redraw = false;
            tabs->setCurrentIndex(0);
            PlotItem& cut = plotCutView->plotItem();
            cut.getAxis("bottom").setTickSpacing(50, 10);
            cut.getAxis("left").setTickSpacing(50, 10);
            cut.showGrid(true, true, 0.4);
        }
    }
    if (!running) {
        QCoreApplication::exit(-1);
        return;
    }
    QTimer::singleShot(kTickMs, this, &MainWindow::periodicCall);
}

void MainWindow::showPortPresence(const std::vector<std::string>& ports)
{
    const std::string selected = tComPort->currentText().toStdString();
    const bool present = std::find(ports.begin(), ports.end(), selected) != ports.end();
    connected->setText(present ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

} // namespace plumex
