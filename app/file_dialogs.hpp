// The one seam of the main window's file dialogs: every file command asks
// its provider for a path. The program uses Qt's standard modal dialogs;
// tests give a provider that answers from a list and records what it was
// asked.
#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace plumex {

struct FileDialogRequest {
    bool save = false; // a save dialog (asks before replacing a file); else an open dialog
    QString title;
    QString startPath;      // folder, or a file to select or propose
    QString filters;        // "Name (*.ext);;All files (*.*)"
    QString selectedFilter; // empty: the first filter
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, exactly as the dialog gives it; empty when the user
    // cancelled.
    virtual QString choose(QWidget* parent, const FileDialogRequest& request) = 0;
};

// Qt's standard dialogs with their default options, modal on `parent`.
std::shared_ptr<FileDialogs> qtFileDialogs();

} // namespace plumex
