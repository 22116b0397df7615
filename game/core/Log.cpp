/*
 * Puts the test prefix before a message and passes it to the engine's log.
 */
#include "game/core/Log.h"

#include "engine/core/Log.h"

#include <string>

void Log::TestLog([[maybe_unused]] std::string_view log) {
#ifndef NDEBUG
    eng::Log::Info(std::string(TEST_LOG_PREFIX) + std::string(log));
#endif
}
