/*
 * Checks how a remote variable becomes a value: its key must be in the variable list, then a
 * fitting value stored in the preferences under that name wins, and otherwise the list's default
 * text is read. The list comes from a content asset, or from SetRemoteConfig(), which replaces the
 * asset until ResetRemoteConfig(). The Store calls write fetched values to the same preferences
 * the getters read. List and store are process-wide, so the fixture installs and removes them
 * around each test. Many checks go through the captured log, because an unlisted key returns the
 * same false, 0 or empty text as a real value might.
 */
#include "sdk/TW_Data.h"

#include "engine/assets/RegisterAssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "sdk/RegisterSdkTypes.h"
#include "sdk/TW_Config.h"
#include "sdk/TW_Utils.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TallowindSDK {
namespace {

namespace fs = std::filesystem;

// Builds the exact warning for an unlisted key. Tests compare it as a whole line, so the text here
// and the logged one have to change together.
std::string NotFound(const std::string& key) {
    return "====> Tallowind SDK: Fetching Remote Config Data Key " + key + " not found!";
}

// A fresh preference store, the kit's types registered, and the content root and variable list
// put back afterwards.
class TW_DataTest : public ::testing::Test {
protected:
    // The types are registered first because the variable list is an asset whose JSON names its
    // type. The reset at the end drops a list handed over earlier, so a test begins with the asset
    // as its source.
    void SetUp() override {
        eng::RegisterAssetTypes();
        RegisterSdkTypes();
        oldRoot_ = eng::Resources::contentRoot();
        store_ = std::make_unique<eng::PreferenceStore>(tmp_ / "prefs.db");
        eng::Prefs::SetStore(store_.get());
        TW_Data::ResetRemoteConfig();
    }
    // The store is detached here and destroyed later with the fixture's members, so Prefs no
    // longer points at it by then.
    void TearDown() override {
        TW_Data::ResetRemoteConfig();
        eng::Prefs::SetStore(nullptr);
        eng::Resources::SetContentRoot(oldRoot_);
    }

    // Hands over a list built in code, so a test needs no content file. Each call makes a new
    // TW_RemoteConfig, replacing the one before.
    static void Use(std::vector<RemoteConfigData> data) {
        TW_Data::SetRemoteConfig(std::make_shared<TW_RemoteConfig>(std::move(data)));
    }
    // A content root of its own holding only the given text as the variable list.
    void UseContent(const std::string& name, const std::string* assetText) {
        const fs::path root = tmp_ / name;
        fs::create_directories(root / "RemoteConfig");
        // A null text leaves the folder without its file, which is the missing-asset case. The
        // temporary stream closes at the end of the statement, so the text is on disk before the
        // content root is switched.
        if (assetText) std::ofstream(root / "RemoteConfig" / "RemoteConfigData.json") << *assetText;
        eng::Resources::SetContentRoot(root);
    }
    // Counts lines of level Warning and no other level, so a result of 0 says nothing about
    // errors.
    static std::size_t Warnings(const eng::Log::Capture& capture) {
        std::size_t n = 0;
        for (const auto& line : capture.lines()) n += line.level == eng::LogLevel::Warning;
        return n;
    }

