// The tutorial's help panel: the arrow button turns the nine pages, each showing the defender kinds it
// talks about, and while the pages are up enemies may only start coming in short four-second windows.
// After the last page the panel goes away and the tutorial plays as a small level.
#pragma once

#include "platform/content/TypeBuilderFwd.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class HelpLevelAtackerSpawner;
class UIManager;

class HelpLevel final : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<HelpLevel>& type);

    void NextButton();

    void Start() override;
    void Update() override;

    // Authored in the tutorial scene.
    engine::Ref<engine::GameObject> textBackground;
    engine::Ref<engine::GameObject> text1;
    engine::Ref<engine::GameObject> text2;
    engine::Ref<engine::GameObject> text3;
    engine::Ref<engine::GameObject> text4;
    engine::Ref<engine::GameObject> text5;
    engine::Ref<engine::GameObject> text6;
    engine::Ref<engine::GameObject> text7;
    engine::Ref<engine::GameObject> text8;
    engine::Ref<engine::GameObject> text9;
    engine::Ref<engine::GameObject> helperSelector;
    engine::Ref<engine::GameObject> electricDef;
    engine::Ref<engine::GameObject> fireDef;
    engine::Ref<engine::GameObject> deceleraDef;
    engine::Ref<engine::GameObject> technoDef;
    engine::Ref<engine::GameObject> toxicDef;

private:
    void ControlSpawnEnemy();
    void SetSpawnerOn(bool state);

    // Working state, with its creation defaults.
    engine::Ref<HelpLevelAtackerSpawner> attackerSpawner;
    engine::Ref<UIManager> uiManager;
    int textIndex = 0;
    float timer = 0;
    bool canSpawnEnemy = false;
    bool isNeedToSpawnControl = true;
};

}  // namespace game
