// The writers: a table of point records to a coordinate file (".dat",
// normalised to a chord of 1, the comment as title line) or a drawing file
// (".dxf", one polyline per path, the comment as text entity), and two
// tables of equal length to a drawing of 3D faces between them.
#include "toolkit/export_guard.hpp"
#include "toolkit/extension.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/table.hpp"
#include "toolkit/text_file.hpp"

#include <cstdint>
#include <vector>

namespace ferrovec {

namespace {

// The key that splits a drawing into polylines: the low bytes of the two
// label units of a 16-byte record, the path number of a 12-byte one.
std::uint32_t pathKey(const PointPLT& r)
{
    // The two low bytes stand side by side in one number: units 0x0102 and 0x0203 give 0x0203. The
    // upper byte of a unit takes no part, so a change there starts no new polyline.
    return (static_cast<std::uint32_t>(r.numSequence[0] & 0xFF) << 8) | (r.numSequence[1] & 0xFF);
}

std::uint32_t pathKey(const SeqPoint& r) { return r.pathNumber; }

// Copies the records out so that the writers work on a plain vector. Record must be the type whose
// size went to usableTable for this table.
template <class Record>
std::vector<Record> recordsOf(const TableLock& lock)
{
    std::vector<Record> records;
    records.reserve(lock.count());
    for (std::size_t i = 0; i < lock.count(); ++i)
        records.push_back(lock.at<Record>(i));
    return records;
}

// Two passes: the first finds the box, the second scales each point by it. The records must not be
// empty, since front() is read at once; writeFile turns an empty table away before it gets here.
template <class Record>
void writeCoordinates(TextFile& out, const std::vector<Record>& records, char* const* comment)
{
    // The box starts at the first record and not at zero, or a drawing far from the origin would
    // have the origin inside its box.
    float minX = records.front().X, maxX = minX;
    float minY = records.front().Y, maxY = minY;
    for (const Record& r : records) {
        minX = r.X < minX ? r.X : minX;
        maxX = r.X > maxX ? r.X : maxX;
        minY = r.Y < minY ? r.Y : minY;
        maxY = r.Y > maxY ? r.Y : maxY;
    }
    const std::string_view title = firstLineOf(comment);
    if (!title.empty())
        out << title << "\n";

    // X from 0 to 1 and Y within -1 .. 1, proportions kept; a table of one
    // single place has no extent to scale and is written at the origin.
    const float w = maxX - minX;
    const float h = maxY - minY;
    // Y is measured from the middle of the box, so it comes out even on both sides of 0: heights 2
    // to 6 give a middle of 4 and offsets of -2 to 2.
    const float mid = (maxY + minY) * 0.5f;
    for (const Record& r : records) {
        float x = 0.0f;
        float y = 0.0f;
        if (w == 0.0f && h == 0.0f) {
            // nothing to scale
        } else if (w >= h * 0.5f) {
            // The width divides both axes while the box is at most twice as high as wide: a width
            // of 4 and a height of 2 give X 0 to 1 and Y -0.25 to 0.25.
            x = (r.X - minX) / w;
            y = (r.Y - mid) / w;
        } else {
            // A taller box is divided by half its height: a width of 1 and a height of 4 give X 0
            // to 0.5 and Y -1 to 1. A vertical line, with no width at all, comes here too, so the
            // division by w never meets zero.
            const float dx = r.X - minX;
            const float dy = r.Y - mid;
            x = (dx + dx) / h;
            y = (dy + dy) / h;
        }
        out.fixed6(x) << "\t";
        out.fixed6(y) << "\n";
    }
}

// DXF text is pairs of a group code line and a value line. Vertices and the title end with the
// code 0 of whatever follows, so the next piece must begin with its bare entity name; one line too
// many or too few shifts all later pairs.
template <class Record>
void writeDrawing(TextFile& out, const std::vector<Record>& records, char* const* comment)
{
    float minX = records.front().X, maxX = minX;
    float minY = records.front().Y;
    out << "   0\nSECTION\n   2\nENTITIES\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        // The key is compared with the record just before, not with all earlier ones: keys 1, 1,
        // 2, 1 give three polylines.
        if (i == 0 || pathKey(r) != pathKey(records[i - 1])) {
            if (i != 0)
                out << "SEQEND\n";
            // The code 0 stands in front here, because neither the section header nor the SEQEND
            // above has written it.
            out << "   0\nPOLYLINE\n   8\n0\n  66\n 1\n   6\nContinuous\n  10\n 0.0\n  20\n 0.0\n"
                   "  30\n 0.0\n  70\n 128\n   0\n";
        }
        out << "VERTEX\n   8\n0\n   6\nContinuous\n  10\n ";
        out.fixed6(r.X) << "\n  20\n ";
        out.fixed6(r.Y) << "\n  30\n 0.0\n   0\n";
        maxX = r.X > maxX ? r.X : maxX;
        minX = r.X < minX ? r.X : minX;
        minY = r.Y < minY ? r.Y : minY;
    }
    // Closes the last polyline, which no change of key has ended.
    out << "SEQEND\n   0\n";
    const std::string_view title = firstLineOf(comment);
    if (!title.empty()) {
        // Below the drawing at its left edge, a fiftieth of its width high.
        const float h = (maxX - minX) / 50.0f;
        out << "TEXT\n   8\n0\n  10\n ";
        out.fixed6(minX) << "\n  20\n ";
        // A drawing 100 wide gets text 2 high, placed 4 below its lowest point.
        out.fixed6(minY - 2.0f * h) << "\n  30\n 0.0\n  40\n ";
        out.fixed6(h) << "\n  1\n " << title << "\n   0\n";
    }
    out << "ENDSEC\n   0\nEOF\n";
}

// The checks run from table to extension to record count, and the file is opened only after them,
// so a refused call leaves an existing file of that name alone.
template <class Record>
std::int32_t writeFile(SafeArray* const* table, const char* const* fileName, char* const* comment)
{
    SafeArray* descriptor = usableTable(table, sizeof(Record));
    if (descriptor == nullptr)
        return FERROVEC_E_LOCK;
    const TableLock lock(descriptor);
    if (!lock.locked())
        return FERROVEC_E_LOCK;
    // fileName points to a pointer; a null outer pointer is passed on as a null name.
    const char* name = fileName != nullptr ? *fileName : nullptr;
    const std::string_view extension = extensionOf(name);
    const bool coordinates = isExtension(extension, ".dat");
    if (!coordinates && !isExtension(extension, ".dxf"))
        return FERROVEC_E_EXTENSION;
    if (lock.count() == 0)
        return FERROVEC_E_NOTHING; // no record to take the box from: no file
    const std::vector<Record> records = recordsOf<Record>(lock);
    TextFile out(name);
    if (!out.isOpen())
        return FERROVEC_E_WRITE;
    if (coordinates)
        writeCoordinates(out, records, comment);
    else
        writeDrawing(out, records, comment);
    return out.finish();
}

// Writes one corner as group codes 1n, 2n and 3n for X, Y and Z: corner 2 uses 12, 22 and 32. The
// corner must be a single digit; a face has 0 to 3.
template <class Record>
void writeCorner(TextFile& out, int corner, const Record& r, float z)
{
    const char digit = static_cast<char>('0' + corner);
    // The digit is one char without a terminator, so its length has to be given.
    out << "  1" << std::string_view(&digit, 1) << "\n ";
    out.fixed6(r.X) << "\n  2" << std::string_view(&digit, 1) << "\n ";
    out.fixed6(r.Y) << "\n  3" << std::string_view(&digit, 1) << "\n ";
    out.fixed6(z) << "\n";
}

// Joins the two tables into a strip: n records in each give n - 1 faces, and a single record gives
// a drawing with an empty section.
template <class Record>
std::int32_t writeFaces(SafeArray* const* first, SafeArray* const* second, const char* const* fileName,
                        const float* zHeight)
{
    SafeArray* a = usableTable(first, sizeof(Record));
    SafeArray* b = usableTable(second, sizeof(Record));
    if (a == nullptr || b == nullptr)
        return FERROVEC_E_LOCK;
    // The loop below reads both tables with the same index, so unequal lengths must be turned away
    // here.
    if (a->cElements != b->cElements)
        return FERROVEC_E_LENGTHS;
    const char* name = fileName != nullptr ? *fileName : nullptr;
    if (!isExtension(extensionOf(name), ".dxf"))
        return FERROVEC_E_EXTENSION;
    if (a->cElements == 0)
        return FERROVEC_E_NOTHING;
    const TableLock lockA(a);
    if (!lockA.locked())
        return FERROVEC_E_LOCK;
    const TableLock lockB(b);
    if (!lockB.locked())
        return FERROVEC_E_LOCK;
    // Without a height both edges lie in the plane Z = 0.
    const float z = zHeight != nullptr ? *zHeight : 0.0f;
    const std::vector<Record> ra = recordsOf<Record>(lockA);
    const std::vector<Record> rb = recordsOf<Record>(lockB);
    TextFile out(name);
    if (!out.isOpen())
        return FERROVEC_E_WRITE;
    out << "   0\nSECTION\n   2\nENTITIES\n   0\n";
    for (std::size_t k = 0; k + 1 < ra.size(); ++k) {
        out << "3DFACE\n";
        // The corners go round the face: out along one table's point to the other's, on to the
        // next, and back. Swapping the last two would make the edges cross. The first table lies
        // at Z = 0, the second at z.
        writeCorner(out, 0, ra[k], 0.0f);
        writeCorner(out, 1, rb[k], z);
        writeCorner(out, 2, rb[k + 1], z);
        writeCorner(out, 3, ra[k + 1], 0.0f);
        // This code 0 belongs to the next 3DFACE or, after the last face, to ENDSEC.
        out << "   0\n";
    }
    out << "ENDSEC\n   0\nEOF\n";
    return out.finish();
}

} // namespace

} // namespace ferrovec

