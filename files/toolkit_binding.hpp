// The application's binding of the Ferrovec toolkit library: the build of
// the program's own width, loaded by its full path from the installation
// root on every call, its exports bound by name.
#pragma once

#include "files/file_state.hpp"
#include "toolkit/ferrovec_abi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plumex {

// One record of a read, its texts ending at their first zero character.
struct ReadPoint {
    double X = 0.0;
    double Y = 0.0;
    std::string Cde;
    std::string numSequence;
};

// What FerrovecRead2D gives: every record of the file in array order, or
// the initial values when the read gave one point or less.
struct ReadResult {
    std::vector<ReadPoint> Table;
    Coords TableX;
    Coords TableY;
    int NbPoints = 0;
    double XMin = 0.0;
    double XMax = 0.0;
    double YMin = 0.0;
    double YMax = 0.0;
    std::string Comment;
};

// "Ferrovec64.so" in a 64-bit program, "Ferrovec32.so" in a 32-bit one.
const char* ferrovecLibraryName();

// The full path of that library in the installation root.
std::string ferrovecLibraryPath(const FilesWindow& w);

// Reads a drawing, plotter or coordinate file. A missing library shows the
// "DLL error" box; any other failure shows nothing. The path goes to the
// library as it is (the file system's own encoding).
ReadResult FerrovecRead2D(const FilesWindow& w, const std::string& fileName);

// What FerrovecWrite2D gives when the library cannot be reached (missing,
// not loadable, export missing) or the arguments cannot be handed over.
inline constexpr std::int32_t kFerrovecUnavailable = -1000;

// Writes the records to a coordinate or drawing file: EcrireFichier's
// result. A missing library shows the "DLL error" box. An empty list is not
// handed to the library: FERROVEC_E_NOTHING. The comment goes over in the
// 8-bit code page, a character it cannot hold as "?".
std::int32_t FerrovecWrite2D(const FilesWindow& w, const std::vector<PointPLT>& data, const std::string& fileName,
                             std::string_view comment);

// The library's version number, or the library's file name followed by
// " not found" when it is missing (no box). A library that cannot be loaded
// gives kFerrovecUnavailable.
std::variant<int, std::string> FerrovecVersion(const FilesWindow& w);

// A record with texts of up to two ASCII characters (more are cut off).
PointPLT pointRecord(double x, double y, std::string_view cde, std::string_view numSequence);

} // namespace plumex
