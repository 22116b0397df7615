#pragma once

#include "tests/support/GameHarness.h"

#include <map>
#include <string>

namespace battle_test {

// A profile that has finished the first story, so the home screen offers battles.
inline const std::map<std::string, GameHarness::PrefValue> kPastLevelOne{{"CurrentLevel", 2}, {"IsFirstOpen", 1}};

}  // namespace battle_test
