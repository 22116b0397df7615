#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/PagePicture.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Camera;
class RenderTexture;
class Transform;
}  // namespace eng

class ItemWearable;

// One wardrobe page: its title, its items under `_content`, and a camera that renders the page
// into a texture for the story book's page turn. The picture is made at the size the book shows
// the page (SetPictureSize; the authored size until told) and kept only while the book wants it
// (ReleaseTexture).
// Content: "_catalogName", "_catalogNameData" (the title per language id: en, vi, ru, es),
// "_content", "_camera", "_isHalfSet", "_otherSets".
class ItemSets : public eng::Behaviour {
    ENG_TYPE(ItemSets)
public:
    static constexpr int TEXTURE_WIDTH = 1252;
    static constexpr int TEXTURE_HEIGHT = 1868;
    static constexpr int TEXTURE_DEPTH = 16;

    void Fields(eng::FieldVisitor& v) override;

    void InitSet();
    // The picture exists from this call on and is drawn at the end of the frame.
    void UpdateTexture();
    // Drops the picture (and a render not yet drawn); the next UpdateTexture makes it again.
    void ReleaseTexture();
    // A picture of another size is made anew at the next render.
    void SetPictureSize(PagePicture size);
    PagePicture PictureSize() const { return pictureSize_; }
    std::vector<ItemWearable*> GetAllItem() const;
    void DiscardSet();
    void GenerateData();

    const std::string& CatalogName() const { return _catalogName; }
    // The title in the current language, else `_catalogName`.
    std::string GetCatalogName() const;
    const std::vector<std::string>& CatalogNameData() const { return _catalogNameData; }
    bool IsHalfSet() const { return _isHalfSet; }
    const std::string& OtherSet() const { return _otherSets; }
    const std::shared_ptr<eng::RenderTexture>& Texture() const { return _texture; }
    eng::Transform* Content() const { return _content.get(); }
    eng::Camera* SetCamera() const { return _camera.get(); }
    // Number of page renders finished so far.
    int RenderCount() const { return renderCount_; }

protected:
    void OnDisable() override;

private:
    eng::Routine RenderTextureRoutine();

    std::string _catalogName;
    std::vector<std::string> _catalogNameData;
    eng::Ref<eng::Transform> _content;
    eng::Ref<eng::Camera> _camera;
    bool _isHalfSet = false;
    std::string _otherSets;
    std::shared_ptr<eng::RenderTexture> _texture;
    eng::Vector3 _position{0, 0, 0};

    PagePicture pictureSize_{TEXTURE_WIDTH, TEXTURE_HEIGHT};
    int renderCount_ = 0;
};
