#include "toolkit/hpgl_reader.hpp"

#include "toolkit/ferrovec_abi.h"
#include "toolkit/input_file.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sys/stat.h>

namespace ferrovec {

namespace {

constexpr double kUnitsPerMillimetre = 40.0;
constexpr double kSameStart = 0.0001; // mm: a stroke that continues the last one

enum class Scan { Idle, Command, Reading };

bool isNumberBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isSeparator(char c)
{
    return c == 'A' || c == 'R' || c == 'U' || c == 'D' || c == 'I' || c == '\t' || c == ' ' || c == ',';
}

// A whole number after optional blanks and sign; a decimal point, like any
// other byte, ends it. Magnitudes beyond the 32-bit range are held at its
// ends. `end` is where the number stops; false when no digit follows.
bool readWholeNumber(const char* text, const char* stop, const char*& end, std::int32_t& value)
{
    const char* p = text;
    while (p != stop && isNumberBlank(*p))
        ++p;
    bool negative = false;
    if (p != stop && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == stop || *p < '0' || *p > '9')
        return false;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    while (p != stop && *p >= '0' && *p <= '9') {
        if (magnitude <= kLimit)
            magnitude = magnitude * 10 + (*p - '0');
        ++p;
    }
    if (magnitude > kLimit)
        magnitude = kLimit;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    end = p;
    return true;
}

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

bool startsName(const char* p, const char* stop, const char (&name)[3])
{
    return p[0] == name[0] && p + 1 != stop && p[1] == name[1];
}

// IN as a command of its own: at the start of the text or after a ";" or
// white space.
bool startsInitialise(const char* text, const char* p, const char* stop)
{
    return startsName(p, stop, "IN") && (p == text || p[-1] == ';' || isNumberBlank(p[-1]));
}

// LB or DT where a command can start: not right after another capital (so
// also after a number or after the terminator of a label before).
bool startsLabelCommand(const char* text, const char* p, const char* stop, const char (&name)[3])
{
    return startsName(p, stop, name) && (p == text || !isCapital(p[-1]));
}

// A label's text: from LB up to its terminator (ETX unless DT chose
// another). Its letters are scanned like any others, but an IN among them
// lifts no pen.
struct Label {
    static constexpr char kEndOfText = '\x03';
    bool open = false;
    char terminator = kEndOfText;

    // Called for every byte at `p`; true while the byte belongs to a label.
    bool holds(const char* text, const char* p, const char* stop)
    {
        if (open) {
            if (*p == terminator)
                open = false;
            return true;
        }
        if (startsLabelCommand(text, p, stop, "DT")) {
            // DT alone or DT; gives ETX back; DTc makes c the terminator.
            const char c = p + 2 != stop ? p[2] : '\0';
            terminator = c == ';' || c == '\0' ? kEndOfText : c;
        } else if (startsLabelCommand(text, p, stop, "LB")) {
            open = true;
        }
        return false;
    }
};

std::int32_t nextPath(std::int32_t counter)
{
    return counter < std::numeric_limits<std::int32_t>::max() ? counter + 1 : counter;
}

struct Plotter {
    PathList& list;
    bool penDown = true; // the pen starts down
    bool relative = false;
    bool nextIsX = true;
    double penX = 0.0, penY = 0.0;
    double startX = 0.0, startY = 0.0;
    std::int32_t path = 0;

    void take(std::int32_t n)
    {
        const double v = n / kUnitsPerMillimetre;
        if (nextIsX) {
            startX = penX;
            penX = relative ? penX + v : v;
            nextIsX = false;
            return;
        }
        startY = penY;
        penY = relative ? penY + v : v;
        nextIsX = true;
        if (!penDown) {
            path = nextPath(path);
            return;
        }
        const PathNode* last = list.last();
        if (last == nullptr || std::fabs(last->x - startX) > kSameStart || std::fabs(last->y - startY) > kSameStart)
            list.append(startX, startY, path);
        list.append(penX, penY, path);
    }
};

} // namespace

std::int32_t ReadHpglText(const char* text, std::size_t size, PathList& list)
{
    Plotter plotter{list};
    Scan state = Scan::Idle;
    const char* stop = text + size;
    Label label;
    const char* p = text;
    while (p != stop && *p != '\0') {
        const char c = *p;
        const bool inLabel = label.holds(text, p, stop);
        if (c == 'P') {
            state = Scan::Command;
            plotter.nextIsX = true;
        } else if (state == Scan::Idle && !inLabel && startsInitialise(text, p, stop)) {
            // IN puts the plotter into its initial state, pen up: what a
            // file draws after it starts where it says, not at the origin.
            plotter.penDown = false;
            plotter.relative = false;
        } else if (state == Scan::Command) {
            switch (c) {
            case 'A':
                plotter.relative = false;
                state = Scan::Reading;
                break;
            case 'R':
                plotter.relative = true;
                state = Scan::Reading;
                break;
            case 'U':
                plotter.penDown = false;
                state = Scan::Reading;
                break;
            case 'D':
                plotter.penDown = true;
                state = Scan::Reading;
                break;
            case 'I':
            case '\t':
            case ' ':
            case ',':
                break;
            default:
                state = Scan::Idle;
                break;
            }
        } else if (state == Scan::Reading && !isSeparator(c)) {
            state = Scan::Idle;
        }
        ++p;
        // In the reading state every handled byte may be followed by a number;
        // after one the scan goes on right behind it, still reading.
        while (state == Scan::Reading) {
            const char* end = nullptr;
            std::int32_t n = 0;
            if (!readWholeNumber(p, stop, end, n)) {
                state = Scan::Idle;
                break;
            }
            plotter.take(n);
            p = end;
            if (p == stop || *p == '\0' || !isSeparator(*p))
                break; // the byte behind the number is handled by the loop
            ++p;
        }
    }
    return list.empty() ? 0 : 1;
}

std::int32_t ReadHpgl(const char* fileName, PathList& list, char*)
{
    const InputFile file = openInput(fileName);
    if (!file)
        return FERROVEC_E_OPEN;
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0)
        return FERROVEC_E_FILE_SIZE;
    if (!S_ISREG(info.st_mode))
        return FERROVEC_E_OPEN; // a folder or a device is no file to read
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) >= std::numeric_limits<std::size_t>::max())
        return FERROVEC_E_MEMORY;
    const auto size = static_cast<std::size_t>(info.st_size);
    const std::unique_ptr<char, void (*)(void*)> text(static_cast<char*>(std::calloc(size + 1, 1)), &std::free);
    if (!text)
        return FERROVEC_E_MEMORY;
    if (std::fread(text.get(), 1, size, file.get()) != size)
        return FERROVEC_E_READ;
    return ReadHpglText(text.get(), size, list);
}

} // namespace ferrovec
