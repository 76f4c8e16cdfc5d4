/*
 * Shows up to two notices in a fixed order, the agreement and then the new release, and writes the
 * marker after the first. Neither a failed marker write nor a failed download stops the start.
 */
#include "app/start_up_notices.hpp"

#include "app/main_window.hpp"
#include "app/port_watcher.hpp"
#include "app/release_check.hpp"
#include "files/agreement.hpp"

#include <ctime>
#include <iostream>

namespace plumex {

std::string releaseNotice(const std::string& releaseText, const std::string& version)
{
    // Any difference counts, and nothing tells newer from older: "1.2" against "1.2.0" gives a
    // notice.
    if (releaseText == version)
        return {};
    return "A new release is available : " + releaseText + "\nCurrent release : " + version;
}

void startUpMessages(MainWindow& w, const std::string& path)
{
    if (!agreementAccepted(path)) {
        w.showMessage(std::string(kAgreementTitle), std::string(kAgreementText), 0);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The start goes on; the notice comes back at the next start.
        if (!writeAgreementMarker(path, local))
            logErrorLine("Start-up: the agreement marker " + std::string(kAgreementFile) + " cannot be written in "
                         + path);
    }

    // Every failed fetch gives an empty result, so a start without a network shows nothing here,
    // though it may wait up to timeoutMs.
    if (const auto release = fetchReleaseText(w.releaseSource())) {
        if (w.debugZeq)
            std::cout << "Release : " << w.version << ' ' << *release << '\n';
        const std::string notice = releaseNotice(*release, w.version);
        if (!notice.empty())
            w.showMessage("Corvane Plumex", notice, 0);
    }
    if (w.debugZeq)
        std::cout << std::string(31, '-') << '\n';
}

} // namespace plumex
