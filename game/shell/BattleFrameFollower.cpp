#include "game/shell/BattleFrameFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CameraController.h"
#include "game/story/DiaryController.h"
#include "game/story/GameController.h"

void BattleFrameFollower::Init() {
    if (eng::RectTransform* g = group.get()) home_ = g->anchoredPosition();
}

void BattleFrameFollower::Follow() {
    eng::RectTransform* g = group.get();
    if (!g) return;
    const GameController* story = GameController::Instance();
    const DiaryController* diary = story ? story->DiaryBook() : nullptr;
    const eng::GameObject* frame = diary ? diary->FrameBattle() : nullptr;
    const CameraController* cameras = CameraController::Instance();
    const eng::Camera* cam = cameras ? cameras->MainCam() : nullptr;
    if (!frame || !frame->activeInHierarchy() || !cam) {
        g->SetAnchoredPosition(home_);
        return;
    }
    // An overlay canvas measures in screen pixels, as the camera's screen points do.
    const eng::Vector3 screen = cam->WorldToScreenPoint(frame->transform()->position());
    g->SetPosition({screen.x, screen.y, group->position().z});
}
