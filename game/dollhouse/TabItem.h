#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

#include <memory>

namespace eng {
class GameObject;
class Image;
}  // namespace eng
class CatalogSO;

// A category tab of the doll-house panel.
// Content: "_imgPreviewTab" (the category's picture), "_selected" (the selection mark); the
// object's own Button is its touch area.
class TabItem : public eng::Behaviour {
    ENG_TYPE(TabItem)
public:
    void Fields(eng::FieldVisitor& v) override;

    void InitTab(std::shared_ptr<CatalogSO> catalog);
    void OnClickTab();
    void SetSelected(bool isSelected);

    const std::shared_ptr<CatalogSO>& Catalog() const { return _catalog; }
    bool IsSelected() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Image> _imgPreviewTab;
    eng::Ref<eng::GameObject> _selected;
    std::shared_ptr<CatalogSO> _catalog;
    int clickListener_ = 0;
};
