// Any spar command text: the spar cut never fails, root and tip shapes keep
// one length and the same codes, and the wire paths are either empty or
// carry their leads on both sides with one common length.
#include "gcode/spar_cut.hpp"
#include "tests/support/fake_fields.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace plumex;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool leads(const Coords& y)
{
    const std::size_t n = y.size();
    return y[0] == 0 && y[1] == 5 && y[2] == 2 && y[n - 3] == 2 && y[n - 2] == 5 && y[n - 1] == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static test::FakeFields form;
    CoreWindow w{form};
    form.setText("sparCommand", std::string_view(reinterpret_cast<const char*>(data), size));
    calculateSparSlot(w);
    const WingData& d = w.data;

    const std::size_t n = d.sparRX.size();
    check(d.sparRY.size() == n && d.sparTX.size() == n && d.sparTY.size() == n && d.sparRS.size() == n);
    check(d.sparRS == d.sparTS);
    if (n == 0)
        check(d.sparWireRX.empty() && d.sparGcode.empty());

    const std::size_t m = d.sparWireRX.size();
    check(d.sparWireRY.size() == m && d.sparWireTX.size() == m && d.sparWireTY.size() == m);
    if (m > 0) {
        check(m >= 7);
        check(leads(d.sparWireRY) && leads(d.sparWireTY));
    }
    if (!d.sparGcode.empty())
        check(m > 0);
    return 0;
}
