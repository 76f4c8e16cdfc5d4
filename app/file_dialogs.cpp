/*
 * Answers a path request with Qt's own save or open dialog, chosen by the request's save flag.
 */
#include "app/file_dialogs.hpp"

#include <QFileDialog>

namespace plumex {

namespace {

class QtFileDialogs : public FileDialogs {
public:
    QString choose(QWidget* parent, const FileDialogRequest& r) override
    {
        // Qt writes the user's filter back through the pointer, so it gets a copy; an empty filter
        // becomes null.
        QString selected = r.selectedFilter;
        QString* chosenFilter = selected.isEmpty() ? nullptr : &selected;
        return r.save ? QFileDialog::getSaveFileName(parent, r.title, r.startPath, r.filters, chosenFilter)
                      : QFileDialog::getOpenFileName(parent, r.title, r.startPath, r.filters, chosenFilter);
    }
};

} // namespace

std::shared_ptr<FileDialogs> qtFileDialogs() { return std::make_shared<QtFileDialogs>(); }

} // namespace plumex
