// Output text of the writers: the file is created (or emptied) first, the
// text is built with "\n" line ends and reaches the file with CR LF; numbers
// are formatted without the process locale.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace ferrovec {

class TextFile {
public:
    explicit TextFile(const char* fileName);
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    bool isOpen() const { return file_ != nullptr; }

    TextFile& operator<<(std::string_view text);
    // A 32-bit float as "%f" gives it: six decimals of its exact value.
    TextFile& fixed6(float v);

    // Writes the text and closes the file: 1, or FERROVEC_E_WRITE when the
    // text did not reach the file.
    std::int32_t finish();

private:
    std::FILE* file_ = nullptr;
    std::string text_;
};

// Cuts the caller's comment at its first CR or LF, in place; gives the text
// that is left (empty for an absent comment).
std::string_view firstLineOf(char* const* comment);

} // namespace ferrovec
