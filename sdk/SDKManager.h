#pragma once

#include "engine/core/Routine.h"
#include "sdk/ImpressionData.h"
#include "sdk/TW_Singleton.h"
#include "sdk/services/AnalyticsService.h"

#include <string_view>

namespace TallowindSDK {

// Where game code sends its analytics and attribution events. Starts the second analytics
// service and the attribution service's ad-revenue module, and reports paid impressions. Made
// once per run and kept across scene loads. Main thread only.
class SDKManager : public TW_Singleton<SDKManager> {
    ENG_TYPE(SDKManager)
public:
    // The game's analytics events; "{0}" and "{1}" are filled with fmt::format.
    struct Events {
        static constexpr std::string_view START_LEVEL = "start_level_{0}";    // level <= 100
        static constexpr std::string_view START_STORY = "Start_story_{0}";    // once
        static constexpr std::string_view FAVOR_STORY = "Favor_story";        // once
        static constexpr std::string_view WIN_LEVEL = "win_level_{0}";        // level <= 100
        static constexpr std::string_view FINISH_STORY = "Finish_story_{0}";  // once
        static constexpr std::string_view FINISH_STORY_HALLOWEEN = "Finish_story_Halloween";
        static constexpr std::string_view STEP_CHOOSE_DOLL = "Step_Choose_Doll";
        static constexpr std::string_view STEP_FLIP_PAGE = "Step_Flip_Page";      // once
        static constexpr std::string_view STEP_CHOOSE_ITEM = "Step_Choose_item";  // once
        static constexpr std::string_view STEP_WEAR_ITEM = "Step_Wear_item";      // once
        static constexpr std::string_view PURCHASE_SUCCESS = "Purchase_success";  // once
        static constexpr std::string_view PURCHASE_BY_ADS = "Purchase_by_ads";    // once
        static constexpr std::string_view BUY_BATTLE = "Buy_battle_{0}";          // battle count
        static constexpr std::string_view BUY_ITEM_SET = "Buy_item_set_{0}";      // set name
        static constexpr std::string_view SETUP_BATTLE = "Setup_battle_{0}";      // battle count <= 5
        static constexpr std::string_view START_BATTLE = "Start_battle_{0}_{1}";  // count, theme name
        static constexpr std::string_view FINISH_BATTLE = "Finish_battle_{0}_{1}";
        static constexpr std::string_view FAVOR_BATTLE = "Favor_battle";  // once
        static constexpr std::string_view DAILY_CLAIM_DAY = "Daily_claim_day_{0}";
        static constexpr std::string_view DAILY_REWARD_DAY = "Daily_reward_day_{0}";
        static constexpr std::string_view COLLECTION_CHECK = "Collection_Check";  // once
        static constexpr std::string_view COLLECTION_KNOW = "Collection_Know";    // once
        static constexpr std::string_view COLLECTION_USE = "Collection_Use";      // once
        static constexpr std::string_view SKIP_STORY = "Skip_story_{0}";          // once, level
        static constexpr std::string_view DOLLHOUSE_TAP = "Dollhouse_tap";        // once
        static constexpr std::string_view TUT_CLICK_HOUSE = "tutclickHouse";      // once
        static constexpr std::string_view DOLLHOUSE_ROOM = "Dollhouse_room_{0}";  // once, room index
        static constexpr std::string_view DOLLHOUSE_BUY = "DollHouse_buy_{0}";    // once, room index
        static constexpr std::string_view DOLLHOUSE_PLACE = "Dollhouse_place";    // once
        // Attribution (PushAFEvent); the ad events are in TW_Config.
        static constexpr std::string_view COMPLETED_LEVEL = "completed_level_{0}";                     // level <= 20
        static constexpr std::string_view AF_INTER_DISPLAYED_TIMES = "af_inters_displayed_{0}_times";  // count <= 20
    };

    // The named analytics event (queued until the analytics service is ready).
    static void AddTrackingEvent(std::string_view log);
    // The same, once per installation: guarded by a preference int named like the event, set to 1
    // when it is sent. True when it was sent now.
    static bool AddTrackingEventOnce(std::string_view log);
    // The named attribution event, with no values.
    static void PushAFEvent(std::string_view eventName);

    // One impression's revenue to the attribution service's ad-revenue module, with a log line.
    static void ReportAdRevenue(const services::AdRevenueReport& report);

    // An app-open impression: "ad_impression" at once when the analytics service is ready, else
    // tried again after 2 s of game time, the wait doubling after each further miss; the revenue
    // goes to the ad-revenue module at once. Never throws.
    void ReportAppOpenPaid(const ImpressionData& impression);

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Routine LogImpressionWhenReady(ImpressionData impression);
};

}  // namespace TallowindSDK
