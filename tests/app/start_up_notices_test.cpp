// The start-up notices: the agreement once per installation, and the
// release check against a loopback HTTPS server of the test's own.
#include "app/start_up_notices.hpp"

#include "app/main_window.hpp"
#include "app/release_check.hpp"
#include "tests/app/app_fixture.hpp"
#include "tests/app/tls_server.hpp"
#include "tests/support/file_permissions.hpp"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>

namespace plumex::test {
namespace {

// The handler runs inside startWindowWith, before `current` is set, so a false entry means the box
// came up while the window was still being built.
TEST(StartUpNotices, AgreementOnTheFirstStartOnlyBeforeTheWindow)
{
    TestRoot root;
    std::vector<bool> windowShownAtBox;
    MainWindow* current = nullptr;
    setMsgBoxHandler([&](std::string_view title, std::string_view text, int style) -> MsgBoxAnswer {
        EXPECT_EQ(title, "Corvane Plumex - Software agreement");
        EXPECT_NE(text.find("GNU General Public License"), std::string_view::npos);
        EXPECT_NE(text.find("WITHOUT ANY WARRANTY"), std::string_view::npos);
        EXPECT_EQ(style, 0);
        EXPECT_FALSE(std::filesystem::exists(root / "agreement.txt")) << "the marker follows the box";
        windowShownAtBox.push_back(current != nullptr);
        return std::string("ok");
    });
    auto w = startWindowWith(root, {});
    current = w.get();
    ASSERT_EQ(windowShownAtBox.size(), 1u);
    EXPECT_FALSE(windowShownAtBox[0]) << "the notice comes while the window is built";
    // The closing parenthesis without an opening one belongs to the expected line. regex_match
    // must cover the whole file, so a second line or a bare LF fails the test.
    const std::regex marker(R"(Agreement accepted by user on \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\)\r\n)");
    EXPECT_TRUE(std::regex_match(root.read("agreement.txt"), marker)) << root.read("agreement.txt");
    EXPECT_FALSE(w->dataChanged);

    // The same root now holds agreement.txt, so this start must not reach the handler and the
    // count stays at 1.
    auto second = startWindowWith(root, {});
    EXPECT_EQ(windowShownAtBox.size(), 1u) << "once per installation";
    // The handler refers to locals of this test, so it is taken out before they go.
    setMsgBoxHandler({});
}

TEST(StartUpNotices, AMarkerThatCannotBeWrittenNeverStopsTheStart)
{
    TestRoot root;
    RecordedBoxes boxes;
    CapturedErrors errors;
    std::unique_ptr<MainWindow> w;
    ASSERT_EQ(chmod(root.path().c_str(), 0555), 0);
    {
        const PermissionsApply permissions;
        // Mode bits do not bind a privileged process; without this check the marker could be
        // written and the test would prove nothing.
        ASSERT_TRUE(permissions.active()) << "file permissions cannot be made to apply here";
        ASSERT_NO_THROW(w = startWindowWith(root, {}));
    }
    chmod(root.path().c_str(), 0755);
    EXPECT_FALSE(std::filesystem::exists(root / "agreement.txt"));
    // The failed settings save reports itself first, then the agreement box comes as on a normal
    // first start. The failed marker adds no third box, only text in the captured errors.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning") << "the settings cannot be saved either";
    EXPECT_EQ(boxes.boxes[1].title, "Corvane Plumex - Software agreement");
    EXPECT_NE(errors.text().find("agreement.txt"), std::string::npos) << errors.text();
}

TEST(StartUpNotices, ReleaseNoticeText)
{
    // The versions are compared as text, not ordered: 0.9 is announced although it is lower than
    // 1.0.1.0. A trailing line end also makes the text differ and is copied into the message,
    // hence the empty line in the second case.
    EXPECT_EQ(releaseNotice("1.0.1.0", "1.0.1.0"), "");
    EXPECT_EQ(releaseNotice("1.0.1.0\n", "1.0.1.0"),
              "A new release is available : 1.0.1.0\n\nCurrent release : 1.0.1.0");
    EXPECT_EQ(releaseNotice("0.9", "1.0.1.0"), "A new release is available : 0.9\nCurrent release : 1.0.1.0");
}

// Shared ground for the HTTPS tests. SetUp skips the test when the certificates could not be made,
// and sourceFor lists the test authority as the one CA, so that a TlsServer's certificate can be
// verified.
class ReleaseCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        if (!testAuthority().failure.empty())
            GTEST_SKIP() << testAuthority().failure;
    }
    ReleaseSource sourceFor(const QUrl& url, int timeoutMs = 3000) const
    {
        ReleaseSource s;
        s.url = url.toString();
        s.timeoutMs = timeoutMs;
        s.caCertificates = {testAuthority().ca};
        return s;
    }
};

