/*
 * Loads a build of the library at run time and wraps its exports in calls that take and return
 * plain vectors and strings. Records travel in a SafeArray descriptor owned by the wrapper: writes
 * copy the vector into its data block, and reads copy the block out before destroying it. The
 * wrappers call through the bound pointers without testing them, so a test has to check that the
 * library loaded first. Scratch folders, file access and fingerprints for comparing results
 * complete the helpers.
 */
#include "tests/toolkit/ferrovec_library.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ferrovec::test {

namespace {

// The cast is unchecked, so Fn must match the export's real signature. A missing export gives a
// null pointer.
template <class Fn>
Fn* bind(const FerrovecLibrary& lib, const char* name)
{
    return reinterpret_cast<Fn*>(lib.symbol(name));
}

// The application's data block for a write, made with the shared operations.
struct OwnTable {
    SafeArray descriptor;
    explicit OwnTable(const std::vector<PointPLT>& records) : descriptor(emptyTable(sizeof(PointPLT)))
    {
        // Set before the allocation, which learns the size of the block only from the descriptor.
        descriptor.cElements = static_cast<std::uint32_t>(records.size());
        if (SafeArrayAllocData(&descriptor) == SAFEARRAY_OK && !records.empty())
            std::memcpy(descriptor.pvData, records.data(), records.size() * sizeof(PointPLT));
    }
    ~OwnTable() { SafeArrayDestroyData(&descriptor); }
};

} // namespace

// RTLD_NOW makes an unresolved symbol fail the load here instead of in a later call. RTLD_LOCAL
// keeps this build's exports from serving libraries loaded after it.
FerrovecLibrary::FerrovecLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle_ == nullptr)
        return;
    lireFichier = bind<FerrovecReadFn>(*this, "LireFichier");
    file2Seq = bind<FerrovecReadFn>(*this, "File2Seq");
    ecrireFichier = bind<FerrovecWriteFn>(*this, "EcrireFichier");
    seq2File = bind<FerrovecWriteFn>(*this, "Seq2File");
    ecrireFichier3D = bind<FerrovecWrite3DFn>(*this, "EcrireFichier3D");
    pt2File3D = bind<FerrovecWrite3DFn>(*this, "Pt2File3D");
    version = bind<FerrovecVersionFn>(*this, "Version");
    soudeSequences = bind<FerrovecSoudeFn>(*this, "SoudeSequences");
}

// The bound function pointers must not be used once the library object is gone.
FerrovecLibrary::~FerrovecLibrary()
{
    if (handle_ != nullptr)
        dlclose(handle_);
}

// A null handle must not reach dlsym, where it can mean a search of the whole process.
void* FerrovecLibrary::symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }

SafeArray emptyTable(std::uint32_t recordSize)
{
    SafeArray table{};
    table.cDims = 1;
    table.fFeatures = FERROVEC_FEATURES;
    table.cbElements = recordSize;
    return table;
}

ReadOutcome readPoints(const FerrovecLibrary& lib, const std::string& fileName, char* comment)
{
    ReadOutcome out;
    SafeArray table = emptyTable(sizeof(PointPLT));
    SafeArray* tableRef = &table;
    const char* name = fileName.c_str();
    out.result = lib.lireFichier(&tableRef, &name, &out.xMin, &out.xMax, &out.yMin, &out.yMax, &comment);
    // Taken even when there is no data block, so a test can compare the announced count with the
    // records copied.
    out.cElements = table.cElements;
    void* data = nullptr;
    if (table.pvData != nullptr && SafeArrayAccessData(&table, &data) == SAFEARRAY_OK) {
        const auto* records = static_cast<const PointPLT*>(data);
        out.records.assign(records, records + table.cElements);
        // The access locks the array, so it has to be released before the block is destroyed.
        SafeArrayUnaccessData(&table);
    }
    SafeArrayDestroyData(&table);
    return out;
}

std::int32_t writePoints(const FerrovecLibrary& lib, const std::vector<PointPLT>& records, const std::string& fileName,
                         std::string& comment)
{
    OwnTable table(records);
    SafeArray* tableRef = &table.descriptor;
    const char* name = fileName.c_str();
    // The library gets a writable, zero-ended copy; whatever it leaves there, up to the first
    // zero, replaces the caller's comment.
    std::vector<char> text(comment.begin(), comment.end());
    text.push_back('\0');
    char* textRef = text.data();
    const std::int32_t result = lib.ecrireFichier(&tableRef, &name, &textRef);
    comment = text.data();
    // A lock still held after the call overrides even a successful result, so that the test sees
    // it.
    return table.descriptor.cLocks == 0 ? result : kLeftLocked;
}

std::int32_t writeFaces(const FerrovecLibrary& lib, const std::vector<PointPLT>& first,
                        const std::vector<PointPLT>& second, const std::string& fileName, float zHeight)
{
    OwnTable a(first);
    OwnTable b(second);
    SafeArray* aRef = &a.descriptor;
    SafeArray* bRef = &b.descriptor;
    const char* name = fileName.c_str();
    const std::int32_t result = lib.ecrireFichier3D(&aRef, &bRef, &name, &zHeight);
    return a.descriptor.cLocks == 0 && b.descriptor.cLocks == 0 ? result : kLeftLocked;
}

// At most two characters of the label are used; a shorter one leaves the rest of numSequence zero.
PointPLT point(float x, float y, const char* label)
{
    PointPLT p{};
    p.X = x;
    p.Y = y;
    p.Cde[0] = u'P';
    p.Cde[1] = u'D';
    for (int i = 0; i < 2 && label[i] != '\0'; ++i)
        p.numSequence[i] = static_cast<char16_t>(label[i]);
    return p;
}

ScratchDir::ScratchDir()
{
    // mkdtemp replaces the six X in place, hence the writable string. If it fails, dir_ is not set
    // and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "ferrovec-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        dir_ = pattern;
}

ScratchDir::~ScratchDir()
{
    // The overload with an error code reports a failed removal without throwing from the
    // destructor.
    std::error_code ignored;
    if (!dir_.empty())
        std::filesystem::remove_all(dir_, ignored);
}

// 64-bit FNV-1a over the raw bytes, so the order of the records counts, and so does any padding
// inside them.
std::uint64_t recordsFingerprint(const void* data, std::size_t size)
{
    std::uint64_t h = 14695981039346656037ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string hexText(std::uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

// An empty file succeeds with empty bytes; if the file can't be opened, `bytes` keeps its old
// content.
bool fileBytes(const std::string& fileName, std::string& bytes)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void putFile(const std::string& fileName, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed before the function returns and
    // can be read at once.
    std::ofstream(fileName, std::ios::binary) << bytes;
}

} // namespace ferrovec::test
