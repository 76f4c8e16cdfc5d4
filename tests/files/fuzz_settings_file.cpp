// Any bytes: parsing either fails with its own error or gives a document
// whose keys can all be asked for, as text and as numbers, without a crash.
#include "files/settings_file.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    plumex::SettingsFile f;
    try {
        f.parse(bytes);
    } catch (const plumex::SettingsError&) {
        return 0;
    }
    for (const char* section : {"Profil", "Transform", "Bloc", "Material", "Table", "Cut", "Guillotine", "S"}) {
        for (const char* key : {"rootx", "croot", "nameroot", "k", "a", "extracutcommands"}) {
            try {
                (void)f.get(section, key);
                (void)f.getNumber(section, key);
            } catch (const plumex::SettingsError&) {
            }
            try {
                (void)f.getInteger(section, key);
            } catch (const plumex::SettingsError&) {
            }
        }
    }
    return 0;
}