    // Declared before the store so that it is destroyed after it; prefs.db lies in this folder.
    eng::test::TempDir tmp_;
    fs::path oldRoot_;
    std::unique_ptr<eng::PreferenceStore> store_;
};

TEST_F(TW_DataTest, BoolReadsTheStoredIntElseTheDefaultText) {
    struct Case {
        const char* defaultValue;
        std::optional<int> stored;
        bool expected;
    };
    // As default text, "true" counts in any mix of case but must match whole: " true" with a
    // leading space, "1" and "yes" read false. A stored number overrides the text and counts as
    // true only when it is 1, so 2 and -1 read false even with the default "TRUE".
    const Case cases[] = {
        {"TRUE", std::nullopt, true}, {"true", std::nullopt, true},
        {"True", std::nullopt, true}, {"false", std::nullopt, false},
        {"1", std::nullopt, false},   {"yes", std::nullopt, false},
        {"", std::nullopt, false},    {" true", std::nullopt, false},
        {"TRUE", 0, false},           {"TRUE", 2, false},
        {"TRUE", -1, false},          {"false", 1, true},
    };
    for (const Case& c : cases) {
        // Without this, a value stored by one case would still answer for a later case that
        // expects the default.
        store_->DeleteAll();
        Use({{"enable_skip", DATA_TYPE::BOOLEAN, c.defaultValue}});
        if (c.stored) store_->SetInt("enable_skip", *c.stored);
        eng::Log::Capture capture;
        EXPECT_EQ(TW_Data::GetBoolData("enable_skip"), c.expected)
            << "default \"" << c.defaultValue << "\", stored " << (c.stored ? std::to_string(*c.stored) : "none");
        // A default such as "yes" reads false without a warning, unlike a NUMBER default that
        // cannot be parsed.
        EXPECT_EQ(Warnings(capture), 0u);
    }
}

TEST_F(TW_DataTest, IntReadsTheStoredIntElseTheDefaultLiteral) {
    struct Case {
        const char* defaultValue;
        std::optional<int> stored;
        int expected;
    };
    // Spaces around the digits and a leading plus are accepted in a default. The last row shows
    // that a stored 0 is a value in its own right and does not fall back to 30.
    const Case cases[] = {
        {"30", std::nullopt, 30},
        {"-5", std::nullopt, -5},
        {" 7 ", std::nullopt, 7},
        {"+4", std::nullopt, 4},
        {"2147483647", std::nullopt, INT_MAX},
        {"30", 45, 45},
        {"30", 0, 0},
    };
    for (const Case& c : cases) {
        store_->DeleteAll();
        Use({{"ads_interval", DATA_TYPE::NUMBER, c.defaultValue}});
        if (c.stored) store_->SetInt("ads_interval", *c.stored);
        EXPECT_EQ(TW_Data::GetIntData("ads_interval"), c.expected) << "default \"" << c.defaultValue << '"';
    }
}

TEST_F(TW_DataTest, ANumberDefaultThatIsNoIntegerIsReportedOnceAndReadsZero) {
    // The whole text has to be an integer within 32 bits. "30.9" is refused here instead of being
    // cut to 30, although a fetched 30.9 is stored as 30, and 99999999999 is well-formed but
    // exceeds 2147483647.
    for (const char* bad : {"30.9", "abc", "", "12abc", "99999999999", "+-3", "0x10"}) {
        // Opened before the list is handed over, so the report is counted whether it comes then or
        // at the first read.
        eng::Log::Capture capture;
        Use({{"rating_location", DATA_TYPE::NUMBER, bad}});
        EXPECT_EQ(TW_Data::GetIntData("rating_location"), 0) << bad;
        EXPECT_EQ(TW_Data::GetIntData("rating_location"), 0) << bad;
        // Two reads give one report, and the next pass with a new list reports again, so the once
        // applies to a list and not to the whole run.
        EXPECT_EQ(capture.Count("is not a 32-bit integer; it reads 0"), 1u) << bad;
        EXPECT_TRUE(capture.ContainsPart("\"" + std::string(bad) + "\" of rating_location")) << bad;
    }
}

TEST_F(TW_DataTest, StringReadsTheStoredTextElseTheDefault) {
    Use({{"welcome", DATA_TYPE::STRING, "hello"}});
    EXPECT_EQ(TW_Data::GetStringData("welcome"), "hello");
    store_->SetInt("welcome", 3);  // the other kind: the default applies
    EXPECT_EQ(TW_Data::GetStringData("welcome"), "hello");
    // An empty stored text still counts as stored, so the default "hello" must not come back.
    store_->SetString("welcome", "");
    EXPECT_EQ(TW_Data::GetStringData("welcome"), "");
    store_->SetString("welcome", "xin chao");
    EXPECT_EQ(TW_Data::GetStringData("welcome"), "xin chao");
}

TEST_F(TW_DataTest, AnUnlistedKeyWarnsAndReadsNothingWhateverTheStoreHolds) {
    Use({{"enable_skip", DATA_TYPE::BOOLEAN, "true"}});
    store_->SetInt("flag_here", 1);
    store_->SetInt("number_here", 42);
    store_->SetString("text_here", "hello");
    // A listed name in another case is still another key.
    store_->SetInt("Enable_Skip", 1);

    eng::Log::Capture capture;
    EXPECT_FALSE(TW_Data::GetBoolData("flag_here"));
    EXPECT_FALSE(TW_Data::GetBoolData("Enable_Skip"));
    EXPECT_EQ(TW_Data::GetIntData("number_here"), 0);
    EXPECT_EQ(TW_Data::GetStringData("text_here"), "");
    // One warning per read, in the order of the reads and with nothing else logged, since the
    // comparison covers the complete captured text.
    const std::vector<std::string> expected = {NotFound("flag_here"), NotFound("Enable_Skip"), NotFound("number_here"),
                                               NotFound("text_here")};
    EXPECT_EQ(capture.texts(), expected);
    for (const auto& line : capture.lines()) EXPECT_EQ(line.level, eng::LogLevel::Warning) << line.text;
    EXPECT_EQ(store_->GetInt("flag_here"), 1);  // reading changes nothing
}

TEST_F(TW_DataTest, TheFirstOfTwoVariablesWithOneNameIsUsed) {
    // Opened before Use() so that faults of the list are caught at whatever point they are logged.
    eng::Log::Capture capture;
    Use({{"", DATA_TYPE::BOOLEAN, "true"},
         {"enable_halloween", DATA_TYPE::BOOLEAN, "true"},
         {"enable_halloween", DATA_TYPE::BOOLEAN, "false"}});
    EXPECT_TRUE(TW_Data::GetBoolData("enable_halloween"));
    EXPECT_TRUE(capture.ContainsPart("enable_halloween is listed twice"));
    EXPECT_TRUE(capture.ContainsPart("variable 0 has no name"));
    capture.Clear();
    // The nameless variable has the default "true", so false together with the warning shows that
    // it cannot be reached by its empty name.
    EXPECT_FALSE(TW_Data::GetBoolData(""));
    EXPECT_TRUE(capture.Contains(NotFound("")));
}

// Every remote key the game reads, with its type and the default authored for it.
TEST_F(TW_DataTest, TheAssetListsEveryRemoteKeyWithItsTypeAndDefault) {
    struct Key {
        const char* name;
        DATA_TYPE type;
        const char* defaultValue;
    };
    const Key keys[] = {
        {"ads_interval", DATA_TYPE::NUMBER, "30"},
        {"enable_flip_ad", DATA_TYPE::BOOLEAN, "false"},
        {"show_mrec_MAX", DATA_TYPE::BOOLEAN, "true"},
        {"show_open_ads", DATA_TYPE::BOOLEAN, "true"},
        {"show_open_ads_first_open", DATA_TYPE::BOOLEAN, "false"},
        {"resume_ads", DATA_TYPE::BOOLEAN, "true"},
        {"hien_qc", DATA_TYPE::BOOLEAN, "true"},
        {"mediation_enable_ad", DATA_TYPE::BOOLEAN, "true"},
        {"enable_doll_house", DATA_TYPE::BOOLEAN, "true"},
        {"enable_halloween", DATA_TYPE::BOOLEAN, "true"},
        {"enable_skip", DATA_TYPE::BOOLEAN, "true"},
        {"enable_require_connection", DATA_TYPE::BOOLEAN, "false"},
        {"is_new_battle", DATA_TYPE::BOOLEAN, "true"},
        {"rating_popup", DATA_TYPE::BOOLEAN, "true"},
        {"rating_location", DATA_TYPE::NUMBER, "3"},
        {"draw_theme", DATA_TYPE::NUMBER, "1"},
    };
    // Switches to the content tree named by the macro, so the authored asset itself is under test
    // and not a list built here.
    eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    // Has to be open before RemoteConfig(), as that call is what loads the asset and logs its
    // faults.
    eng::Log::Capture capture;
    const std::shared_ptr<const TW_RemoteConfig> config = TW_Data::RemoteConfig();
    ASSERT_TRUE(config) << "RemoteConfig/RemoteConfigData does not load";
    EXPECT_EQ(Warnings(capture), 0u) << "the asset has authoring faults";

    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        const RemoteConfigData* d = TW_Data::GetRemoteConfigData(k.name);
        // Stops the test at the first key that is missing, because the next checks read through
        // the pointer.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Type, k.type);
        // Compares the authored text and not its parsed value, so "TRUE" in place of "true" would
        // fail although both read true.
        EXPECT_EQ(d->DefaultValue, k.defaultValue);
        // A fresh install reads the default through the getter of the key's type.
        if (k.type == DATA_TYPE::NUMBER) {
            EXPECT_EQ(TW_Data::GetIntData(k.name), *TW_Data::ParseIntLiteral(k.defaultValue));
        } else {
            // The table holds NUMBER and BOOLEAN keys and nothing else. A STRING key added to it
            // would need a branch of its own, or it would be read as a bool here.
            EXPECT_EQ(TW_Data::GetBoolData(k.name), TW_Utils::StringToBool(k.defaultValue));
        }
    }
    EXPECT_EQ(Warnings(capture), 0u);
    // Compares pointers: the constant and the literal must lead to the same entry of the list.
    EXPECT_EQ(TW_Data::GetRemoteConfigData(TW_Config::ADS_INTERVAL), TW_Data::GetRemoteConfigData("ads_interval"));
}

