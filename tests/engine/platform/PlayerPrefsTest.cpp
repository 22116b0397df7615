/*
 * Checks that the static PlayerPrefs calls pass through to a PreferenceStore, either one handed in
 * by SetStore or one opened on first use in the data folder. The chosen store is process-wide
 * state, so the fixture drops it after each test.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The store given to SetStore is local to the test body and already destroyed by now, so
        // the pointer is dropped before Shutdown runs.
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::Shutdown();
    }
    TempDir tmp_;
};

TEST_F(PlayerPrefsTest, WorksOnTheStoreItIsGiven) {
    PreferenceStore store(tmp_ / "mine.db");
    PlayerPrefs::SetStore(&store);

    EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 40));
    EXPECT_TRUE(PlayerPrefs::SetString("Name", "Lan"));
    PlayerPrefs::Save();
    // Read from the store directly, to show that the write did not stay in PlayerPrefs.
    EXPECT_EQ(store.GetInt("Coin"), 40);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Lan");
    // The key holds a string, so reading it as an int gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("Name", 6), 6);
    EXPECT_TRUE(PlayerPrefs::HasKey("Coin"));

    EXPECT_TRUE(PlayerPrefs::DeleteKey("Coin"));
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(PlayerPrefsTest, OpensPrefsDbInTheDataFolderOnFirstUse) {
    DataFolder::Init(tmp_ / "data");

    EXPECT_TRUE(PlayerPrefs::SetString("LanguageCode", "ru"));
    EXPECT_EQ(PlayerPrefs::Store().path(), tmp_ / "data" / "prefs.db");
    // Closes the store, so the separate one below reads what reached the disk. The PlayerPrefs
    // call after it must open the file again by itself.
    PlayerPrefs::Shutdown();

    EXPECT_EQ(PreferenceStore(tmp_ / "data" / "prefs.db").GetString("LanguageCode"), "ru");
    EXPECT_EQ(PlayerPrefs::GetString("LanguageCode"), "ru");
}

}  // namespace
}  // namespace eng
