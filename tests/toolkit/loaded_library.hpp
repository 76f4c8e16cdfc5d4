// A GoogleTest fixture with the native build loaded once for the suite, as
// the application loads it, and a scratch folder per test.
#pragma once

#include "tests/toolkit/ferrovec_library.hpp"
#include "tests/toolkit/shared_cases.hpp"

#include <gtest/gtest.h>

namespace ferrovec::test {

class LoadedLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lib_ = new FerrovecLibrary(PLUMEX_ROOT_DIR "/Ferrovec64.so"); }
    static void TearDownTestSuite()
    {
        delete lib_;
        lib_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(lib_->loaded()) << "Ferrovec64.so not in the installation root"; }

    static void expectAllPass(const std::vector<CaseOutcome>& outcomes)
    {
        for (const CaseOutcome& outcome : outcomes)
            for (const std::string& failure : outcome.failures)
                ADD_FAILURE() << outcome.name << ": " << failure;
    }

    template <class Fn>
    static Fn* bound(const char* name)
    {
        return reinterpret_cast<Fn*>(lib_->symbol(name));
    }

    static inline FerrovecLibrary* lib_ = nullptr;
    ScratchDir dir_;
};

} // namespace ferrovec::test
