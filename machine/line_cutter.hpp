// Cuts the bytes received from the controller into lines.
//
// A line ends at a line feed and is passed on trimmed of whitespace (blank,
// tab, LF, VT, FF, CR and the separators 0x1C to 0x1F), possibly empty. A
// line that holds a byte of 128 or above is junk and is dropped whole, with
// nothing of it passed on; the line ends around it still count, so the lines
// before and after it come through unchanged. A line that grows beyond the
// limit without a line feed is dropped the same way, so the partial line
// held in memory stays bounded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plumex {

std::string_view trimLineWhitespace(std::string_view text);

class LineCutter {
public:
    static constexpr std::size_t kMaxLine = 4096;

    struct Result {
        std::vector<std::string> lines; // completed lines, in order
        bool junk = false;              // the chunk held a byte of 128 or above
        bool overlong = false;          // a line passed the limit in this chunk
    };

    Result feed(std::string_view chunk);

private:
    std::string partial_;
    bool dropping_ = false; // the line under way is junk or too long
};

} // namespace plumex
