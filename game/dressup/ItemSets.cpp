/*
 * Renders a wardrobe page into a texture on demand and keeps that texture between renders.
 * UpdateTexture makes sure a texture of the wanted size exists, then starts a routine that
 * switches the page camera on, draws once at the end of the frame and switches the camera off one
 * frame end later. ReleaseTexture stops that routine and lets the texture go. InitSet has to run
 * before DiscardSet, which moves the page back to the local position recorded there.
 */
#include "game/dressup/ItemSets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/core/UserData.h"
#include "game/dressup/ItemWearable.h"
#include "game/localization/Localization.h"

#include <algorithm>

void ItemSets::Fields(eng::FieldVisitor& v) {
    v("_catalogName", _catalogName);
    v("_catalogNameData", _catalogNameData);
    v("_content", _content);
    v("_camera", _camera);
    v("_isHalfSet", _isHalfSet);
    v("_otherSets", _otherSets);
}

std::string ItemSets::GetCatalogName() const {
    const std::string* name = Localization::ForLanguage(_catalogNameData, UserData::LanguageId());
    return name && !name->empty() ? *name : _catalogName;
}

void ItemSets::InitSet() {
    _position = transform()->localPosition();
    if (GetAllItem().empty()) eng::Log::Error("TW Error: ItemSets {} has no items", gameObject()->name());
    UpdateTexture();
}

void ItemSets::UpdateTexture() {
    if (!_camera) {
        eng::Log::Error("TW Error: ItemSets {} has no camera; its page is not rendered", gameObject()->name());
        return;
    }
    // Routines cannot run on an inactive set; there is nothing to draw until it is shown.
    if (!gameObject()->activeInHierarchy()) return;
    // A texture of the wrong size is let go here so that the next step makes a new one: after
    // SetPictureSize with 600 by 900, a texture of 1252 by 1868 is replaced. One that already fits
    // is drawn over.
    if (_texture && (_texture->width() != pictureSize_.width || _texture->height() != pictureSize_.height))
        _texture.reset();
    if (!_texture)
        _texture = std::make_shared<eng::RenderTexture>(pictureSize_.width, pictureSize_.height, TEXTURE_DEPTH);
    StartRoutine(RenderTextureRoutine());
}

void ItemSets::ReleaseTexture() {
    // The routine goes first, so a render still waiting for the end of the frame cannot run any
    // more. It can then no longer switch the camera off either, which is why that is done here.
    StopAllRoutines();
    if (eng::Camera* cam = _camera.get()) {
        cam->SetEnabled(false);
        cam->SetTargetTexture(nullptr);
    }
    _texture.reset();
}

void ItemSets::SetPictureSize(PagePicture size) {
    // Each side is held between 1 and the authored size, so 2000 by 0 becomes 1252 by 1. A texture
    // already made keeps its size until UpdateTexture compares the two.
    pictureSize_ = {std::clamp(size.width, 1, TEXTURE_WIDTH), std::clamp(size.height, 1, TEXTURE_HEIGHT)};
}

eng::Routine ItemSets::RenderTextureRoutine() {
    if (eng::Camera* cam = _camera.get()) cam->SetEnabled(true);
    co_await eng::WaitForEndOfFrame();
    // Camera and texture are looked up again after the wait, since either may have gone in the
    // meantime.
    if (eng::Camera* cam = _camera.get(); cam && _texture) {
        cam->SetTargetTexture(_texture);
        cam->Render();
        ++renderCount_;
    }
    co_await eng::WaitForEndOfFrame();
    if (eng::Camera* cam = _camera.get()) cam->SetEnabled(false);
}

void ItemSets::OnDisable() {
    if (eng::Camera* cam = _camera.get()) cam->SetEnabled(false);
}

std::vector<ItemWearable*> ItemSets::GetAllItem() const {
    std::vector<ItemWearable*> items;
    const eng::Transform* content = _content.get();
    if (!content) {
        eng::Log::Error("TW Error: ItemSets {} has no content", gameObject()->name());
        return items;
    }
    // Direct children alone are looked at, in their order under the content; those without the
    // component are passed over.
    for (int i = 0; i < content->childCount(); ++i) {
        if (ItemWearable* item = content->GetChild(i)->gameObject()->GetComponent<ItemWearable>())
            items.push_back(item);
    }
    return items;
}

void ItemSets::DiscardSet() { transform()->SetLocalPosition(_position); }

void ItemSets::GenerateData() {
    eng::Log::Info("GeneratingData");
    eng::Transform* content = _content.get();
    if (!content) {
        eng::Log::Error("TW Error: ItemSets {} has no content", gameObject()->name());
        return;
    }
    for (int i = 0; i < content->childCount(); ++i) {
        eng::GameObject* child = content->GetChild(i)->gameObject();
        eng::Log::Info("Generating {}", child->name());
        // A child that already has the component keeps it as it is, so a second run adds nothing.
        if (!child->GetComponent<ItemWearable>()) child->AddComponent<ItemWearable>()->InitComponent(this);
    }
}
