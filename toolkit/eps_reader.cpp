#include "toolkit/eps_reader.hpp"

#include "toolkit/coordinate_scan.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/input_file.hpp"
#include "toolkit/line_chunk.hpp"
#include "toolkit/record_range.hpp"

#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace ferrovec {

namespace {

constexpr std::string_view kSignature = "%!PS-Adobe-";
constexpr std::size_t kSlots = 10;

double toMillimetres(double points) { return points * 25.4 / 72.0; }

bool isWordEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

bool sameWord(std::string_view word, std::string_view name)
{
    if (word.size() != name.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (asciiLower(word[i]) != name[i])
            return false;
    return true;
}

struct Placement {
    double tx = 0.0, ty = 0.0;
    double sx = 1.0, sy = 1.0;
};

class EpsScan {
public:
    explicit EpsScan(PathList& list) : list_(list) {}

    // The words of one piece of text. A CR inside a piece (a file whose
    // lines end in a lone CR) parts words like any line end.
    void scanPiece(char* piece)
    {
        char* p = piece;
        while (*p != '\0') {
            while (*p != '\0' && isWordEnd(*p))
                ++p;
            char* start = p;
            while (!isWordEnd(*p))
                ++p;
            if (p == start)
                break;
            const char ending = *p;
            *p = '\0';
            word(std::string_view(start, static_cast<std::size_t>(p - start)));
            *p = ending;
        }
    }

    // The end of the file: the slicer's last subpath goes.
    void finish()
    {
        if (!slicer_ || list_.empty())
            return;
        const std::int32_t lastPath = list_.last()->pathId;
        while (!list_.empty() && list_.last()->pathId == lastPath)
            list_.erase(list_.last());
    }

private:
    // `word` ends in a zero byte in its buffer.
    void word(std::string_view word)
    {
        // Only a decimal number is a number: a word that merely starts like
        // one ("info", "nanotube", "0x10", "1e999") sets the count back.
        const auto number = scanCoordinate(word.data());
        if (number && number->usable) {
            if (count_ < kSlots)
                slots_[count_++] = number->value;
            else
                count_ = kSlots + 1; // more numbers are dropped
        } else {
            count_ = 0;
        }
        const double u = slots_[0];
        const double v = slots_[1];
        if (sameWord(word, "newpath")) {
            nextPath();
        } else if (sameWord(word, "closepath")) {
            if (!open_ && start_ != nullptr && start_->pathId == path_ && !hidden_)
                list_.append(start_->x, start_->y, path_);
            nextPath();
        } else if (sameWord(word, "moveto")) {
            nextPath();
            if (!hidden_)
                add(toMillimetres(u) * now_.sx + now_.tx, toMillimetres(v) * now_.sy + now_.ty);
            start_ = list_.last();
            open_ = false;
        } else if (sameWord(word, "lineto")) {
            if (extends())
                add(toMillimetres(u) * now_.sx + now_.tx, toMillimetres(v) * now_.sy + now_.ty);
        } else if (sameWord(word, "rlineto")) {
            if (extends()) {
                const PathNode* last = list_.last();
                add(last->x + toMillimetres(u) * now_.sx, last->y + toMillimetres(v) * now_.sy);
            }
        } else if (sameWord(word, "translate")) {
            now_.tx = toMillimetres(u);
            now_.ty = toMillimetres(v);
        } else if (sameWord(word, "scale")) {
            now_.sx = u;
            now_.sy = v;
        } else if (sameWord(word, "gsave")) {
            saved_ = now_;
        } else if (sameWord(word, "grestore")) {
            now_ = saved_;
        } else if (sameWord(word, "setrgbcolor")) {
            hidden_ = slicer_ && slots_[0] == 1.0 && slots_[1] == 0.0 && slots_[2] == 0.0;
        } else if (sameWord(word, "slicer")) {
            slicer_ = true;
        }
    }

    // A point of the current path; one the records cannot carry is left out.
    void add(double x, double y)
    {
        if (fitsPointRecord(x, y))
            list_.append(x, y, path_);
    }

    // Every newpath, closepath and moveto starts a new path number.
    void nextPath()
    {
        if (path_ < std::numeric_limits<std::int32_t>::max())
            ++path_;
        open_ = true;
    }

    bool extends() const { return !list_.empty() && list_.last()->pathId == path_ && !hidden_; }

    PathList& list_;
    std::array<double, kSlots> slots_{};
    std::size_t count_ = 0;
    std::int32_t path_ = 0;
    bool open_ = true;
    const PathNode* start_ = nullptr;
    Placement now_;
    Placement saved_;
    bool hidden_ = false;
    bool slicer_ = false;
};

} // namespace

std::int32_t ReadEpsStream(std::FILE* file, PathList& list)
{
    char piece[kLinePiece];
    if (!readPiece(piece, file) || std::string_view(piece).substr(0, kSignature.size()) != kSignature)
        return 0;
    EpsScan scan(list);
    while (readPiece(piece, file))
        scan.scanPiece(piece);
    scan.finish();
    return list.empty() ? 0 : 1;
}

std::int32_t ReadEps(const char* fileName, PathList& list, char*)
{
    const InputFile file = openInput(fileName);
    if (!file)
        return FERROVEC_E_OPEN;
    return ReadEpsStream(file.get(), list);
}

} // namespace ferrovec
