/*
 * Reads text files whole and finds coordinates in them. Bytes without a meaning in the code page
 * are dropped first, then the text is cut into lines, and each line is searched for two
 * neighbouring numbers. Lines without such a pair are kept as text beside the points, so that the
 * caller can use them. The reading and splitting steps also serve the wing import.
 */
#include "files/profile_import_text.hpp"

#include "files/codepage.hpp"
#include "shaping/numbers.hpp"

#include <fstream>
#include <iterator>

namespace plumex {

namespace {

bool isSpace(char c) { return isCp1252Space(static_cast<unsigned char>(c)); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitsFrom(std::string_view s, std::size_t i)
{
    std::size_t n = 0;
    while (i + n < s.size() && isDigit(s[i + n]))
        ++n;
    return n;
}

// The length of the number that starts at `p`, 0 when none does.
std::size_t numberLength(std::string_view s, std::size_t p)
{
    std::size_t i = p;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t whole = digitsFrom(s, i);
    i += whole;
    std::size_t fraction = 0;
    // A point belongs to the number only when digits follow: ".5" has length 2, but "12." also has
    // length 2, without its point.
    if (i < s.size() && s[i] == '.') {
        fraction = digitsFrom(s, i + 1);
        if (fraction > 0)
            i += 1 + fraction;
    }
    // A sign or a point alone is not a number.
    if (whole == 0 && fraction == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t exponent = digitsFrom(s, j);
        // An exponent without digits is left out, so "1e" has length 1.
        if (exponent > 0)
            i = j + exponent;
    }
    return i - p;
}

} // namespace

std::optional<std::string> readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Tells a read error apart from the normal end of the file; an empty file gives an empty
    // string.
    if (in.bad())
        return std::nullopt;
    return bytes;
}

std::string droppedUndefinedBytes(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    // Plain ASCII skips the conversion. A dropped byte leaves no gap: 0x31 0x81 0x32 becomes "12".
    for (char c : bytes)
        if (static_cast<unsigned char>(c) < 0x80 || cp1252ToUtf8(std::string_view(&c, 1)))
            out += c;
    return out;
}

std::vector<TextLine> splitTextLines(std::string_view text)
{
    std::vector<TextLine> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back({text.substr(start, i - start), true});
        // A carriage return with a line feed is one break, not two, so it adds no empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // The rest after the last break is marked as not ended. Text that ends with a break gets no
    // extra line.
    if (start < text.size())
        lines.push_back({text.substr(start), false});
    return lines;
}

std::optional<CoordinatePair> findCoordinatePair(std::string_view line)
{
    for (std::size_t p = 0; p < line.size(); ++p) {
        if (p > 0 && !isSpace(line[p - 1]))
            continue; // a number starts only at a token boundary
        const std::size_t first = numberLength(line, p);
        std::size_t q = p + first;
        // White space must follow the first number, so "1,5 2" holds no pair.
        if (first == 0 || q >= line.size() || !isSpace(line[q]))
            continue;
        while (q < line.size() && isSpace(line[q]))
            ++q;
        // The second number may have anything after it: "foil 1.0 0.5x" gives 1.0 and 0.5.
        const std::size_t second = numberLength(line, q);
        if (second == 0)
            continue;
        const auto x = parseDouble(line.substr(p, first));
        const auto y = parseDouble(line.substr(q, second));
        if (x && y)
            return CoordinatePair{*x, *y};
    }
    return std::nullopt;
}

TextProfile readTextProfile(std::string_view fileBytes)
{
    const std::string text = droppedUndefinedBytes(fileBytes);
    const std::vector<TextLine> lines = splitTextLines(text);
    TextProfile profile;
    // The first line is passed over whatever it holds, and appears neither among the points nor
    // among the errors.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (const auto pair = findCoordinatePair(lines[i].text)) {
            profile.x.push_back(pair->x);
            profile.y.push_back(pair->y);
        } else {
            profile.errors.push_back(cp1252ToUtf8Lossy(lines[i].text));
        }
    }
    return profile;
}

} // namespace plumex
