/*
 * Turns windows-1252 text into UTF-8 one byte at a time: bytes 128 to 159 go through a table, the
 * others keep their value as the code point, and each code point is then written as one to three
 * bytes.
 */
#include "toolkit/ansi_code_page.hpp"

namespace ferrovec {

namespace {

// Bytes 128 to 159.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // The largest code point of the table is 0x2122, so three bytes are enough: 0x20AC becomes
        // E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t ansiToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

std::string ansiToUtf8(const char* text, std::size_t length)
{
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
        appendUtf8(out, ansiToUnicode(static_cast<unsigned char>(text[i])));
    return out;
}

} // namespace ferrovec
