// Random tables, distances and overlaps through DecalSequence, SeqOffset and
// SeqOrganize: none crashes, leaks or loops for ever; every result is a
// known one; a table is replaced only on success and then holds as many
// records as its count says, and a failure leaves it as it was.
#include "toolkit/ferrovec_abi.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Calls the export on a table of `input`; aborts on a result it may not
// give or a table left in a wrong state.
template <class Record, class Call>
void check(const std::vector<Record>& input, Call call, bool mayBeZero, bool mayEnd)
{
    SafeArray table{};
    table.cDims = 1;
    table.cbElements = sizeof(Record);
    table.cElements = static_cast<std::uint32_t>(input.size());
    if (SafeArrayAllocData(&table) != SAFEARRAY_OK)
        std::abort();
    if (!input.empty())
        std::memcpy(table.pvData, input.data(), input.size() * sizeof(Record));
    SafeArray* ref = &table;
    const std::int32_t result = call(&ref);
    if (table.cLocks != 0)
        std::abort();
    const bool unchanged = table.cElements == input.size()
        && (input.empty() || std::memcmp(table.pvData, input.data(), input.size() * sizeof(Record)) == 0);
    if (result == FERROVEC_E_ENDLESS || result == 0) {
        if ((result == 0 && !mayBeZero) || (result != 0 && !mayEnd) || !unchanged)
            std::abort();
    } else if (result < 0) {
        std::abort(); // no other failure on a sound table
    } else if (!unchanged && table.cElements < static_cast<std::uint32_t>(result)) {
        std::abort(); // fewer records than paths
    } else if (table.cElements != 0) {
        unsigned sum = 0;
        const auto* bytes = static_cast<const unsigned char*>(table.pvData);
        for (std::size_t i = 0; i < std::size_t(table.cElements) * sizeof(Record); ++i)
            sum += bytes[i];
        (void)sum;
    }
    SafeArrayDestroyData(&table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    // Tolerance 0.001 to 0.256; distance 0.5 to 16 either way; overlap 0 to
    // 90 (at least a fifth of the diameter per pass, so pockets end soon) or
    // a single offset from 100 up.
    const float tolerance = static_cast<float>(in.next() + 1) / 1000.0f;
    const std::uint8_t d = in.next();
    const float distance = (0.5f + static_cast<float>(d & 0x7F) / 8.0f) * ((d & 0x80) != 0 ? -1.0f : 1.0f);
    const std::uint8_t o = in.next();
    const std::uint32_t overlap = o <= 200 ? o % 91u : 100u + o;

    std::vector<PointPLT> points;
    std::vector<SeqPoint> seqs;
    while (!in.empty() && points.size() < 40) {
        const float x = static_cast<float>(in.next()) / 5.0f;
        const float y = static_cast<float>(in.next()) / 5.0f;
        const std::uint8_t tag = in.next();
        PointPLT p{};
        p.X = x;
        p.Y = y;
        p.Cde[0] = u'P';
        p.Cde[1] = (tag & 0x10) != 0 ? u'C' : u'D';
        p.numSequence[0] = u' ';
        p.numSequence[1] = static_cast<char16_t>(u'A' + (tag & 3));
        points.push_back(p);
        seqs.push_back(
            SeqPoint{x, y, static_cast<std::uint16_t>((tag >> 4) & 0xF), static_cast<std::uint16_t>(tag & 3)});
    }
    check(
        points, [&](SafeArray* const* t) { return DecalSequence(t, &tolerance, &distance, &overlap); }, true, true);
    check(
        seqs, [&](SafeArray* const* t) { return SeqOffset(t, &tolerance, &distance, &overlap); }, true, true);
    check(
        seqs, [&](SafeArray* const* t) { return SeqOrganize(t); }, false, false);
    return 0;
}
