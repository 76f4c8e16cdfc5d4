/*
 * Stores offset cases and their results as raw bytes, and runs the cases through two exports of
 * the library. The bytes carry no field names or version, so reader and writer must agree on field
 * order and on the layout of the record structs. Each case goes through both exports on its own
 * fresh table, so neither call sees what the other wrote.
 */
#include "tests/toolkit/offset_table.hpp"

#include <cstring>

namespace ferrovec::test {

namespace {

// Copies the value's memory as it stands, padding included, so T must be a plain type that holds
// no pointers.
template <class T>
void put(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <class T>
bool take(const std::string& in, std::size_t& at, T& value)
{
    // `at` moves only past bytes that were there, so it never exceeds the size and this
    // subtraction cannot wrap.
    if (in.size() - at < sizeof(T))
        return false;
    std::memcpy(&value, in.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
}

template <class Record>
std::int32_t offset(const FerrovecLibrary& lib, const char* name, const OffsetTableCase& c,
                    const std::vector<Record>& input, std::vector<Record>& output)
{
    auto* fn = reinterpret_cast<FerrovecOffsetFn*>(lib.symbol(name));
    // This code and the -99998 below take the place of the export's own result and leave `output`
    // as it was.
    if (fn == nullptr)
        return -99999;
    SafeArray table = emptyTable(sizeof(Record));
    table.cElements = static_cast<std::uint32_t>(input.size());
    if (SafeArrayAllocData(&table) != SAFEARRAY_OK)
        return -99998;
    std::memcpy(table.pvData, input.data(), input.size() * sizeof(Record));
    SafeArray* ref = &table;
    const std::int32_t result = fn(&ref, &c.tolerance, &c.distance, &c.overlap);
    // The export's records are read back through the same table, so pointer and count are taken
    // after the call and copied before the data is freed.
    const auto* records = static_cast<const Record*>(table.pvData);
    if (records != nullptr)
        output.assign(records, records + table.cElements);
    SafeArrayDestroyData(&table);
    return result;
}

} // namespace

std::string offsetTableText(const std::vector<OffsetTableCase>& cases)
{
    std::string out;
    for (const OffsetTableCase& c : cases) {
        put(out, static_cast<std::uint32_t>(c.records.size()));
        put(out, c.tolerance);
        put(out, c.distance);
        put(out, c.overlap);
        for (const PointPLT& r : c.records)
            put(out, r);
    }
    return out;
}

std::vector<OffsetTableCase> offsetTableCases(const std::string& bytes)
{
    std::vector<OffsetTableCase> cases;
    std::size_t at = 0;
    std::uint32_t count = 0;
    // Ends at the last whole case: one cut short is dropped, and those before it are kept.
    while (take(bytes, at, count)) {
        OffsetTableCase c;
        if (!take(bytes, at, c.tolerance) || !take(bytes, at, c.distance) || !take(bytes, at, c.overlap))
            break;
        c.records.resize(count);
        for (PointPLT& r : c.records)
            if (!take(bytes, at, r))
                return cases;
        cases.push_back(c);
    }
    return cases;
}

std::vector<OffsetTableResult> runOffsetTable(const FerrovecLibrary& lib, const std::vector<OffsetTableCase>& cases)
{
    std::vector<OffsetTableResult> results;
    for (const OffsetTableCase& c : cases) {
        OffsetTableResult r;
        r.decal = offset(lib, "DecalSequence", c, c.records, r.records);
        // The same points as 12-byte records, one path number per label.
        std::vector<SeqPoint> seqs;
        // Only the label's second character counts: " A" gives 65, " B" gives 66.
        for (const PointPLT& p : c.records)
            seqs.push_back(SeqPoint{p.X, p.Y, 0, static_cast<std::uint16_t>(p.numSequence[1])});
        r.seqOffset = offset(lib, "SeqOffset", c, seqs, r.seqs);
        results.push_back(std::move(r));
    }
    return results;
}

std::string offsetResultsText(const std::vector<OffsetTableResult>& results)
{
    std::string out;
    for (const OffsetTableResult& r : results) {
        put(out, r.decal);
        // The count is the vector's, since the result before it can be a negative code.
        put(out, static_cast<std::uint32_t>(r.records.size()));
        for (const PointPLT& p : r.records)
            put(out, p);
        put(out, r.seqOffset);
        put(out, static_cast<std::uint32_t>(r.seqs.size()));
        for (const SeqPoint& s : r.seqs)
            put(out, s);
    }
    return out;
}

} // namespace ferrovec::test