TEST_F(TW_DataTest, AMissingOrBrokenAssetIsLoggedAndEveryGetterReadsNothing) {
    const std::string good =
        R"({"type": "TW_RemoteConfig", "_data": [{"VariableName": "enable_skip", "Type": "BOOLEAN", "DefaultValue": "true"}]})";
    struct Case {
        const char* name;
        std::optional<std::string> text;
    };
    // Each text has one fault: an unfinished document, an unregistered type, a data type spelled
    // BOOL, a field called Name, and an object where a list belongs. Any of them drops the whole
    // list, not just the entry at fault.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"syntax", R"({"type": "TW_RemoteConfig", "_data": [)"},
        {"unknown_type", R"({"type": "TW_RemoteConfigs", "_data": []})"},
        {"bad_data_type",
         R"({"type": "TW_RemoteConfig", "_data": [{"VariableName": "enable_skip", "Type": "BOOL", "DefaultValue": "true"}]})"},
        {"unknown_field",
         R"({"type": "TW_RemoteConfig", "_data": [{"Name": "enable_skip", "Type": "BOOLEAN", "DefaultValue": "true"}]})"},
        {"not_a_list", R"({"type": "TW_RemoteConfig", "_data": {"enable_skip": true}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseContent(c.name, c.text ? &*c.text : nullptr);
        // Values are stored for all three keys to show that they are ignored when no list could be
        // loaded.
        store_->SetInt("enable_skip", 1);
        store_->SetInt("ads_interval", 45);
        store_->SetString("welcome", "hi");

        eng::Log::Capture capture;
        EXPECT_FALSE(TW_Data::GetBoolData("enable_skip"));
        EXPECT_EQ(TW_Data::GetIntData("ads_interval"), 0);
        EXPECT_EQ(TW_Data::GetStringData("welcome"), "");
        EXPECT_FALSE(TW_Data::RemoteConfig());
        // Three getters and RemoteConfig() each run into the failed load, yet it is reported once,
        // while every missing key still gets its own warning.
        EXPECT_EQ(capture.Count("====> Tallowind SDK: Remote Config not set"), 1u);
        EXPECT_TRUE(capture.Contains(NotFound("enable_skip")));
        EXPECT_TRUE(capture.Contains(NotFound("ads_interval")));
        EXPECT_TRUE(capture.Contains(NotFound("welcome")));
        // The engine names the file or the fault.
        EXPECT_TRUE(capture.ContainsPart("RemoteConfig/RemoteConfigData"));
    }

    // Content that is fixed under a new root is read again.
    UseContent("fixed", &good);
    // The loop left enable_skip stored as 1, which would read true even if the default in the new
    // asset were not used.
    store_->DeleteAll();
    eng::Log::Capture capture;
    EXPECT_TRUE(TW_Data::GetBoolData("enable_skip"));
    EXPECT_EQ(Warnings(capture), 0u);
}

