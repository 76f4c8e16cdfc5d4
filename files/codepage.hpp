// The 8-bit code page of every settings and text file: Windows-1252 on every
// platform, so that files move between systems unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plumex {

// The code point of one Windows-1252 byte; 0 for a byte the code page does
// not define (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t cp1252CodePoint(unsigned char byte);

// Windows-1252 bytes to UTF-8. Nothing for a byte the code page does not
// define (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<std::string> cp1252ToUtf8(std::string_view bytes);

// The same, dropping the undefined bytes instead of failing.
std::string cp1252ToUtf8Lossy(std::string_view bytes);

// UTF-8 to Windows-1252 bytes. Nothing for a character the code page cannot
// hold or for text that is not UTF-8.
std::optional<std::string> utf8ToCp1252(std::string_view text);

// Whether a Windows-1252 byte is white space (as the parser sees it: tab,
// line feed, vertical tab, form feed, carriage return, 0x1C-0x1F, space and
// the no-break space 0xA0).
bool isCp1252Space(unsigned char byte);

// The Windows-1252 bytes with every letter in lower case.
std::string cp1252Lower(std::string_view bytes);

} // namespace plumex
