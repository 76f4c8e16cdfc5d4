// The 8-bit code page of the library's texts (the Western "ANSI" code page,
// windows-1252): byte 128 is the euro sign, 160 to 255 are Latin-1.
#pragma once

#include <string>

namespace ferrovec {

// The Unicode code point of one byte of an 8-bit text. The five bytes the
// code page leaves undefined keep their own value.
char32_t ansiToUnicode(unsigned char byte);

// An 8-bit text as UTF-8.
std::string ansiToUtf8(const char* text, std::size_t length);

} // namespace ferrovec
