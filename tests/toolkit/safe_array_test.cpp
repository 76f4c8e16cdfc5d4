// The four data operations that the library and the application share.
#include "toolkit/ferrovec_abi.h"

#include <gtest/gtest.h>

extern "C" int ferrovecHeaderWorksFromC(void);

namespace {

SafeArray table(std::uint32_t recordSize, std::uint32_t count)
{
    SafeArray t{};
    t.cDims = 1;
    t.fFeatures = FERROVEC_FEATURES;
    t.cbElements = recordSize;
    t.cElements = count;
    return t;
}

TEST(SafeArrayData, AllocateLockUnlockRelease)
{
    SafeArray t = table(sizeof(PointPLT), 3);
    ASSERT_EQ(SafeArrayAllocData(&t), SAFEARRAY_OK);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(&t, &data), SAFEARRAY_OK);
    EXPECT_EQ(data, t.pvData);
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(bytes[i], 0) << i; // zero-filled
    EXPECT_EQ(t.cLocks, 1u);
    EXPECT_EQ(SafeArrayDestroyData(&t), SAFEARRAY_E_LOCKED);
    EXPECT_NE(t.pvData, nullptr);
    EXPECT_EQ(SafeArrayUnaccessData(&t), SAFEARRAY_OK);
    EXPECT_EQ(SafeArrayUnaccessData(&t), SAFEARRAY_E_UNLOCKED);
    EXPECT_EQ(SafeArrayDestroyData(&t), SAFEARRAY_OK);
    EXPECT_EQ(t.pvData, nullptr);
    EXPECT_EQ(SafeArrayDestroyData(&t), SAFEARRAY_OK); // nothing left to release
}

TEST(SafeArrayData, SameFromC) { EXPECT_EQ(ferrovecHeaderWorksFromC(), 1); }

TEST(SafeArrayData, Refusals)
{
    SafeArray twoDims = table(16, 1);
    twoDims.cDims = 2;
    EXPECT_EQ(SafeArrayAllocData(&twoDims), SAFEARRAY_E_INVALIDARG);
    EXPECT_EQ(SafeArrayAllocData(nullptr), SAFEARRAY_E_INVALIDARG);
    // A size beyond the address space, without trying to allocate it.
    SafeArray huge = table(0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(SafeArrayAllocData(&huge), SAFEARRAY_E_OUTOFMEMORY);
    EXPECT_EQ(huge.pvData, nullptr);
    void* data = &huge;
    EXPECT_EQ(SafeArrayAccessData(&huge, &data), SAFEARRAY_E_INVALIDARG);
    EXPECT_EQ(huge.cLocks, 0u);
    // A count with no block behind it.
    SafeArray hollow = table(16, 4);
    EXPECT_EQ(SafeArrayAccessData(&hollow, &data), SAFEARRAY_E_INVALIDARG);
    // An empty array locks with no data.
    SafeArray empty = table(16, 0);
    EXPECT_EQ(SafeArrayAllocData(&empty), SAFEARRAY_OK);
    EXPECT_EQ(SafeArrayAccessData(&empty, &data), SAFEARRAY_OK);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(SafeArrayUnaccessData(&empty), SAFEARRAY_OK);
    // A second block is never allocated over the first.
    SafeArray twice = table(16, 1);
    ASSERT_EQ(SafeArrayAllocData(&twice), SAFEARRAY_OK);
    void* first = twice.pvData;
    EXPECT_EQ(SafeArrayAllocData(&twice), SAFEARRAY_E_INVALIDARG);
    EXPECT_EQ(twice.pvData, first);
    SafeArrayDestroyData(&twice);
}

} // namespace
