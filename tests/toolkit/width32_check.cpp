// The 32-bit build's check: loads Ferrovec32.so into a 32-bit process and
// runs the same reading and writing cases as the 64-bit tests, against the
// same expected files, so both widths give byte-identical results. Also
// under a French locale. Prints "N passed, N failed".
//
//   toolkit_width32_check [--library PATH]   the cases (default: the built
//                                            Ferrovec32.so of the root)
//   toolkit_width32_check --probe            exits 0 at once: whether a
//                                            32-bit process starts at all
//   toolkit_width32_check --text-records FILE  writes the sample text
//                                            records, for the native tests
//   toolkit_width32_check --offset-table IN OUT  runs the offset cases of IN
//                                            and writes their results to OUT
#include "tests/toolkit/case_tally.hpp"
#include "tests/toolkit/offset_cases.hpp"
#include "tests/toolkit/offset_table.hpp"
#include "tests/toolkit/sequence_cases.hpp"
#include "tests/toolkit/shared_cases.hpp"
#include "tests/toolkit/stack_check32.hpp"
#include "tests/toolkit/text_cases.hpp"

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int ferrovecHeaderWorksFromC(void);

int main(int argc, char** argv)
{
    std::string library = PLUMEX_ROOT_DIR "/Ferrovec32.so";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--probe")
            return 0;
        if (arg == "--text-records" && i + 1 < argc) {
            const ferrovec::test::FerrovecLibrary lib(library);
            if (!lib.loaded())
                return 1;
            ferrovec::test::putFile(argv[i + 1], ferrovec::test::sampleTextRecords(lib));
            return 0;
        }
        if (arg == "--offset-table" && i + 2 < argc) {
            const ferrovec::test::FerrovecLibrary lib(library);
            std::string cases;
            if (!lib.loaded() || !ferrovec::test::fileBytes(argv[i + 1], cases))
                return 1;
            const auto results = ferrovec::test::runOffsetTable(lib, ferrovec::test::offsetTableCases(cases));
            ferrovec::test::putFile(argv[i + 2], ferrovec::test::offsetResultsText(results));
            return 0;
        }
        if (arg == "--library" && i + 1 < argc) {
            library = argv[++i];
        } else {
            std::printf("usage: %s [--probe | --library PATH]\n", argv[0]);
            return 2;
        }
    }
    ferrovec::test::Tally tally;
    tally.check("a 32-bit process", sizeof(void*) == 4 && sizeof(SafeArray) == 24);
    tally.check("the data operations from C", ferrovecHeaderWorksFromC() == 1);
    const ferrovec::test::FerrovecLibrary lib(library);
    tally.check("the library loads with every export",
                lib.loaded() && lib.lireFichier && lib.file2Seq && lib.ecrireFichier && lib.seq2File
                    && lib.ecrireFichier3D && lib.pt2File3D && lib.version && lib.soudeSequences && lib.symbol("Texte")
                    && lib.symbol("Txt2Seq"));
    // 16 x 2^28 bytes do not fit a 32-bit size: refused, never wrapped around.
    SafeArray huge = ferrovec::test::emptyTable(sizeof(PointPLT));
    huge.cElements = 0x10000000u;
    tally.check("an allocation whose size overflows is refused",
                SafeArrayAllocData(&huge) == SAFEARRAY_E_OUTOFMEMORY && huge.pvData == nullptr);
    if (lib.loaded()) {
        // Standard call: each export removes its arguments from the stack.
        const auto moved = ferrovec::test::exportsThatMoveTheStack(lib);
        for (const std::string& fault : moved)
            std::printf("FAILED %s\n", fault.c_str());
        tally.check("every export but Version removes its arguments from the stack", moved.empty());
    }
    if (lib.loaded() && lib.lireFichier && lib.ecrireFichier && lib.ecrireFichier3D && lib.version) {
        tally.check("Version is 64", lib.version() == 64);
        SafeArray* hugeRef = &huge;
        const char* name = "/nonexistent-folder/out.dat";
        char* noComment = nullptr;
        tally.check("a table whose size overflows is refused",
                    lib.ecrireFichier(&hugeRef, &name, &noComment) == FERROVEC_E_LOCK);
        const std::string data = PLUMEX_TEST_DATA_DIR "/toolkit";
        tally.add("", ferrovec::test::runReadCases(lib));
        tally.add("", ferrovec::test::runWriteCases(lib, data));
        tally.add("", ferrovec::test::runTextCases(lib));
        tally.add("", ferrovec::test::runSequenceCases(lib));
        tally.add("", ferrovec::test::runOffsetCases(lib));
        if (std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr) {
            tally.add("French locale: ", ferrovec::test::runReadCases(lib));
            tally.add("French locale: ", ferrovec::test::runWriteCases(lib, data));
            tally.add("French locale: ", ferrovec::test::runSequenceCases(lib));
            std::setlocale(LC_ALL, "C");
        } else {
            tally.check("the French locale is installed (locales-all)", false);
        }
    }
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    return tally.failed == 0 ? 0 : 1;
}
