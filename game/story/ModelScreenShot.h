#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

#include <memory>

// The floating photograph of the dressed doll: its object, its renderer and the material that
// shows the doll camera's picture under "_ScreenShot".
struct ModelScreenShot {
    static constexpr const char* SCREEN_SHOT_PROPERTY = "_ScreenShot";

    eng::Ref<eng::GameObject> PhotoObject;
    eng::Ref<eng::SpriteRenderer> PhotoSprite;
    std::shared_ptr<eng::Material> PhotoMaterial;

    void Fields(eng::FieldVisitor& v) {
        v("PhotoObject", PhotoObject);
        v("PhotoSprite", PhotoSprite);
        v("PhotoMaterial", PhotoMaterial);
    }
};
