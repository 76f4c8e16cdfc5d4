/*
 * Cuts the extension out of a file name and compares it with a wanted one.
 */
#include "toolkit/extension.hpp"

namespace ferrovec {

std::string_view extensionOf(const char* fileName)
{
    if (fileName == nullptr)
        return {};
    const std::string_view name(fileName);
    const std::size_t dot = name.rfind('.');
    // The view points into the caller's characters; "part.old.DXF" gives ".DXF".
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

bool isExtension(std::string_view extension, std::string_view wanted)
{
    if (extension.size() != wanted.size())
        return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        char c = extension[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // Only `extension` is folded, so an upper-case letter in `wanted` never matches.
        if (c != wanted[i])
            return false;
    }
    return true;
}

} // namespace ferrovec
