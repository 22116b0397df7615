/*
 * Shows one category as a tab and passes its selection on to the panel. InitTab binds the
 * category; a click on the button, or on a furniture piece of that category, runs OnClickTab,
 * which alerts the controller, marks the tab and hands it to the panel.
 */
#include "game/dollhouse/TabItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/SFXManager.h"
#include "game/dollhouse/CatalogSO.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/shell/UIManager.h"

void TabItem::Fields(eng::FieldVisitor& v) {
    v("_imgPreviewTab", _imgPreviewTab);
    v("_selected", _selected);
}

void TabItem::Awake() {
    if (eng::Button* button = GetComponent<eng::Button>()) {
        clickListener_ = button->onClick().AddListener([this] { OnClickTab(); });
    }
}

void TabItem::OnDestroy() {
    if (eng::Button* button = GetComponent<eng::Button>()) button->onClick().RemoveListener(clickListener_);
}

void TabItem::InitTab(std::shared_ptr<CatalogSO> catalog) {
    _catalog = std::move(catalog);
    if (eng::Image* image = _imgPreviewTab.get()) image->SetSprite(_catalog ? _catalog->preview() : nullptr);
    // A tab bound to a new category starts unmarked, whatever it showed before.
    SetSelected(false);
}

void TabItem::SetSelected(bool isSelected) {
    if (eng::GameObject* mark = _selected.get()) mark->SetActive(isSelected);
}

bool TabItem::IsSelected() const {
    const eng::GameObject* mark = _selected.get();
    // The mark's own active flag is the stored state, so a tab without a mark object never reads
    // as selected.
    return mark && mark->activeSelf();
}

void TabItem::OnClickTab() {
    UIManager* ui = UIManager::Instance();
    if (ui) ui->SetCameraForPopup();
    if (DollHouseController* house = DollHouseController::Instance()) house->ScaleItemWWhenClick(_catalog.get());
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON);
    SetSelected(true);
    DollHouseScene* panel = GetComponentInParent<DollHouseScene>();
    if (panel) panel->OnSelectCatalog(this);
}
