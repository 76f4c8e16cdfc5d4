// Any extra-cut command text on a placed NACA wing: the interpreter never
// fails, and the placed lists keep one length per side, equal between root
// and tip, with finite values only.
#include "shaping/extra_cuts.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/naca.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace plumex;

const WingData& placedWing()
{
    static const WingData wing = [] {
        WingData d;
        const test::Airfoil a = test::naca4("2412", 160);
        for (std::size_t i = 0; i < a.x.size(); ++i) {
            d.pRootX.push_back((1 - a.x[i]) * 200 + 10);
            d.pRootY.push_back(a.y[i] * 200 + 20);
            d.pTipX.push_back((1 - a.x[i]) * 150 + 10);
            d.pTipY.push_back(a.y[i] * 150 + 25);
        }
        d.pRootS = a.s;
        d.pTipS = a.s;
        return d;
    }();
    return wing;
}

bool finite(const Coords& v)
{
    return std::all_of(v.begin(), v.end(), [](double a) { return std::isfinite(a); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static test::FakeFields form;
    CoreWindow w{form};
    w.data = placedWing();
    form.setText("extraCutCmds", std::string_view(reinterpret_cast<const char*>(data), size));
    addExtraCuttings(w);
    const WingData& d = w.data;
    const std::size_t n = d.pRootX.size();
    if (d.pRootY.size() != n || d.pRootS.size() != n || d.pTipX.size() != n || d.pTipY.size() != n
        || d.pTipS.size() != n)
        std::abort();
    if (!finite(d.pRootX) || !finite(d.pRootY) || !finite(d.pTipX) || !finite(d.pTipY))
        std::abort();
    return 0;
}
