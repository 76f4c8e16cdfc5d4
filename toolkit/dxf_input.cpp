/*
 * Holds one line of a drawing at a time and converts it on request. read() replaces the buffer and
 * its length; keyword() and number() work on that current line, so a view taken from it does not
 * survive the next read(). Text that holds no number converts to 0, not to an error.
 */
#include "toolkit/dxf_input.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace ferrovec {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool DxfInput::read()
{
    if (std::fgets(line_, kLineRoom, file_) == nullptr) {
        // Emptied so that later conversions give 0 or an empty keyword, not the previous line's.
        line_[0] = '\0';
        length_ = 0;
        return false;
    }
    // A zero byte inside the line ends it here, as for every C string.
    length_ = std::strlen(line_);
    return true;
}

std::string_view DxfInput::keyword() const
{
    // "LAYER\r\n" goes from 7 characters to 5.
    std::size_t n = length_;
    if (n > 0 && (line_[n - 1] == '\n' || line_[n - 1] == '\r')) {
        --n;
        if (n > 0 && (line_[n - 1] == '\n' || line_[n - 1] == '\r'))
            --n;
    }
    return {line_, n};
}

std::int32_t DxfInput::integerOf(const char* text)
{
    // The terminating zero is neither blank nor digit, so it stops both loops without a length.
    while (blank(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Saturates far beyond any group code or flag value.
    std::int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value < 1'000'000'000)
            value = value * 10 + (*text - '0');
    return static_cast<std::int32_t>(negative ? -value : value);
}

double DxfInput::number() const
{
    const char* text = line_;
    const char* end = line_ + length_;
    while (text < end && blank(*text))
        ++text;
    bool negative = false;
    if (text < end && (*text == '+' || *text == '-')) {
        negative = *text == '-';
        ++text;
    }
    // Digits first: no "inf", "nan" or second sign.
    if (text == end || !((*text >= '0' && *text <= '9') || *text == '.'))
        return 0.0;
    double value = 0.0;
    // from_chars accepts no leading plus, hence the sign taken above. It stops at the first
    // character that does not fit: "12.5\r\n" gives 12.5, while "1e999" is out of range and gives
    // 0.
    const auto [stop, error] = std::from_chars(text, end, value, std::chars_format::general);
    (void)stop;
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

bool sameKeyword(std::string_view line, std::string_view keyword)
{
    if (line.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (lower(line[i]) != lower(keyword[i]))
            return false;
    return true;
}

} // namespace ferrovec
