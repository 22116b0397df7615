#pragma once

#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace eng::test {

// A fresh folder, removed with everything in it at the end of the scope.
using TempDir = wt_test::TempFolder;

}  // namespace eng::test