using ferrovec::guarded;

// For records with label units: a drawing is split where the low label bytes change.
extern "C" FERROVEC_API std::int32_t EcrireFichier(SafeArray* const* table, const char* const* fileName,
                                                   char* const* comment)
{
    return guarded([&] { return ferrovec::writeFile<PointPLT>(table, fileName, comment); });
}

// The same writer for records that carry a path number, which splits the drawing directly.
extern "C" FERROVEC_API std::int32_t Seq2File(SafeArray* const* table, const char* const* fileName,
                                              char* const* comment)
{
    return guarded([&] { return ferrovec::writeFile<SeqPoint>(table, fileName, comment); });
}

extern "C" FERROVEC_API std::int32_t EcrireFichier3D(SafeArray* const* first, SafeArray* const* second,
                                                     const char* const* fileName, const float* zHeight)
{
    return guarded([&] { return ferrovec::writeFaces<PointPLT>(first, second, fileName, zHeight); });
}

// Differs from EcrireFichier3D only in the record type, and with it the element size asked of both
// tables.
extern "C" FERROVEC_API std::int32_t Pt2File3D(SafeArray* const* first, SafeArray* const* second,
                                               const char* const* fileName, const float* zHeight)
{
    return guarded([&] { return ferrovec::writeFaces<SeqPoint>(first, second, fileName, zHeight); });
}
