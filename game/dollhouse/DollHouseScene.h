#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/shell/Scene.h"

#include <memory>
#include <vector>

namespace eng {
class Button;
class GameObject;
class ScrollRect;
}  // namespace eng
class CatalogSO;
class ItemDollHouseSO;
class ItemPreview;
class TabItem;

// The doll-house panel ("Scene/DollHouseScene", under the home screen's popup layer): one tab per
// category of the open room and, under the selected tab, that category's variants for the room.
// Its root is the panel: it rises from PANEL_HIDDEN_Y when a room opens and sinks back on done.
// Content: "_previewContent" (the list), "_templateItemPreview", "_listTab", "_btnPutDoll",
// "_btnDone".
class DollHouseScene : public Scene {
    ENG_TYPE(DollHouseScene)
public:
    static constexpr float PANEL_HIDDEN_Y = -850.0f;
    static constexpr float PANEL_MOVE_TIME = 1.0f;
    static constexpr float CAPTION_DELAY = 0.5f;
    static constexpr const char* CATALOG_PATH = "ItemDollHouseData/";

    void Fields(eng::FieldVisitor& v) override;

    void InitData(const std::vector<std::shared_ptr<CatalogSO>>& list);
    void SetDataTab(const std::vector<std::shared_ptr<CatalogSO>>& list);
    void OnSelectCatalog(TabItem* tab);
    void SelectPreview(ItemPreview* preview);
    void SetActivePutDoll(bool isActive);
    void OnClickDone();
    void OnClickPutDoll();
    // Stops the pending routine that would show the tab caption.
    void StopEnableClickRoom();
    // A tab clicked: mark it and rebuild the list unless it is selected already.
    void ClickTab(TabItem* tab);

    // Every variant of the category for the room, in the order the panel lists them.
    static std::vector<std::shared_ptr<ItemDollHouseSO>> LoadVariants(const CatalogSO& catalog, int room);

    const std::vector<eng::Ref<TabItem>>& ListTab() const { return _listTab; }
    TabItem* SelectedTab() const { return _selectedTab.get(); }
    ItemPreview* SelectedPreview() const { return _selectedPreview.get(); }
    const std::vector<eng::Ref<ItemPreview>>& ListPreview() const { return _listPreview; }
    const std::vector<std::shared_ptr<ItemDollHouseSO>>& ListItemData() const { return _listItemData; }
    // Clears the selected tab, so the next room rebuilds its first tab's list.
    void ClearSelectedTab() { _selectedTab.reset(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine ShowCaptionLater();

    eng::Ref<eng::ScrollRect> _previewContent;
    eng::Ref<ItemPreview> _templateItemPreview;
    std::vector<eng::Ref<TabItem>> _listTab;
    eng::Ref<eng::GameObject> _btnPutDoll;
    std::vector<std::shared_ptr<CatalogSO>> _listCatalog;
    std::vector<eng::Ref<ItemPreview>> _listPreview;
    std::vector<std::shared_ptr<ItemDollHouseSO>> _listItemData;
    eng::Ref<TabItem> _selectedTab;
    eng::Ref<ItemPreview> _selectedPreview;
    eng::RoutineHandle EnableClickRoom;

    eng::Ref<eng::Button> _btnDone;
    int doneListener_ = 0;
    int putDollListener_ = 0;
};
