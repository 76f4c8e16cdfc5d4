// Any bytes read as a project: the load either fails as a whole or leaves
// every profile whole (lists of one length, codes of that length or none),
// and whatever it loaded either saves to a file that reads again or is
// refused with the save's own error.
#include "files/project_file.hpp"
#include "tests/support/fake_fields.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool whole(const plumex::Coords& x, const plumex::Coords& y, const plumex::Codes& s)
{
    return x.size() == y.size() && (s.empty() || s.size() == x.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    plumex::SettingsFile file;
    try {
        file.parse(bytes);
    } catch (const plumex::SettingsError&) {
        return 0;
    }

    plumex::test::FakeFields form;
    plumex::CoreWindow core(form);
    core.data.oRootX = {1.0, 0.0, 1.0};
    core.data.oRootY = {0.0, 0.1, 0.0};
    core.data.oRootS = {4, 0, 4};
    plumex::FileState files;
    plumex::FilesWindow w{core, files, {}};
    plumex::setProjectFromSettings(w, file);

    const plumex::WingData& d = core.data;
    if (files.skipChanges || !whole(d.oRootX, d.oRootY, d.oRootS) || !whole(d.oTipX, d.oTipY, d.oTipS))
        std::abort();

    std::string saved;
    try {
        saved = plumex::projectSettings(w).serialize();
    } catch (const plumex::SettingsError&) {
        return 0;
    }
    plumex::SettingsFile again;
    again.parse(saved); // a saved project always reads; a throw ends the run
    return 0;
}
