/*
 * Collects output in memory and writes it in one go at finish; a TextFile destroyed without finish
 * closes its file and loses the text.
 */
#include "toolkit/text_file.hpp"

#include "shaping/numbers.hpp"
#include "toolkit/ferrovec_abi.h"

#include <cstring>

namespace ferrovec {

// Binary mode keeps the CR LF pairs made by operator<< from being translated again.
TextFile::TextFile(const char* fileName) : file_(fileName != nullptr ? std::fopen(fileName, "wb") : nullptr) {}

TextFile::~TextFile()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

TextFile& TextFile::operator<<(std::string_view text)
{
    for (const char c : text) {
        if (c == '\n')
            text_ += '\r';
        text_ += c;
    }
    return *this;
}

TextFile& TextFile::fixed6(float v)
{
    text_ += plumex::formatFixed(static_cast<double>(v), 6);
    return *this;
}

std::int32_t TextFile::finish()
{
    const bool written = std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size();
    // Buffered bytes may fail only at the close, so its result counts too.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return written && closed ? 1 : FERROVEC_E_WRITE;
}

std::string_view firstLineOf(char* const* comment)
{
    if (comment == nullptr || *comment == nullptr)
        return {};
    char* text = *comment;
    // Without a line end, strcspn gives the full length and the existing terminator is rewritten.
    text[std::strcspn(text, "\r\n")] = '\0';
    return text;
}

} // namespace ferrovec
