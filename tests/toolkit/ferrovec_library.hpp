// Loads a Ferrovec build by path, as the application does, and calls its
// exports the way the application does: an empty descriptor to read, a
// data block of the caller's own to write. Plain C++, no test framework: the
// 64-bit tests and the 32-bit check program share it.
#pragma once

#include "toolkit/ferrovec_abi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferrovec::test {

class FerrovecLibrary {
public:
    explicit FerrovecLibrary(const std::string& path);
    FerrovecLibrary(const FerrovecLibrary&) = delete;
    FerrovecLibrary& operator=(const FerrovecLibrary&) = delete;
    ~FerrovecLibrary();

    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;

    FerrovecReadFn* lireFichier = nullptr;
    FerrovecReadFn* file2Seq = nullptr;
    FerrovecWriteFn* ecrireFichier = nullptr;
    FerrovecWriteFn* seq2File = nullptr;
    FerrovecWrite3DFn* ecrireFichier3D = nullptr;
    FerrovecWrite3DFn* pt2File3D = nullptr;
    FerrovecVersionFn* version = nullptr;
    FerrovecSoudeFn* soudeSequences = nullptr;

private:
    void* handle_ = nullptr;
};

// A descriptor as the application makes it: one dimension, static and
// fixed-size, the record size, no data block.
SafeArray emptyTable(std::uint32_t recordSize);

struct ReadOutcome {
    std::int32_t result = 0;
    std::uint32_t cElements = 0;
    std::vector<PointPLT> records; // the cElements records of the table
    float xMin = -1, xMax = -1, yMin = -1, yMax = -1;
};

// LireFichier on `fileName`; `comment` is the caller's buffer or null.
ReadOutcome readPoints(const FerrovecLibrary& lib, const std::string& fileName, char* comment);

// What the write helpers give instead of the result when the library left
// a table locked.
inline constexpr std::int32_t kLeftLocked = -9999;

// EcrireFichier of `records`; the comment is a writable copy that comes back
// as the library left it.
std::int32_t writePoints(const FerrovecLibrary& lib, const std::vector<PointPLT>& records, const std::string& fileName,
                         std::string& comment);

// EcrireFichier3D of two tables.
std::int32_t writeFaces(const FerrovecLibrary& lib, const std::vector<PointPLT>& first,
                        const std::vector<PointPLT>& second, const std::string& fileName, float zHeight);

// A record with a label of up to two ASCII characters and the command "PD".
PointPLT point(float x, float y, const char* label = " A");

// A fresh folder under the temporary directory; removed with its files.
class ScratchDir {
public:
    ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir();
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

// 64-bit FNV-1a over the records' bytes: equal in both widths, or the
// widths differ somewhere; and its text for a failure message.
std::uint64_t recordsFingerprint(const void* data, std::size_t size);
std::string hexText(std::uint64_t v);

// The whole file as bytes; nullopt-like empty flag when it does not exist.
bool fileBytes(const std::string& fileName, std::string& bytes);
void putFile(const std::string& fileName, const std::string& bytes);

} // namespace ferrovec::test
