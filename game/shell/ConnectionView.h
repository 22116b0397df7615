#pragma once

#include "game/shell/Popup.h"

namespace eng {
class Button;
}

// The notice that the game needs a network connection. While it is open, the daily reward and
// collection views stay shut and the popup flag stays up; retry closes it once there is a network.
class ConnectionView : public Popup {
    ENG_TYPE(ConnectionView)
public:
    // Localised text of the toast when a retry still finds no network.
    static constexpr int NO_CONNECTION_TEXT = 35;

    void Fields(eng::FieldVisitor& v) override;

    void OnShow() override;
    void OnClickHide(bool isFade) override;
    void OnClickRetry();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Button> _btnRetry;
    int retryListener_ = 0;
    int closeListener_ = 0;
};
