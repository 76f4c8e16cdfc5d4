// A file's format is chosen by the text from the last "." of its whole name
// to the end, compared without regard to the case of ASCII letters.
#pragma once

#include <string_view>

namespace ferrovec {

// The extension of `fileName`, "." included; empty when the name holds no
// "." (or is null).
std::string_view extensionOf(const char* fileName);

// `extension` equals `wanted` (lower case) without regard to ASCII case.
bool isExtension(std::string_view extension, std::string_view wanted);

} // namespace ferrovec
