// Whatever the path, the names and the axis letters, a program either is
// refused with CalcError or holds only printable text without the
// controller's real-time characters, every comment line closes once and no
// command line holds "nan" or "inf".
#include "gcode/gcode_writer.hpp"
#include "gcode/projection.hpp"
#include "shaping/calc_error.hpp"
#include "tests/support/fake_fields.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace plumex;

void check(bool ok)
{
    // Aborts instead of using assert, so the check also holds in builds with NDEBUG and the fuzzer
    // sees a crash.
    if (!ok)
        std::abort();
}

void checkProgram(const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // The last line must end in a newline too.
        check(end != std::string::npos);
        const std::string_view line(text.data() + start, end - start);
        for (char c : line) {
            // Plain char may be signed; the cast keeps bytes from 0x80 up from comparing as
            // negative.
            const auto b = static_cast<unsigned char>(c);
            check(b >= 0x20 && b < 0x7f && c != '?' && c != '!' && c != '~');
        }
        if (!line.empty() && line.front() == '(') {
            check(line.back() == ')');
            // The first parenthesis after the opening one must be the last character: "(a)"
            // passes, "(a(b)" and "(a)b)" abort.
            check(line.find_first_of("()", 1) == line.size() - 1);
        } else {
            check(line.find("nan") == std::string_view::npos && line.find("inf") == std::string_view::npos);
        }
        start = end + 1;
    }
}

// A constant time keeps the program a function of the input alone, so a failure can be replayed.
std::tm fixedTime() { return std::tm{}; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    // Byte 0 gives a name length of 0 to 31 (40 gives 8), capped below by the bytes left; the next
    // four bytes are the axis letters.
    const std::size_t nameLength = data[0] % 32;
    const std::string letters(reinterpret_cast<const char*>(data + 1), 4);
    data += 5;
    size -= 5;
    const std::size_t taken = nameLength < size ? nameLength : size;
    const std::string name(reinterpret_cast<const char*>(data), taken);
    data += taken;
    size -= taken;

    Coords x1, y1, x2, y2;
    // Each 32 bytes give one point for both paths, so the four lists stay equally long, possibly
    // empty; a shorter tail is dropped. memcpy copes with unaligned input and lets through any bit
    // pattern, NaN and infinity included.
    for (; size >= 4 * sizeof(double); data += 4 * sizeof(double), size -= 4 * sizeof(double)) {
        double v[4];
        std::memcpy(v, data, sizeof v);
        x1.push_back(v[0]);
        y1.push_back(v[1]);
        x2.push_back(v[2]);
        y2.push_back(v[3]);
    }

    test::FakeFields fields;
    fields.setText("gCodeLetters", letters);
    fields.setText("tName", name);
    fields.setText("mName", name);
    CoreWindow w{fields};
    w.data.nameRoot = name;
    w.data.lastProjectFileName = name;
    try {
        // Refusal by CalcError is an accepted outcome; another exception type would escape and end
        // the run as a failure.
        const ProjectionResult r = projectionAll(w, x1, x2, y1, y2, 120, 450, 20);
        for (bool spar : {false, true})
            checkProgram(generateGcode(w, r.GX, r.DX, r.GY, r.DY, r.feed, spar, fixedTime));
    } catch (const CalcError&) {
    }
    return 0;
}
