// The cleaning and smoothing exports of the native build, loaded as the
// application loads the library: the shared cases, and what they do with
// tables they cannot use.
#include "tests/toolkit/loaded_library.hpp"
#include "tests/toolkit/sequence_cases.hpp"

#include <gtest/gtest.h>

#include <clocale>

namespace ferrovec::test {
namespace {

using SequenceOperations = LoadedLibrary;

TEST_F(SequenceOperations, SharedCases) { expectAllPass(runSequenceCases(*lib_)); }

TEST_F(SequenceOperations, FrenchLocaleChangesNothing)
{
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "locales-all is not installed";
    expectAllPass(runSequenceCases(*lib_));
    std::setlocale(LC_ALL, "C");
}

TEST_F(SequenceOperations, TablesTheyCannotUse)
{
    const float tolerance = 0.1f;
    SafeArray seqSized = emptyTable(sizeof(SeqPoint));
    seqSized.cElements = 3;
    ASSERT_EQ(SafeArrayAllocData(&seqSized), SAFEARRAY_OK);
    SafeArray* ref = &seqSized;
    SafeArray* none = nullptr;
    for (const char* name : {"NettoyageFichier", "NettoyageSynchro", "PtSyncClean"}) {
        auto* clean = bound<FerrovecCleanFn>(name);
        ASSERT_NE(clean, nullptr) << name;
        EXPECT_EQ(clean(&ref, &tolerance), FERROVEC_E_LOCK) << name << ": 12-byte records";
        EXPECT_EQ(clean(&none, &tolerance), FERROVEC_E_LOCK) << name;
        EXPECT_EQ(clean(nullptr, &tolerance), FERROVEC_E_LOCK) << name;
    }
    auto* smooth = bound<FerrovecSmoothFn>("LissageSequence");
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(smooth(&ref), FERROVEC_E_LOCK);
    EXPECT_EQ(smooth(&none), FERROVEC_E_LOCK);

    // Locked by the caller: the smoothed records cannot replace the block.
    SafeArray plt = emptyTable(sizeof(PointPLT));
    plt.cElements = 4;
    ASSERT_EQ(SafeArrayAllocData(&plt), SAFEARRAY_OK);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(&plt, &data), SAFEARRAY_OK);
    SafeArray* pltRef = &plt;
    EXPECT_EQ(smooth(&pltRef), FERROVEC_E_RELEASE);
    EXPECT_EQ(bound<FerrovecCleanFn>("NettoyageFichier")(&pltRef, &tolerance), FERROVEC_E_RELEASE);
    EXPECT_EQ(plt.cLocks, 1u) << "a lock of the caller's was taken away";
    EXPECT_EQ(plt.pvData, data);
    SafeArrayUnaccessData(&plt);
    SafeArrayDestroyData(&plt);
    SafeArrayDestroyData(&seqSized);
}

} // namespace
} // namespace ferrovec::test
