/*
 * Converts text between Windows-1252 bytes and UTF-8, and sorts and lower-cases bytes of that code
 * page. One table for the bytes 0x80 to 0x9F serves both directions: decoding indexes it, encoding
 * searches it. Outside that range a byte and its code point are the same number. The strict and
 * the lossy decoder share one loop and differ in what an undefined byte does. No call leaves state
 * behind, so the order of calls is free.
 */
#include "files/codepage.hpp"

#include <array>

namespace plumex {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks an undefined byte.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c)
{
    // Three bytes are enough, since the largest code point in the table is 0x2122. The euro sign
    // 0x20AC becomes E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string decode(std::string_view bytes, bool lossy, bool& ok)
{
    ok = true;
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        const char32_t c = cp1252CodePoint(b);
        // A code point of 0 means undefined except for the byte 0 itself, which is kept as a
        // character.
        if (c == 0 && b != 0) {
            if (!lossy) {
                ok = false;
                return {};
            }
            continue;
        }
        appendUtf8(out, c);
    }
    return out;
}

} // namespace

char32_t cp1252CodePoint(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : static_cast<char32_t>(b);
}

std::optional<std::string> cp1252ToUtf8(std::string_view bytes)
{
    bool ok = true;
    std::string out = decode(bytes, false, ok);
    if (!ok)
        return std::nullopt;
    return out;
}

std::string cp1252ToUtf8Lossy(std::string_view bytes)
{
    bool ok = true;
    return decode(bytes, true, ok);
}

std::optional<std::string> utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        std::size_t len = 0;
        if (b0 < 0x80) {
            c = b0;
            len = 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            c = b0 & 0x1F;
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            c = b0 & 0x0F;
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            c = b0 & 0x07;
            len = 4;
        } else {
            return std::nullopt;
        }
        // Must come before the loop below, which reads up to len - 1 bytes past i.
        if (i + len > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80)
                return std::nullopt;
            // Each continuation byte adds six bits: C3 A9 starts with 0x03 and ends as 0xE9.
            c = (c << 6) | (b & 0x3F);
        }
        i += len;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        std::size_t k = 0;
        while (k < kHigh.size() && kHigh[k] != c)
            ++k;
        // Code points 0x80 to 0x9F are not in the table, so they are refused like any other
        // character without a byte.
        if (k == kHigh.size() || c == 0)
            return std::nullopt;
        out += static_cast<char>(0x80 + k);
    }
    return out;
}

bool isCp1252Space(unsigned char b) { return (b >= 0x09 && b <= 0x0D) || (b >= 0x1C && b <= 0x20) || b == 0xA0; }

std::string cp1252Lower(std::string_view bytes)
{
    std::string out(bytes);
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        // 0xD7 is the multiplication sign in the middle of the capitals and has no lower case. The
        // letters below 0xA0 lie at other distances, hence the separate cases. The length stays
        // the same.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
            ch = static_cast<char>(b + 0x20);
        else if (b == 0x8A || b == 0x8C || b == 0x8E)
            ch = static_cast<char>(b + 0x10);
        else if (b == 0x9F)
            ch = static_cast<char>(0xFF);
    }
    return out;
}

} // namespace plumex
