/*
 * Gathers helpers for input, layers, text and dates that keep no state of their own except a
 * replaceable clock. The daily reward ties several together: SetTimeStamp formats Now() into the
 * profile, and CheckValidDailyBonus later parses that text and compares calendar days, not elapsed
 * hours. The formatter and parser must therefore agree on the field order. Replacing the clock
 * moves both the stamp and the check.
 */
#include "game/core/Utils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Network.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

int Utils::GetStoryId() { return GameManager::GetLevelConfigs(); }

void Utils::Vibrate() {
    if (UserData::IsVibrate()) eng::Vibration::Vibrate(VIBRATE_MILLISECONDS);
}

bool Utils::IsOverUI() {
    const eng::EventSystem* events = eng::EventSystem::current();
    if (!events) return false;
    const eng::Vector3 pointer = eng::Input::mousePosition();
    // Every hit counts, not just the topmost, so an interface element lying behind something else
    // still makes this true.
    for (const eng::RaycastResult& hit : events->RaycastAll({pointer.x, pointer.y})) {
        const eng::GameObject* go = hit.gameObject.get();
        // When the hit no longer leads to an object, the layer recorded in the hit itself is used.
        const int layer = go ? go->layer() : hit.layer;
        if (layer == Configs::LAYER_UI_OVERLAY || layer == Configs::LAYER_UI) return true;
    }
    return false;
}

void Utils::SetLayer(eng::Transform* item, int layer) {
    if (!item || !item->gameObject()) {
        eng::Log::Error("TW Error: SetLayer was given no object");
        return;
    }
    item->gameObject()->SetLayer(layer);
    for (int i = 0; i < item->childCount(); ++i) {
        eng::Transform* child = item->GetChild(i);
        child->gameObject()->SetLayer(layer);
        for (int k = 0; k < child->childCount(); ++k) child->GetChild(k)->gameObject()->SetLayer(layer);
    }
}

bool Utils::CheckValidDailyBonus() {
    const int count = UserData::DailyRewardCount();
    // Comes before the date tests: once the count reaches the total, no later day opens another
    // reward.
    if (count >= Configs::TOTAL_REWARD) return false;
    const DateTime now = Now();
    // Without a stored time the last claim is taken as now, which leads to the same-day case
    // below: allowed at count 0, refused at a higher count.
    DateTime last = now;
    const std::string stored = UserData::TimeDailyReward();
    if (!stored.empty()) {
        const std::optional<DateTime> parsed = ParseDateTime(stored);
        if (!parsed) {
            // Never lock the calendar on a stamp we cannot read; the next claim rewrites it.
            eng::Log::Error("TW Error: the last daily-reward time '{}' cannot be read; today's reward is offered",
                            stored);
            return true;
        }
        last = *parsed;
    }
    // Years are compared first because the day number restarts: from 31 December to 1 January it
    // falls from 365 or 366 to 1, which would look like an earlier day.
    if (last.year < now.year) return true;
    // A clock set back into an earlier year must not hand out another gift.
    if (last.year > now.year) return false;
    const int today = DayOfYear(now), lastDay = DayOfYear(last);
    // On the same day with a claim already counted this gives false. On different days only an
    // earlier claim passes, so a clock set back within the year gives nothing. The same day with
    // count 0 falls through to true.
    if (today != lastDay || count != 0) return lastDay < today;
    return true;
}

void Utils::SetTimeStamp() { UserData::TimeDailyReward(FormatDateTime(Now())); }

bool Utils::CheckInternetConnection() { return eng::Network::IsReachable(); }

