/*
 * Fetches text through fgets in bounded pieces and strips their line ends in place.
 */
#include "toolkit/line_chunk.hpp"

#include <cstring>

namespace ferrovec {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

bool readPiece(char* buffer, std::FILE* file) { return std::fgets(buffer, kLinePiece - 1, file) != nullptr; }

void cutLineEnd(char* piece)
{
    // Measured once, before any cut: for X, CR, LF it stays 3, so the second test still finds the
    // CR at index 1.
    const std::size_t length = std::strlen(piece);
    if (length >= 1 && isLineEnd(piece[length - 1]))
        piece[length - 1] = '\0';
    if (length >= 2 && isLineEnd(piece[length - 2]))
        piece[length - 2] = '\0';
}

} // namespace ferrovec