TEST_F(TW_DataTest, AHandedOverListReplacesTheAssetUntilReset) {
    eng::Resources::SetContentRoot(WT_TEST_CONTENT_DIR);
    Use({{"enable_skip", DATA_TYPE::BOOLEAN, "false"}});
    EXPECT_FALSE(TW_Data::GetBoolData("enable_skip"));
    // A null list is kept as "no variables" and does not bring the asset back. The asset's default
    // for enable_skip is true, so the false below cannot come from it.
    TW_Data::SetRemoteConfig(nullptr);
    eng::Log::Capture capture;
    EXPECT_FALSE(TW_Data::GetBoolData("enable_skip"));
    EXPECT_TRUE(capture.Contains(NotFound("enable_skip")));
    TW_Data::ResetRemoteConfig();
    EXPECT_TRUE(TW_Data::GetBoolData("enable_skip"));  // the asset's default
}

TEST_F(TW_DataTest, FetchedValuesAreStoredByTypeAndReadBack) {
    Use({{"show_open_ads", DATA_TYPE::BOOLEAN, "false"},
         {"rating_popup", DATA_TYPE::BOOLEAN, "true"},
         {"ads_interval", DATA_TYPE::NUMBER, "30"},
         {"welcome", DATA_TYPE::STRING, "hello"}});
    TW_Data::StoreBoolData("show_open_ads", true);
    TW_Data::StoreBoolData("rating_popup", false);
    TW_Data::StoreStringData("welcome", "chao");
    // The fallback -9 is not a value stored by this test, so a key that was never written cannot
    // pass for a written one.
    EXPECT_EQ(store_->GetInt("show_open_ads", -9), 1);
    EXPECT_EQ(store_->GetInt("rating_popup", -9), 0);
    EXPECT_TRUE(TW_Data::GetBoolData("show_open_ads"));
    EXPECT_FALSE(TW_Data::GetBoolData("rating_popup"));
    EXPECT_EQ(TW_Data::GetStringData("welcome"), "chao");

    struct Case {
        double fetched;
        int stored;
        bool logged;
    };
    // Fractions are cut toward zero before the range is judged: 2147483647.5 becomes INT_MAX and
    // -2147483648.9 becomes INT_MIN without a log line. Values beyond the range are held at the
    // nearer limit and NaN is stored as 0, each with a log line.
    const Case cases[] = {
        {30.9, 30, false},
        {-30.9, -30, false},
        {0.99, 0, false},
        {2147483647.5, INT_MAX, false},
        {-2147483648.9, INT_MIN, false},
        {1e12, INT_MAX, true},
        {-1e12, INT_MIN, true},
        {std::nan(""), 0, true},
        {INFINITY, INT_MAX, true},
    };
    for (const Case& c : cases) {
        eng::Log::Capture capture;
        TW_Data::StoreNumberData("ads_interval", c.fetched);
        EXPECT_EQ(store_->GetInt("ads_interval", -9), c.stored) << c.fetched;
        // Reading back through the getter shows that the stored number wins over the default of 30
        // even when it is 0.
        EXPECT_EQ(TW_Data::GetIntData("ads_interval"), c.stored) << c.fetched;
        EXPECT_EQ(capture.ContainsPart("is not a 32-bit integer; stored as"), c.logged) << c.fetched;
    }
}

