/*
 * Converts between a theme's number, its record path and the short name cut from that path.
 */
#include "game/battle/ThemeDataSO.h"

#include <string>

std::string ThemeDataSO::Name() const {
    const std::string& p = path();
    const std::size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string ThemeDataSO::PathOf(int index) { return PATH + std::to_string(index); }