TEST_F(ReleaseCheck, AnswersAndFailures)
{
    struct Case {
        const char* name;
        QByteArray response;
        std::optional<std::string> text;
    };
    const QByteArray tooLong(5000, '1');
    // Accepted text comes back byte for byte, line end included. The bytes c3 a9 form one
    // character in UTF-8; e9 followed by t, or c3 at the very end, is an incomplete sequence, and
    // the whole answer is dropped rather than repaired.
    const Case cases[] = {
        {"same version", httpResponse("200 OK", "1.0.1.0"), "1.0.1.0"},
        {"with a line end", httpResponse("200 OK", "1.0.1.0\n"), "1.0.1.0\n"},
        {"UTF-8", httpResponse("200 OK", "1.1 \xc3\xa9t\xc3\xa9"), "1.1 \xc3\xa9t\xc3\xa9"},
        {"not UTF-8", httpResponse("200 OK", "1.1 \xe9t\xe9"), std::nullopt},
        {"cut UTF-8", httpResponse("200 OK", "1.1 \xc3"), std::nullopt},
        {"not found", httpResponse("404 Not Found", "1.2"), std::nullopt},
        {"server error", httpResponse("500 Internal Server Error", "1.2"), std::nullopt},
        {"too long", httpResponse("200 OK", tooLong), std::nullopt},
        {"redirect to plain HTTP", httpResponse("302 Found", "", "Location: http://127.0.0.1:9/release.txt\r\n"),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TlsServer server(testAuthority(), c.response);
        ASSERT_TRUE(server.isListening());
        EXPECT_EQ(fetchReleaseText(sourceFor(server.url())), c.text);
        EXPECT_EQ(server.requests(), 1);
    }
}

TEST_F(ReleaseCheck, NoAddressNoHttpsNoServerNoTrustedCertificate)
{
    TlsServer server(testAuthority(), httpResponse("200 OK", "2.0"));
    ReleaseSource untrusted = sourceFor(server.url());
    untrusted.caCertificates = {testAuthority().server}; // not the authority that signed it
    EXPECT_EQ(fetchReleaseText(untrusted), std::nullopt);
    // The server counts a request only after decrypting its full header, so 0 means the client
    // gave up before sending one.
    EXPECT_EQ(server.requests(), 0) << "no request over an unverified connection";

    EXPECT_EQ(fetchReleaseText(sourceFor(QUrl())), std::nullopt);
    QUrl plain = server.url();
    plain.setScheme("http");
    EXPECT_EQ(fetchReleaseText(sourceFor(plain)), std::nullopt);

    // A port nobody listens on.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    // Read before close(), since serverPort() returns 0 once the server has stopped listening.
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_EQ(fetchReleaseText(sourceFor(QUrl(QStringLiteral("https://127.0.0.1:%1/r").arg(port)))), std::nullopt);
}

TEST_F(ReleaseCheck, AServerThatNeverAnswersCostsTheTimeOut)
{
    TlsServer silent(testAuthority(), {}, true);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(fetchReleaseText(sourceFor(silent.url(), 800)), std::nullopt);
    // The lower bound lets a timer fire up to 100 ms early and still shows that the call waited.
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_LT(clock.elapsed(), 800 + 2000) << "no more than the time-out";
}

TEST_F(ReleaseCheck, TheWindowShowsTheNoticeOnlyForAnotherVersion)
{
    struct Case {
        QByteArray body;
        bool notice;
    };
    // Only an exact match or an unusable answer stays quiet. The body with a line end counts as
    // another version, and ff fe is not UTF-8, so no text comes back to compare.
    const Case cases[] = {{"1.0.1.0", false}, {"1.0.1.0\n", true}, {"\xff\xfe", false}, {"0.9.0.0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        TestRoot root;
        acceptAgreement(root);
        TlsServer server(testAuthority(), httpResponse("200 OK", c.body));
        StartOptions options;
        options.release = sourceFor(server.url());
        RecordedBoxes boxes;
        auto w = startWindowWith(root, options);
        EXPECT_EQ(server.requests(), 1);
        ASSERT_EQ(boxes.boxes.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(boxes.boxes[0].title, "Corvane Plumex");
            EXPECT_EQ(boxes.boxes[0].text,
                      "A new release is available : " + c.body.toStdString() + "\nCurrent release : 1.0.1.0");
            EXPECT_EQ(boxes.boxes[0].style, 0);
        }
    }
}

TEST_F(ReleaseCheck, TheAgreementComesFirstAndTheRequestAfterIt)
{
    TestRoot root;
    TlsServer server(testAuthority(), httpResponse("200 OK", "2.0"));
    StartOptions options;
    options.release = sourceFor(server.url());
    std::vector<std::pair<std::string, int>> seen; // title, requests so far
    // Noting the request count at each box fixes the order: 0 at the agreement shows that nothing
    // was fetched before it, 1 at the notice that the fetch lay between the two.
    setMsgBoxHandler([&](std::string_view title, std::string_view, int) -> MsgBoxAnswer {
        seen.emplace_back(std::string(title), server.requests());
        return std::string("ok");
    });
    auto w = startWindowWith(root, options);
    // Removed before the assertions, because a failing ASSERT leaves the function at once and the
    // handler refers to its locals.
    setMsgBoxHandler({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("Corvane Plumex - Software agreement"), 0));
    EXPECT_EQ(seen[1], std::make_pair(std::string("Corvane Plumex"), 1));
}

} // namespace
} // namespace plumex::test