std::string Utils::FormatPath(std::string_view input) {
    std::string out(input);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

namespace {

// |num| / divisor with at most `decimals` decimals, rounded half away from zero, trailing zeros
// and a bare point dropped, then the unit.
std::string Scaled(std::int64_t num, std::uint64_t divisor, int decimals, char unit) {
    // Negating the smallest 64-bit value would overflow, so one is added before the negation and
    // put back after it in unsigned arithmetic.
    const std::uint64_t magnitude =
        num < 0 ? static_cast<std::uint64_t>(-(num + 1)) + 1 : static_cast<std::uint64_t>(num);
    std::uint64_t places = 1;
    for (int i = 0; i < decimals; ++i) places *= 10;
    const std::uint64_t whole = magnitude / divisor;
    // For 1234567 in millions with 2 decimals, the whole part is 1 and the rest 234567 * 100 /
    // 1000000 gives 23, so q is 123 and the text "1.23M".
    const std::uint64_t scaledRest = (magnitude % divisor) * places;
    std::uint64_t fraction = scaledRest / divisor;
    // Rounding up may carry into the whole part: 999999 in thousands gives 999 and a fraction of
    // 10 tenths, so q is 10000 and the text "1000K".
    if (2 * (scaledRest % divisor) >= divisor) ++fraction;
    const std::uint64_t q = whole * places + fraction;

    std::string digits = fmt::format("{}", q / places);
    // Padded with zeros to the full width: 1050000 gives q = 105 and the fraction "05", so it
    // reads 1.05M and not 1.5M.
    std::string frac = fmt::format("{:0{}}", q % places, decimals);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string out = (num < 0 && q != 0) ? "-" : "";
    out += digits;
    if (!frac.empty()) out += "." + frac;
    out += unit;
    return out;
}

}  // namespace

// The unit is chosen from the number before rounding, largest first, so 999999 stays in K.
std::string Utils::FormatNumber(std::int64_t num) {
    if (num < -999'999'999 || num > 999'999'999) return Scaled(num, 1'000'000'000, 3, 'B');
    if (num < -999'999 || num > 999'999) return Scaled(num, 1'000'000, 2, 'M');
    if (num >= -999 && num <= 999) return fmt::format("{}", num);
    return Scaled(num, 1'000, 1, 'K');
}

Utils::DateTime Utils::Now() {
    if (clock_) return clock_();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void Utils::SetClock(std::function<DateTime()> clock) { clock_ = std::move(clock); }

std::string Utils::FormatDateTime(const DateTime& t) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", t.month, t.day, t.year, t.hour, t.minute, t.second);
}

namespace {

// Splits `text` at `sep` into exactly `count` unsigned decimal fields of 1 to `maxDigits` digits.
bool SplitNumbers(std::string_view text, char sep, int count, int maxDigits, int* out) {
    for (int i = 0; i < count; ++i) {
        // The last field takes everything that is left. A surplus separator, as in "1/2/3/4", thus
        // ends up inside it and fails the full-length test below.
        const std::size_t end = i + 1 < count ? text.find(sep) : text.size();
        if (end == std::string_view::npos) return false;
        const std::string_view part = text.substr(0, end);
        if (part.empty() || static_cast<int>(part.size()) > maxDigits) return false;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        if (ec != std::errc() || ptr != part.data() + part.size()) return false;
        text.remove_prefix(i + 1 < count ? end + 1 : end);
    }
    return text.empty();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<Utils::DateTime> Utils::ParseDateTime(std::string_view text) {
    text = Trim(text);
    const std::size_t space = text.find(' ');
    const std::string_view datePart = text.substr(0, space);
    const std::string_view timePart = space == std::string_view::npos ? std::string_view{} : Trim(text.substr(space));

    int date[3] = {};
    if (!SplitNumbers(datePart, '/', 3, 4, date)) return std::nullopt;
    // The text holds month, day, year, while the struct starts with the year.
    DateTime t{date[2], date[0], date[1], 0, 0, 0};
    // The split accepts one to four digits, so the year's width is tested separately: "1/2/24" is
    // refused, not read as the year 24.
    if (datePart.substr(datePart.rfind('/') + 1).size() != 4) return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.year < 1 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) {
        return std::nullopt;
    }
    if (!timePart.empty()) {
        int clock[3] = {};
        const bool withSeconds = SplitNumbers(timePart, ':', 3, 2, clock);
        // "18:30" fails as three fields and is tried again as two, which overwrites what the first
        // try left in the array; the seconds are then 0.
        if (!withSeconds && !SplitNumbers(timePart, ':', 2, 2, clock)) return std::nullopt;
        t.hour = clock[0];
        t.minute = clock[1];
        t.second = withSeconds ? clock[2] : 0;
        if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    }
    return t;
}

bool Utils::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Utils::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has no days, which also keeps the table index in range.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int Utils::DayOfYear(const DateTime& t) {
    int day = t.day;
    // 1 March is 1 + 31 + 28 = 60 in a common year and 61 in a leap year.
    for (int m = 1; m < t.month && m <= 12; ++m) day += DaysInMonth(t.year, m);
    return day;
}