TEST_F(TW_DataTest, TheKitsOwnCountersReadTheStoreWithTheirCodeDefaults) {
    // Nothing is stored yet, so both results are defaults from the code: true for the switch and 0
    // for the counter.
    EXPECT_TRUE(TW_Data::MediationEnableAd());
    EXPECT_EQ(TW_Data::AFInterDisplayedTime(), 0);

    TW_Data::MediationEnableAd(false);
    TW_Data::AFInterDisplayedTime(5);
    // The switch is kept as 0 or 1 under the same name as the remote key mediation_enable_ad, so a
    // fetched value stored under that key is what this getter reads.
    EXPECT_EQ(store_->GetInt("mediation_enable_ad", -9), 0);
    EXPECT_EQ(store_->GetInt("af_inters_displayed_times", -9), 5);
    EXPECT_FALSE(TW_Data::MediationEnableAd());
    EXPECT_EQ(TW_Data::AFInterDisplayedTime(), 5);

    TW_Data::MediationEnableAd(true);
    EXPECT_EQ(store_->GetInt("mediation_enable_ad", -9), 1);
    // As with listed bools, 1 alone reads as true.
    store_->SetInt("mediation_enable_ad", 2);
    EXPECT_FALSE(TW_Data::MediationEnableAd());
}

}  // namespace
}  // namespace TallowindSDK
