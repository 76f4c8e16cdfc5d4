/*
 * Starts the real main window for tests, with ports, file dialogs and message boxes answered by
 * the test and recorded for its checks. One QApplication is created on first need, shared by the
 * tests and deleted after the last. What the window reads at its start, such as the start-up
 * project, has to be in the root folder before the window is created.
 */
#include "tests/app/app_fixture.hpp"

#include "files/project_file.hpp"
#include "form/form_look.hpp"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace plumex::test {

std::string readFile(const std::string& path)
{
    // Binary mode keeps \r\n as it is. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

namespace {

QApplication* theApp = nullptr;

// The application object ends with the last test, as the program's own ends
// with main: its shutdown joins Qt's network threads, which must be gone
// before the libraries' exit handlers (OpenSSL's among them) free what those
// threads still hold.
class AppEnd : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete theApp;
        theApp = nullptr;
    }
};

// The initialiser registers the environment before main runs; googletest then owns the object and
// deletes it.
const auto* const appEnd = ::testing::AddGlobalTestEnvironment(new AppEnd);

} // namespace

QApplication& testApp()
{
    // Static because QApplication needs argc and argv to stay valid for as long as it exists.
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    if (theApp == nullptr) {
        theApp = new QApplication(argc, argv);
        form::installFormLook();
    }
    return *theApp;
}

std::vector<std::string> FakePorts::list()
{
    ++calls_;
    // The counter is atomic and needs no lock; the mutex lets a test change the list while another
    // thread copies it.
    std::lock_guard lock(mutex_);
    return ports_;
}

void FakePorts::set(std::vector<std::string> ports)
{
    std::lock_guard lock(mutex_);
    ports_ = std::move(ports);
}

RecordedBoxes::RecordedBoxes()
{
    // The handler holds the address of this guard, so the destructor has to clear it before the
    // guard is gone.
    setMsgBoxHandler([this](std::string_view title, std::string_view text, int style) -> MsgBoxAnswer {
        boxes.push_back({std::string(title), std::string(text), style});
        return std::string("ok");
    });
}

RecordedBoxes::~RecordedBoxes() { setMsgBoxHandler({}); }

AnsweredQtBoxes::AnsweredQtBoxes()
{
    testApp();
    timer_.setInterval(10);
    // A modal box blocks the code that opened it, but its event loop still fires this timer, which
    // is how the answer gets in.
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start();
}

void AnsweredQtBoxes::answer()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box->buttons().isEmpty())
        return;
    // Noted before the click, since the click can close the box and let its owner destroy it.
    Box seen{box->windowTitle(), box->text(), box->icon(), box->parentWidget(), {}};
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text();
    boxes.push_back(seen);
    QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
}

void installFrench(const TestRoot& root)
{
    std::filesystem::create_directories(root / "_bin");
    std::filesystem::copy_file(std::string(PLUMEX_ROOT_DIR) + "/_bin/Corvane_main_fr.qm",
                               root / "_bin" / "Corvane_main_fr.qm", std::filesystem::copy_options::overwrite_existing);
}

std::unique_ptr<MainWindow> startWindow(const TestRoot& root, std::shared_ptr<PortLister> ports)
{
    acceptAgreement(root);
    StartOptions options;
    options.ports = std::move(ports);
    return startWindowWith(root, std::move(options));
}

std::unique_ptr<MainWindow> startWindowWith(const TestRoot& root, StartOptions options)
{
    testApp();
    options.programFolder = (root / "bin").string();
    if (!options.ports)
        options.ports = std::make_shared<FakePorts>();
    // No test ever waits on a real modal file dialog: unless a test scripts
    // them, every dialog is cancelled.
    if (!options.fileDialogs)
        options.fileDialogs = std::make_shared<ScriptedDialogs>();
    return std::make_unique<MainWindow>(options);
}

void acceptAgreement(const TestRoot& root)
{
    // A marker that is already there is left alone, so a test can put its own first.
    if (!std::filesystem::exists(root / "agreement.txt"))
        root.put("agreement.txt", "Agreement accepted by user on 2026-01-01 00:00:00)\r\n");
}

QString ScriptedDialogs::choose(QWidget* parent, const FileDialogRequest& request)
{
    // Recorded before the answer is chosen, so cancelled requests count too, and the same index in
    // both lists means the same call.
    requests.push_back(request);
    parents.push_back(parent);
    if (answers.empty())
        return {};
    const std::string path = answers.front();
    answers.erase(answers.begin());
    return QString::fromStdString(path);
}

void putStartupProject(const TestRoot& root, const Airfoil& rootProfile, const Airfoil& tipProfile, const char* port)
{
    SettingsWindow s;
    if (port) {
        s.form.insertItem("tComPort", 0, port);
        s.form.setCurrentIndex("tComPort", 0);
        s.form.setCurrentText("tBaudrate", "38400");
    }
    // These names are fixed, whatever profiles are passed in.
    s.core.data.nameRoot = "NACA 2412";
    s.core.data.nameTip = "NACA 0012";
    s.core.data.oRootX = rootProfile.x;
    s.core.data.oRootY = rootProfile.y;
    s.core.data.oRootS = rootProfile.s;
    s.core.data.oTipX = tipProfile.x;
    s.core.data.oTipY = tipProfile.y;
    s.core.data.oTipS = tipProfile.s;
    saveProjectToFile(s.w, root / "startup.ini");
}

} // namespace plumex::test
