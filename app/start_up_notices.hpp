// The start-up notices, shown before the main window is first on screen:
// the agreement, once per installation, then the new-release notice when
// the release text differs from the running version.
#pragma once

#include <string>

namespace plumex {

class MainWindow;

// `path` is the installation root that keeps the agreement marker.
void startUpMessages(MainWindow& w, const std::string& path);

// The new-release notice's text, or "" when the release text is the
// running version (compared character for character).
std::string releaseNotice(const std::string& releaseText, const std::string& version);

} // namespace plumex
