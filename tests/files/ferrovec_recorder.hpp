// A stand-in for the toolkit library, built as a shared library with the
// same exports: it records what the program hands over and answers reads
// as the test sets up. The test reaches its state through the extra export
// FerrovecRecorder of the loaded module.
#pragma once

#include "toolkit/ferrovec_abi.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plumex::test {

struct RecorderState {
    // How LireFichier answers: these records in a block it allocates into
    // the caller's table, the bounds, a comment written into the buffer
    // (when not empty), and the result.
    std::vector<PointPLT> readRecords;
    std::array<float, 4> readBounds{};
    std::string readComment;
    std::int32_t readResult = 0;

    // What LireFichier received.
    int reads = 0;
    SafeArray readTable{}; // the descriptor on entry
    std::string readFileName;
    std::array<float, 4> boundsIn{}; // the four outputs on entry
    std::string commentIn;           // the first 1024 bytes of the buffer

    // What EcrireFichier received, and how it answers.
    int writes = 0;
    SafeArray writeTable{};
    std::string writeBlock; // cElements x 16 bytes of the data block
    std::string writeFileName;
    std::string writeComment;
    std::int32_t writeResult = 1;
};

using RecorderStateFn = RecorderState*();

} // namespace plumex::test
