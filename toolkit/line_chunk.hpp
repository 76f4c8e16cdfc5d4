// Reading a text file in pieces of at most 254 bytes, the way the drill and
// page-description readers take their lines: a longer line, or a file whose
// lines end in a lone CR, arrives in several pieces.
#pragma once

#include <cstdio>

namespace ferrovec {

inline constexpr int kLinePiece = 256; // room for 254 bytes, the zero and one spare

// The next piece into `buffer` (kLinePiece bytes): up to and including the
// next LF, at most 254 bytes. False at the end of the file.
bool readPiece(char* buffer, std::FILE* file);

// Removes a CR or LF in the last position of the piece, and ends it at a CR
// or LF in the last-but-one position, so a CR LF pair goes as a whole.
void cutLineEnd(char* piece);

// The ASCII letter in lower case; every other byte as it is.
inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace ferrovec
