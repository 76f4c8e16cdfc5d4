#include "toolkit/dat_reader.hpp"

#include "toolkit/coordinate_scan.hpp"
#include "toolkit/ferrovec_abi.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

namespace ferrovec {

namespace {

constexpr int kLineBuffer = 256;        // each read takes at most 254 bytes
constexpr std::size_t kTitleSpan = 255; // the blanks that ask for a title

bool asksForTitle(const char* comment)
{
    if (comment == nullptr)
        return false;
    for (std::size_t i = 0; i < kTitleSpan; ++i)
        if (comment[i] != ' ')
            return false;
    return true;
}

// Copies the piece up to its first line end, when anything is left, as the
// title.
void captureTitle(const char* piece, char* comment)
{
    const std::size_t length = std::strcspn(piece, "\r\n");
    if (length == 0)
        return;
    std::memcpy(comment, piece, length);
    comment[length] = '\0';
}

// A number at the start of `text`. The point records hold 32-bit floats of
// the coordinates shifted to a minimum of 0, so a coordinate beyond half the
// largest float could reach them as infinity: it is no usable coordinate.
std::optional<ScannedNumber> coordinateAt(const char* text)
{
    auto number = scanCoordinate(text);
    if (number && std::fabs(number->value) > static_cast<double>(FLT_MAX) / 2)
        number->usable = false;
    return number;
}

} // namespace

std::int32_t ReadDatStream(std::FILE* file, PathList& list, char* comment)
{
    bool capture = asksForTitle(comment);
    char piece[kLineBuffer];
    while (std::fgets(piece, kLineBuffer - 1, file) != nullptr) {
        const auto first = coordinateAt(piece);
        if (!first) {
            if (capture)
                captureTitle(piece, comment);
            capture = false;
            continue;
        }
        const auto second = coordinateAt(first->end);
        if (!second)
            continue;
        // A line of two numbers ends the title search even when one of
        // them is no usable coordinate; only its point is dropped.
        capture = false;
        if (first->usable && second->usable)
            list.append(first->value, second->value, 0, 0);
    }
    return list.empty() ? 0 : 1;
}

std::int32_t ReadDat(const char* fileName, PathList& list, char* comment)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName, "rb"), &std::fclose);
    if (!file)
        return FERROVEC_E_OPEN;
    return ReadDatStream(file.get(), list, comment);
}

} // namespace ferrovec
