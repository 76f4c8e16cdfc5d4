#include "files/toolkit_binding.hpp"

#include "files/codepage.hpp"
#include "files/msg_box.hpp"

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <new>

namespace plumex {

namespace {

bool libraryPresent(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void showLibraryMissing() { MsgBox("DLL error", std::string(ferrovecLibraryName()) + " not found", 0); }

// The export by name from the library at `path`. The library stays loaded
// for the rest of the run; a later load by the same path finds it again.
// Callers call it through the function types of ferrovec_abi.h, which carry
// the library's calling convention (standard call in a 32-bit build).
void* boundExport(const std::string& path, const char* name)
{
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return nullptr;
    return dlsym(module, name);
}

// A path the library can take: the bytes as they are, without a zero
// inside (which would name another file).
bool handOverPath(const std::string& path) { return path.find('\0') == std::string::npos; }

SafeArray pointTable()
{
    SafeArray table{};
    table.cDims = 1;
    table.fFeatures = FERROVEC_FEATURES;
    table.cbElements = sizeof(PointPLT);
    table.cLocks = 0;
    table.pvData = nullptr;
    table.cElements = 0;
    table.lLbound = 0;
    return table;
}

std::string unitsText(const char16_t (&units)[2])
{
    std::string text;
    for (char16_t unit : units) {
        if (unit == 0)
            break;
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

void putUnits(char16_t (&units)[2], std::string_view text)
{
    for (std::size_t i = 0; i < 2; ++i)
        units[i] = i < text.size() ? static_cast<char16_t>(static_cast<unsigned char>(text[i])) : 0;
}

// The comment in the 8-bit code page; a character it cannot hold becomes
// "?" (the UTF-8 sequence is stepped over by its lead byte).
std::string commentBytes(std::string_view comment)
{
    if (auto bytes = utf8ToCp1252(comment))
        return *bytes;
    std::string out;
    for (std::size_t i = 0; i < comment.size();) {
        const auto lead = static_cast<unsigned char>(comment[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::string_view one = comment.substr(i, length);
        const auto byte = utf8ToCp1252(one);
        out += byte ? *byte : std::string("?");
        i += one.size();
    }
    return out;
}

void copyRecords(const SafeArray& table, ReadResult& result)
{
    if (table.cElements == 0)
        return;
    if (table.pvData == nullptr || table.cbElements != sizeof(PointPLT))
        return; // not a table of point records: nothing to copy
    const auto* bytes = static_cast<const unsigned char*>(table.pvData);
    for (std::uint32_t i = 0; i < table.cElements; ++i) {
        PointPLT record;
        std::memcpy(&record, bytes + std::size_t{16} * i, sizeof record);
        const ReadPoint entry{record.X, record.Y, unitsText(record.Cde), unitsText(record.numSequence)};
        result.Table.push_back(entry);
        result.TableX.push_back(entry.X);
        result.TableY.push_back(entry.Y);
    }
}

} // namespace

const char* ferrovecLibraryName() { return sizeof(void*) == 8 ? "Ferrovec64.so" : "Ferrovec32.so"; }

std::string ferrovecLibraryPath(const FilesWindow& w)
{
    return (std::filesystem::path(w.files.applicationPath) / ferrovecLibraryName()).string();
}

ReadResult FerrovecRead2D(const FilesWindow& w, const std::string& fileName)
{
    ReadResult result;
    const std::string path = ferrovecLibraryPath(w);
    if (!libraryPresent(path)) {
        showLibraryMissing();
        return result;
    }
    SafeArray table = pointTable();
    try {
        auto* read = reinterpret_cast<FerrovecReadFn*>(boundExport(path, "LireFichier"));
        if (read == nullptr || !handOverPath(fileName))
            return result;
        SafeArray* tableRef = &table;
        const char* nameRef = fileName.c_str();
        std::array<float, 4> bounds{0.0f, 0.0f, 0.0f, 0.0f};
        std::vector<char> comment(1024, '\0');
        char* commentRef = comment.data();
        const std::int32_t count =
            read(&tableRef, &nameRef, &bounds[0], &bounds[1], &bounds[2], &bounds[3], &commentRef);
        if (count > 1) {
            copyRecords(table, result);
            result.NbPoints = count;
            result.XMin = bounds[0];
            result.XMax = bounds[1];
            result.YMin = bounds[2];
            result.YMax = bounds[3];
            comment.back() = '\0';
            result.Comment = cp1252ToUtf8Lossy(comment.data());
        }
    } catch (const std::bad_alloc&) {
        // The read ends where it stood.
    }
    // The data block the library left in our table is ours to release.
    SafeArrayDestroyData(&table);
    return result;
}

std::int32_t FerrovecWrite2D(const FilesWindow& w, const std::vector<PointPLT>& data, const std::string& fileName,
                             std::string_view comment)
{
    std::vector<unsigned char> block(data.size() * sizeof(PointPLT), 0);
    for (std::size_t i = 0; i < data.size(); ++i)
        std::memcpy(block.data() + i * sizeof(PointPLT), &data[i], sizeof(PointPLT));
    SafeArray table = pointTable();
    table.pvData = block.empty() ? nullptr : block.data();
    table.cElements = static_cast<std::uint32_t>(data.size());

    const std::string path = ferrovecLibraryPath(w);
    if (!libraryPresent(path)) {
        showLibraryMissing();
        return kFerrovecUnavailable;
    }
    if (data.empty())
        return FERROVEC_E_NOTHING;
    if (data.size() > UINT32_MAX || !handOverPath(fileName))
        return kFerrovecUnavailable;
    auto* write = reinterpret_cast<FerrovecWriteFn*>(boundExport(path, "EcrireFichier"));
    if (write == nullptr)
        return kFerrovecUnavailable;

    // Writable copies: the library cuts the comment at its first line end.
    std::string nameCopy = fileName;
    std::string commentCopy = commentBytes(comment);
    SafeArray* tableRef = &table;
    const char* nameRef = nameCopy.c_str();
    char* commentRef = commentCopy.data();
    return write(&tableRef, &nameRef, &commentRef);
}

std::variant<int, std::string> FerrovecVersion(const FilesWindow& w)
{
    const std::string path = ferrovecLibraryPath(w);
    if (!libraryPresent(path))
        return std::string(ferrovecLibraryName()) + " not found";
    auto* version = reinterpret_cast<FerrovecVersionFn*>(boundExport(path, "Version"));
    if (version == nullptr)
        return static_cast<int>(kFerrovecUnavailable);
    return static_cast<int>(version());
}

PointPLT pointRecord(double x, double y, std::string_view cde, std::string_view numSequence)
{
    PointPLT record{};
    record.X = static_cast<float>(x);
    record.Y = static_cast<float>(y);
    putUnits(record.Cde, cde);
    putUnits(record.numSequence, numSequence);
    return record;
}

} // namespace plumex
