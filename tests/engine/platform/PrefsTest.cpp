/*
 * Drives the static Prefs functions on a store that a test hands over and on the one they open
 * themselves in the data folder, comparing the results with the PreferenceStore behind them.
 */
#include "engine/platform/Prefs.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

class PrefsTest : public ::testing::Test {
protected:
    // Prefs is static and outlasts the fixture, so each test detaches its store here. This runs
    // before tmp_ is removed.
    void TearDown() override {
        Prefs::SetStore(nullptr);
        Prefs::Shutdown();
    }
    TempDir tmp_;
};

TEST_F(PrefsTest, WorksOnTheStoreItIsGiven) {
    PreferenceStore store(tmp_ / "mine.db");
    Prefs::SetStore(&store);

    EXPECT_TRUE(Prefs::SetInt("Coin", 40));
    EXPECT_TRUE(Prefs::SetString("Name", "Lan"));
    Prefs::Save();
    EXPECT_EQ(store.GetInt("Coin"), 40);
    EXPECT_EQ(Prefs::GetString("Name"), "Lan");
    EXPECT_EQ(Prefs::GetInt("Name", 6), 6);
    EXPECT_TRUE(Prefs::HasKey("Coin"));

    EXPECT_TRUE(Prefs::DeleteKey("Coin"));
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(PrefsTest, OpensPrefsDbInTheDataFolderOnFirstUse) {
    DataFolder::Init(tmp_ / "data");

    EXPECT_TRUE(Prefs::SetString("LanguageCode", "ru"));
    EXPECT_EQ(Prefs::Store().path(), tmp_ / "data" / "prefs.db");
    Prefs::Shutdown();

    EXPECT_EQ(PreferenceStore(tmp_ / "data" / "prefs.db").GetString("LanguageCode"), "ru");
    // This read comes after Shutdown, so it has to open the store anew.
    EXPECT_EQ(Prefs::GetString("LanguageCode"), "ru");
}

}  // namespace
}  // namespace eng
