// Shared pieces of the application tests: temporary folders, the one
// application object, a main window started on a private installation root,
// a port list of the test's own and recorded message boxes.
#pragma once

#include "app/main_window.hpp"
#include "app/port_watcher.hpp"
#include "files/msg_box.hpp"
#include "tests/files/settings_window.hpp"
#include "tests/support/naca.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace plumex::test {

// A temporary folder, removed at the end of the test.
struct TempDir {
    TestRoot root;
    std::string path(const std::string& name) const { return (root.path() / name).string(); }
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

QApplication& testApp();

// The ports the test says are present; counts the listings.
class FakePorts : public PortLister {
public:
    std::vector<std::string> list() override;
    void set(std::vector<std::string> ports);
    int calls() const { return calls_; }

private:
    std::mutex mutex_;
    std::vector<std::string> ports_;
    std::atomic<int> calls_{0};
};

// Message boxes recorded instead of shown, for the guard's lifetime.
struct RecordedBoxes {
    struct Box {
        std::string title;
        std::string text;
        int style;
    };
    RecordedBoxes();
    ~RecordedBoxes();
    std::vector<Box> boxes;
};

// The window's own Qt message boxes (MsgBox's are not Qt's) answered as a
// user answers them, for the guard's lifetime: each box that comes up modal,
// in an event loop of its own, is noted and its first button clicked.
class AnsweredQtBoxes {
public:
    AnsweredQtBoxes();
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* parent = nullptr;
        QStringList buttons;
    };
    std::vector<Box> boxes;

private:
    void answer();
    QTimer timer_;
};

// The compiled French texts copied into the root's _bin folder.
void installFrench(const TestRoot& root);

// Everything the start writes to standard error, one line a failure.
class CapturedErrors {
public:
    CapturedErrors() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(old_); }
    std::string text() const { return text_.str(); }
    int lines() const
    {
        const std::string t = text_.str();
        return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
    }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

// A start-up project holding these profiles (a project saved from the
// default form), with that port and 38400 baud when a port is given.
void putStartupProject(const TestRoot& root, const Airfoil& rootProfile, const Airfoil& tipProfile,
                       const char* port = nullptr);

// A main window started on `root` (its program folder root/bin), the
// agreement already accepted there.
std::unique_ptr<MainWindow> startWindow(const TestRoot& root, std::shared_ptr<PortLister> ports = nullptr);

// A start as it comes, with these options (the program folder is set here;
// file dialogs that are not given are all cancelled).
std::unique_ptr<MainWindow> startWindowWith(const TestRoot& root, StartOptions options);

// The marker of an installation whose agreement notice was seen.
void acceptAgreement(const TestRoot& root);

// File dialogs that answer from a list, in order ("" cancels; an empty list
// cancels too), recording every request.
class ScriptedDialogs : public FileDialogs {
public:
    QString choose(QWidget* parent, const FileDialogRequest& request) override;
    void answer(const std::string& path) { answers.push_back(path); }
    std::vector<FileDialogRequest> requests;
    std::vector<std::string> answers;
    std::vector<QWidget*> parents;
};

} // namespace plumex::test
