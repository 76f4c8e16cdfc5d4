// LissageSequence and PtSmooth: the whole table, taken as one polyline, is
// replaced by a cardinal spline through its points (tangents a quarter of
// the chord between the neighbours), 11 samples per segment. An open
// polyline keeps its first and last segment straight; a closed one (last
// point on the first) is smoothed across its closing point too.
#include "toolkit/export_guard.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/table.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace ferrovec {

namespace {

constexpr int kSamples = 11;
constexpr float kClosed = 0.0001f;

struct Knot {
    float x;
    float y;
};

// The command and label of the record a sample comes from.
PointPLT withMarks(float x, float y, const PointPLT& from)
{
    PointPLT r{};
    r.X = x;
    r.Y = y;
    for (int i = 0; i < 2; ++i) {
        r.Cde[i] = static_cast<char16_t>(from.Cde[i] & 0xFF);
        r.numSequence[i] = static_cast<char16_t>(from.numSequence[i] & 0xFF);
    }
    return r;
}

SeqPoint withMarks(float x, float y, const SeqPoint& from) { return SeqPoint{x, y, from.command, from.pathNumber}; }

// One coordinate of the Hermite segment from p0 to p1 at t, the tangents
// given as the neighbours' differences d0 and d1 (a quarter of each).
float hermite(float t, float p0, float p1, float d0, float d1)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.25f * (t3 - 2.0f * t2 + t) * d0 + (2.0f * t3 - 3.0f * t2 + 1.0f) * p0 + (3.0f * t2 - 2.0f * t3) * p1
        + 0.25f * (t3 - t2) * d1;
}

template <class Record>
std::int32_t smoothRecords(SafeArray* const* table)
{
    SafeArray* descriptor = usableTable(table, sizeof(Record));
    if (descriptor == nullptr)
        return FERROVEC_E_LOCK;
    const std::uint32_t n = descriptor->cElements;
    // At most 11 entries per record: the count must fit the result.
    if (n > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max() / kSamples))
        return FERROVEC_E_MEMORY;
    std::vector<Record> input;
    std::vector<Record> output;
    output.reserve((static_cast<std::size_t>(n) + 2) * kSamples);
    {
        const TableLock lock(descriptor);
        if (!lock.locked())
            return FERROVEC_E_LOCK;
        if (n < 3)
            return FERROVEC_E_TOO_FEW;
        input.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            input.push_back(lock.at<Record>(i));
    }
    const auto knot = [&](std::size_t i) { return Knot{input[i].X, input[i].Y}; };
    const bool closed =
        std::fabs(input[0].X - input[n - 1].X) < kClosed && std::fabs(input[0].Y - input[n - 1].Y) < kClosed;
    // The difference of the neighbours of point k.
    const auto chord = [&](std::size_t k) {
        Knot before{}, after{};
        if (closed) {
            const std::size_t ring = n - 1; // the last point repeats the first
            const std::size_t at = k % ring;
            after = knot((at + 1) % ring);
            before = knot((at + ring - 1) % ring);
        } else if (k == 1) {
            after = knot(1);
            before = knot(0);
        } else if (k == n - 2) {
            after = knot(n - 1);
            before = knot(n - 2);
        } else {
            after = knot(k + 1);
            before = knot(k - 1);
        }
        return Knot{after.x - before.x, after.y - before.y};
    };
    const auto sampleSegment = [&](std::size_t e) {
        const Knot p0 = knot(e);
        const Knot p1 = knot(e + 1);
        const Knot d0 = chord(e);
        const Knot d1 = chord(e + 1);
        for (int s = 0; s < kSamples; ++s) {
            const float t = static_cast<float>(s) / 10.0f;
            output.push_back(
                withMarks(hermite(t, p0.x, p1.x, d0.x, d1.x), hermite(t, p0.y, p1.y, d0.y, d1.y), input[e]));
        }
    };
    if (closed) {
        for (std::size_t e = 0; e + 1 < n; ++e)
            sampleSegment(e);
    } else {
        output.push_back(withMarks(input[0].X, input[0].Y, input[0]));
        for (std::size_t e = 1; e + 2 < n; ++e)
            sampleSegment(e);
        output.push_back(withMarks(input[n - 1].X, input[n - 1].Y, input[n - 1]));
        if (n == 3)
            output.insert(output.begin() + 1, withMarks(input[1].X, input[1].Y, input[1]));
    }
    const auto count = static_cast<std::uint32_t>(output.size());
    const std::int32_t filled = fillTable(descriptor, output.data(), count, sizeof(Record));
    return filled < 0 ? filled : static_cast<std::int32_t>(count);
}

} // namespace

} // namespace ferrovec

using ferrovec::guarded;

extern "C" FERROVEC_API std::int32_t LissageSequence(SafeArray* const* table)
{
    return guarded([&] { return ferrovec::smoothRecords<PointPLT>(table); });
}

extern "C" FERROVEC_API std::int32_t PtSmooth(SafeArray* const* table)
{
    return guarded([&] { return ferrovec::smoothRecords<SeqPoint>(table); });
}
