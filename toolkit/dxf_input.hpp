// Line-by-line reading of a text drawing file (".dxf"): lines of at most
// 254 characters (a longer line is read as several), kept with their line
// end; keyword lines compared without it and without regard to case; group
// codes and values converted without the process locale.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace ferrovec {

class DxfInput {
public:
    // Room for 254 characters and the terminating zero.
    static constexpr int kLineRoom = 255;

    explicit DxfInput(std::FILE* file) : file_(file) {}

    std::FILE* file() const { return file_; }

    // The next line into the buffer; false at the end of the file.
    bool read();
    // The line as read, line end included.
    std::string_view raw() const { return {line_, length_}; }
    // The line without its line end (up to two characters CR or LF).
    std::string_view keyword() const;
    // The line as a group code: decimal integer after leading blanks, 0
    // when it holds no digits.
    std::int32_t code() const { return integerOf(line_); }
    std::int32_t integer() const { return integerOf(line_); }
    // The line as a decimal number with "." as the point; 0 when it holds
    // none or one that is not finite.
    double number() const;

    // Byte offset of the next line; -1 when it cannot be told.
    long position() const { return std::ftell(file_); }
    bool seek(long position) { return std::fseek(file_, position, SEEK_SET) == 0; }

    static std::int32_t integerOf(const char* text);

private:
    std::FILE* file_;
    char line_[kLineRoom + 1] = {};
    std::size_t length_ = 0;
};

// ASCII letters compared without regard to case.
bool sameKeyword(std::string_view line, std::string_view keyword);

} // namespace ferrovec
