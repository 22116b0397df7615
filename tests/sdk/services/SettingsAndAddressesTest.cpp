#include "sdk/services/HttpClient.h"
#include "sdk/services/KitServices.h"
#include "sdk/services/ServiceSettings.h"

#include "ServiceTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace TallowindSDK::services;
using services_test::PumpUntil;
using services_test::TempDir;
using Clock = std::chrono::system_clock;

TEST(RetryAfter, ReadsSecondsAndHttpDatesAndRefusesTheRest) {
    const Clock::time_point now = Clock::from_time_t(1445410800);  // Wed, 21 Oct 2015 07:00:00 GMT
    const std::pair<const char*, std::optional<long>> cases[] = {
        {"120", 120},
        {" 5 ", 5},
        {"0", 0},
        {"86401", 86400},  // cut to a day
        {"999999999999999999999999", 86400},
        {"Wed, 21 Oct 2015 07:28:00 GMT", 28 * 60},
        {"Wednesday, 21-Oct-15 07:28:00 GMT", 28 * 60},
        {"Wed Oct 21 07:28:00 2015", 28 * 60},
        {"Tue, 20 Oct 2015 07:00:00 GMT", 0},  // already past
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"soon", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, seconds] : cases) {
        SCOPED_TRACE(text);
        const auto until = HttpClient::ParseRetryAfter(text, now);
        ASSERT_EQ(until.has_value(), seconds.has_value());
        if (seconds) {
            EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(*until - now).count(), *seconds);
        }
    }
}

TEST(Addresses, OnlyHttpAndHttpsPassAndLogLinesShowNoSecrets) {
    const std::pair<const char*, bool> urls[] = {
        {"http://127.0.0.1:8080/config", true},
        {"https://example.com/", true},
        {"HTTPS://example.com", true},
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"example.com/config", false},
        {"http://", false},
        {"http://exa mple.com", false},
        {"http://a\nb", false},
    };
    for (const auto& [url, ok] : urls) EXPECT_EQ(HttpClient::IsHttpUrl(url), ok) << url;

    const std::pair<const char*, const char*> redacted[] = {
        {"https://user:secret@example.com:8443/events?key=abc#x", "https://example.com:8443/events"},
        {"http://127.0.0.1/config", "http://127.0.0.1/config"},
        {"not a url", "(not an address)"},
    };
    for (const auto& [url, shown] : redacted) EXPECT_EQ(HttpClient::Redact(url), shown) << url;
}

TEST(ServiceSettings, TheCommandLineWinsAndABrokenFileIsIgnoredWithALogLine) {
    TempDir dir;
    const auto file = dir / "services.json";
    ServiceSettings commandLine;
    EXPECT_FALSE(ServiceSettings::Resolve(commandLine, file).remoteConfigUrl) << "no file, nothing set";

    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(
        file, R"({"remoteConfigUrl": "http://file/config", "collectorUrl": "http://file/events", "extra": 1})"));
    {
        eng::Log::Capture log;
        auto s = ServiceSettings::Resolve(commandLine, file);
        EXPECT_EQ(s.remoteConfigUrl, "http://file/config");
        EXPECT_EQ(s.collectorUrl, "http://file/events");
        EXPECT_TRUE(log.ContainsPart("unknown setting 'extra'"));
    }
    commandLine.remoteConfigUrl = "http://cli/config";
    commandLine.collectorUrl = "";  // empty: not given
    auto s = ServiceSettings::Resolve(commandLine, file);
    EXPECT_EQ(s.remoteConfigUrl, "http://cli/config");
    EXPECT_EQ(s.collectorUrl, "http://file/events");

    for (const char* broken : {"{ nope", "[1]", R"({"remoteConfigUrl": 5})"}) {
        SCOPED_TRACE(broken);
        ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(file, broken));
        eng::Log::Capture log;
        EXPECT_FALSE(ServiceSettings::Load(file).remoteConfigUrl);
        EXPECT_FALSE(log.lines().empty());
    }
}

// Started as the program starts them: data folder and content root set first.
class KitServicesStart : public ::testing::Test {
protected:
    void SetUp() override {
        savedData_ = eng::DataFolder::Path();
        savedContent_ = eng::Resources::contentRoot();
        eng::DataFolder::Init(data_.path());
        eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    }
    void TearDown() override {
        eng::DataFolder::Init(savedData_);
        if (!savedContent_.empty()) eng::Resources::SetContentRoot(savedContent_);
    }
    TempDir data_;
    std::filesystem::path savedData_, savedContent_;
};

TEST_F(KitServicesStart, WithNoAddressThePublishedDocumentServesAndEventsGoToTheDataFolder) {
    KitServices services;
    services.Start({});
    ASSERT_TRUE(services.started());
    std::optional<FetchInfo> fetched;
    services.remoteValues().Fetch([&](const FetchInfo& info) { fetched = info; });
    ASSERT_TRUE(PumpUntil([&] { return fetched.has_value(); }));
    EXPECT_EQ(fetched->status, FetchStatus::Success);
    ASSERT_TRUE(services.remoteValues().Activate());
    EXPECT_TRUE(services.remoteValues().GetBool("enable_doll_house"));
    EXPECT_TRUE(std::filesystem::exists(data_ / "remote-values.json")) << "activated values are kept";

    EXPECT_TRUE(services.analytics().LogEvent("Step_Choose_Doll"));
    EXPECT_EQ(services.analytics().store().path(), data_ / "events.db");
    EXPECT_EQ(services.analytics().uploader(), nullptr);
}

TEST_F(KitServicesStart, AddressesComeFromTheSettingsFileAndABadOneFallsBackToThePublishedDocument) {
    ASSERT_TRUE(eng::FileUtil::WriteFileAtomic(
        data_ / "services.json",
        R"({"remoteConfigUrl": "ftp://x/config", "collectorUrl": "http://127.0.0.1:9/events"})"));
    eng::Log::Capture log;
    KitServices services;
    services.Start({});
    EXPECT_TRUE(log.ContainsPart("refusing the address ftp://x/config"));
    EXPECT_NE(services.remoteValues().sourceDescription().find("published.json"), std::string::npos);
    EXPECT_NE(services.analytics().uploader(), nullptr);
}

}  // namespace
