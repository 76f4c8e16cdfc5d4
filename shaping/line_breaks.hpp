// One line break form for texts read or given with any: CR LF and a lone CR
// become LF.
#pragma once

#include <string>
#include <string_view>

namespace plumex {

inline std::string unifyLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace plumex
