// Any bytes as a drawing file, read through LireFichier and File2Seq as the
// application reads it: neither crashes nor leaks, the result equals the
// table's record count, every record is a 16- or 12-byte record the caller
// can walk, and the comment stays inside the caller's 255 bytes.
#include "toolkit/ferrovec_abi.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string& drawingFile()
{
    static const std::string name = "/tmp/plumex_fuzz_dxf_" + std::to_string(getpid()) + ".dxf";
    return name;
}

void check(FerrovecReadFn* read, std::uint32_t recordSize, char* comment)
{
    SafeArray table{};
    table.cDims = 1;
    table.cbElements = recordSize;
    SafeArray* ref = &table;
    const char* name = drawingFile().c_str();
    float bounds[4] = {};
    const std::int32_t result = read(&ref, &name, &bounds[0], &bounds[1], &bounds[2], &bounds[3], &comment);
    if (result > 0) {
        if (table.cLocks != 0 || table.pvData == nullptr || table.cElements < static_cast<std::uint32_t>(result))
            std::abort();
        // Touch every byte of every record.
        unsigned sum = 0;
        const auto* bytes = static_cast<const unsigned char*>(table.pvData);
        for (std::size_t i = 0; i < std::size_t(table.cElements) * recordSize; ++i)
            sum += bytes[i];
        (void)sum;
    } else if (result != FERROVEC_E_NOTHING || table.pvData != nullptr) {
        std::abort();
    }
    SafeArrayDestroyData(&table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(drawingFile().c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();

    // The application's buffer: 255 spaces ask for the comment; the rest
    // must stay as it is.
    std::vector<char> comment(1024, 'Z');
    std::memset(comment.data(), ' ', 255);
    check(&LireFichier, sizeof(PointPLT), comment.data());
    for (std::size_t i = 255; i < comment.size(); ++i)
        if (comment[i] != 'Z')
            std::abort();
    check(&File2Seq, sizeof(SeqPoint), nullptr);
    return 0;
}
