// Opening a reader's input file: binary, for reading, closed when the
// handle goes.
#pragma once

#include <cstdio>
#include <memory>

namespace ferrovec {

using InputFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The open file, or an empty handle when `fileName` is null or cannot be
// opened.
inline InputFile openInput(const char* fileName)
{
    return InputFile(fileName != nullptr ? std::fopen(fileName, "rb") : nullptr, &std::fclose);
}

} // namespace ferrovec
