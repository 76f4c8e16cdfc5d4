// The agreement marker: its one line, and where it is looked for.
#include "files/agreement.hpp"

#include "tests/files/settings_window.hpp"

#include <gtest/gtest.h>

namespace plumex::test {
namespace {

TEST(AgreementMarker, OneLineWithLeadingZerosAndCrLf)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so tm_mon 2 comes out as 03; the single
    // digits show the padding.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 5;
    t.tm_min = 6;
    t.tm_sec = 7;
    EXPECT_EQ(agreementMarker(t), "Agreement accepted by user on 2026-03-04 05:06:07)\r\n");

    TestRoot root;
    EXPECT_FALSE(agreementAccepted(root.path()));
    ASSERT_TRUE(writeAgreementMarker(root.path(), t));
    EXPECT_EQ(root.read("agreement.txt"), "Agreement accepted by user on 2026-03-04 05:06:07)\r\n");
    EXPECT_TRUE(agreementAccepted(root.path()));
    // A folder that does not exist gives false, not an exception.
    EXPECT_FALSE(writeAgreementMarker(root / "missing folder", t));
}

} // namespace
} // namespace plumex::test
