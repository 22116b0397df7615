#pragma once

#include "game/shell/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Button;
class GameObject;
}  // namespace eng

// The rating popup: five stars; five open the game's store page, fewer just close it.
class RateView : public Popup {
    ENG_TYPE(RateView)
public:
    static constexpr int STAR_COUNT = 5;
    // Label row of the toast shown when the store page cannot be opened.
    static constexpr int STORE_FAILED_TEXT = 63;

    void Fields(eng::FieldVisitor& v) override;

    // The callback runs only on the five-star path.
    void InitData(std::function<void()> callback);
    // Star i is shown exactly when i <= curStarIndex.
    void UpdateStars(int curStarIndex);
    // star: 0 to 4.
    void OnClickStars(int star);
    void DirectStore();
    void OnClickClose();

    const std::string& StoreUrl() const { return _storeUrl; }
    bool IsAndroid() const { return _isAndroid; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<eng::Ref<eng::GameObject>> _stars;
    std::vector<eng::Ref<eng::Button>> _btnStars;
    eng::Ref<eng::GameObject> _androidLayout;
    eng::Ref<eng::GameObject> _iosLayout;
    // The game's own page, opened on five stars; set in the view's content.
    std::string _storeUrl;
    bool _isAndroid = false;
    std::function<void()> _callback;

    void ShowStoreFailure();

    std::vector<int> starListeners_;
    int closeListener_ = 0;
};
