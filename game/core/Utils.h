#pragma once

#include "engine/core/Random.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {
class Transform;
}

// Small services shared across the game.
class Utils {
public:
    // A local calendar date and wall-clock time.
    struct DateTime {
        int year = 1;
        int month = 1;  // 1..12
        int day = 1;    // 1..31
        int hour = 0;
        int minute = 0;
        int second = 0;
        bool operator==(const DateTime&) const = default;
    };

    static int BoolToInt(bool value) { return value ? 1 : 0; }
    // Only 1 is true.
    static bool IntToBool(int value) { return value == 1; }

    // The story id of the current story number.
    static int GetStoryId();
    // 100 ms, only while vibration is switched on.
    static void Vibrate();
    static constexpr int VIBRATE_MILLISECONDS = 100;

    // Whether the pointer is over an interface element on LAYER_UI or LAYER_UI_OVERLAY.
    static bool IsOverUI();
    // The item's object, its children and their children; deeper descendants are left alone.
    static void SetLayer(eng::Transform* item, int layer);

    // Whether today's daily reward may be claimed.
    static bool CheckValidDailyBonus();
    // Stores now as the time of the last daily-reward claim.
    static void SetTimeStamp();
    static bool CheckInternetConnection();

    // Fisher-Yates with the shared generator: one draw per position but the last.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int j = eng::Random::Range(i, n);
            using std::swap;
            swap(list[i], list[j]);
        }
    }

    // First character upper-cased when it is a to z.
    static std::string FormatPath(std::string_view input);
    // 999, 1.5K, 1.23M, 2.5B.
    static std::string FormatNumber(std::int64_t num);

    // The local clock. A clock set here replaces the system's (nullptr restores it).
    static DateTime Now();
    static void SetClock(std::function<DateTime()> clock);

    // "MM/dd/yyyy HH:mm:ss", as stored in the profile.
    static std::string FormatDateTime(const DateTime& t);
    // The stored form; one-digit fields and a missing time are accepted too. Nothing for text
    // that is not a real date.
    static std::optional<DateTime> ParseDateTime(std::string_view text);
    // 1 for 1 January.
    static int DayOfYear(const DateTime& t);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

private:
    static inline std::function<DateTime()> clock_;
};
