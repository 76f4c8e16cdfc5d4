// Any pair of paths, however malformed, goes through the kerf chain either
// to a calculation error or to synchronised lists of one length: never a
// read out of range, never another failure.
#include "gcode/kerf_law.hpp"
#include "gcode/kerf_offset.hpp"
#include "gcode/synchronise.hpp"
#include "shaping/calc_error.hpp"
#include "tests/support/fake_fields.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace plumex;

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;

    bool more() const { return pos < size; }
    std::uint8_t byte() { return pos < size ? data[pos++] : 0; }
    double raw()
    {
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k)
            bits = (bits << 8) | byte();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Mostly coordinates on a coarse grid, so that coincident points, short
    // segments and straight runs are common; sometimes any double at all.
    double coordinate(bool anyDouble) { return anyDouble ? raw() : static_cast<std::int8_t>(byte()) * 0.05; }
    int code()
    {
        const std::uint8_t b = byte() % 8;
        return b < 5 ? kPlainPoint : (b < 7 ? kSyncPoint : kSyncNoKerf);
    }
};

struct Path {
    Coords x, y;
    Codes s;
};

Path readPath(Reader& in, bool anyDouble)
{
    Path p;
    const std::size_t n = in.byte() % 24;
    for (std::size_t i = 0; i < n && in.more(); ++i) {
        p.x.push_back(in.coordinate(anyDouble));
        p.y.push_back(in.coordinate(anyDouble));
        p.s.push_back(in.code());
    }
    return p;
}

void chain(CoreWindow& w, const Path& root, const Path& tip, double speed)
{
    const Coords ratios = compareLength(lengthSection(root.s, lengthSegment(root.x, root.y)),
                                        lengthSection(tip.s, lengthSegment(tip.x, tip.y)));
    const SectionOffsets perSection = calculateRadiance(w, ratios, speed);
    const OffsetPath r = calculateOffset(root.x, root.y, createRadiance(root.s, perSection.root), root.s);
    const OffsetPath t = calculateOffset(tip.x, tip.y, createRadiance(tip.s, perSection.tip), tip.s);
    const SyncedPaths synced = synchrAllSections(w, r, t);
    const std::size_t n = synced.root.x.size();
    if (synced.root.y.size() != n || synced.tip.x.size() != n || synced.tip.y.size() != n)
        std::abort();
    const SyncedPaths kept = simplifyProfiles(synced.root, synced.tip);
    if (kept.root.x.size() > n || kept.tip.y.size() != kept.root.x.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    const bool anyDouble = (in.byte() & 0x80) != 0;
    const double speed = in.byte() * 0.05;
    const Path root = readPath(in, anyDouble);
    const Path tip = readPath(in, anyDouble);
    test::FakeFields fields;
    CoreWindow w(fields);
    try {
        chain(w, root, tip, speed);
    } catch (const CalcError&) {
    }
    return 0;
}
