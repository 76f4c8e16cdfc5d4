// A GoogleTest fixture with the native build loaded once for the suite, as
// the application loads it, and a scratch folder per test.
#pragma once

#include "tests/toolkit/ferrovec_library.hpp"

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

    template <class Fn>
    static Fn* bound(const char* name)
    {
        return reinterpret_cast<Fn*>(lib_->symbol(name));
    }

    static inline FerrovecLibrary* lib_ = nullptr;
    ScratchDir dir_;
};

} // namespace ferrovec::test
