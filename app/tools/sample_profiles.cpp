// Writes NACA2412.dat and NACA0012.dat (Selig order: a title line, then x y
// from the trailing edge over the upper side to the leading edge and back
// under the lower side) into the folder given.
#include "shaping/numbers.hpp"
#include "tests/support/naca.hpp"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: plumex_sample_profiles <folder>\n";
        return 2;
    }
    for (const char* digits : {"2412", "0012"}) {
        const auto airfoil = plumex::test::naca4(digits, 121);
        const std::string path = std::string(argv[1]) + "/NACA" + digits + ".dat";
        std::ofstream out(path, std::ios::binary);
        out << "NACA " << digits << "\n";
        for (std::size_t i = 0; i < airfoil.x.size(); ++i)
            out << plumex::formatFixed(airfoil.x[i], 6) << ' ' << plumex::formatFixed(airfoil.y[i], 6) << '\n';
        if (!out.flush()) {
            std::cerr << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
