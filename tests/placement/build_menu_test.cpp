// The shipped build menu explains itself: each buy button names its defender in the player's language and
// looks disabled while the coins are short (a press then still buys nothing), the "?" button opens the
// defender guide, whose close tap never reaches the ground, and the drone pad's selection shows unlimited
// range instead of a circle.
#include "support/TestSupport.h"

#include "defenders/Defender.h"
#include "level/UIEnvironment.h"
#include "placement/BuyButton.h"
#include "placement/DefenderGuide.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

// Open ground of Level1 in the first view, away from the road and the forbidden areas.
constexpr engine::Vec2 kOpenGround{9.5F, 16.5F};
// Half a unit from the drone pad's position (2, 23) on each axis, while the tap that selects the
// pad is only 0.2 away. Moving this point nearer could hit the pad again instead of deselecting
// it.
constexpr engine::Vec2 kOtherGround{2.5F, 23.5F};

// Tests call Open themselves rather than through SetUp, because the language has to be chosen
// before the level loads. The HUD pointer is borrowed from the current engine's scene and is
// looked up again on each Open.
class BuildMenuInLevel : public ::testing::Test {
protected:
    // Builds a new engine each time, so one test may call it repeatedly and start with a fresh
    // level and fresh coins. A null language leaves the preference unset. The assertions return
    // from this function only; the calling test carries on after a failure here.
    void Open(const char* language = nullptr) {
        engine_ = testsupport::MakeEngine(testsupport::ContentDir());
        if (language != nullptr) {
            // Has to precede LoadNow, so that the level's texts find the language when they are
            // set up.
            engine_->GetPrefs().SetString("LanguageKey", language);
        }
        ASSERT_TRUE(engine_->GetSceneManager().LoadNow("Level1"));
        testsupport::Step(*engine_, 2);
        hud_ = engine_->GetScene().FindFirst<game::UIEnvironment>();
        ASSERT_NE(hud_, nullptr);
    }

    bool MenuShown() { return testsupport::Find(*engine_, "PlacementCursor/BuildMenu").ActiveInHierarchy(); }
    std::string Text(const std::string& path) {
        return testsupport::Get<engine::Text>(*engine_, path).GetText();
    }
    // Taps the middle of the object's screen rectangle, so the press goes through input handling
    // instead of calling the button directly. A rectangle at x 100 with width 60 is tapped at x
    // 130.
    void Press(const std::string& path) {
        const auto rect = engine_->GetUI().ScreenRect(testsupport::Find(*engine_, path));
        ASSERT_TRUE(rect.has_value()) << path;
        testsupport::Tap(*engine_, {rect->x + rect->width / 2, rect->y + rect->height / 2});
    }
    int Defenders() { return static_cast<int>(engine_->GetScene().FindAll<game::Defender>().size()); }

    std::unique_ptr<engine::Engine> engine_;
    game::UIEnvironment* hud_ = nullptr;
};

// The button field is the child's name under BuildMenu and also the suffix of the test's name, so
// it must be unique in the table and hold only letters, digits or underscores.
struct NameCase {
    const char* button;
    const char* english;
    const char* turkish;
};

class BuildMenuNames : public BuildMenuInLevel, public ::testing::WithParamInterface<NameCase> {};

TEST_P(BuildMenuNames, EachButtonNamesItsDefenderInThePlayersLanguage) {
    // Both languages run in one test, and each pass replaces the engine, so nothing from the
    // English pass can leak into the Turkish one.
    for (const char* language : {"LanguageEnglish", "LanguageTurkish"}) {
        Open(language);
        testsupport::TapWorld(*engine_, kOpenGround);
        ASSERT_TRUE(MenuShown());
        const bool english = std::string(language) == "LanguageEnglish";
        EXPECT_EQ(Text(std::string("PlacementCursor/BuildMenu/") + GetParam().button + "/Name"),
                  english ? GetParam().english : GetParam().turkish)
            << language;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, BuildMenuNames,
    ::testing::Values(NameCase{"Fire", "FIRE", "ATEŞ"}, NameCase{"Electric", "ELECTRIC", "ELEKTRİK"},
                      NameCase{"Toxic", "TOXIC", "ZEHİR"}, NameCase{"Decelerator", "FROST", "BUZ"},
                      NameCase{"Techno", "DRONES", "DRONLAR"}, NameCase{"Unknown", "GUIDE", "REHBER"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.button); });

TEST_F(BuildMenuInLevel, AButtonLooksDisabledWhileItsPriceIsAboveTheCoinsAndStillBuysNothing) {
    Open();
    // SetCoinText adds its argument to the coins, so passing the difference lands on exactly 120:
    // from 200 coins it would add -80.
    hud_->SetCoinText(120 - hud_->GetCoinText());
    testsupport::TapWorld(*engine_, kOpenGround);
    ASSERT_TRUE(MenuShown());
    const auto& electric = testsupport::Get<game::BuyButton>(*engine_, "PlacementCursor/BuildMenu/Electric");
    const auto& toxic = testsupport::Get<game::BuyButton>(*engine_, "PlacementCursor/BuildMenu/Toxic");
    const auto& face = testsupport::Get<engine::Image>(*engine_, "PlacementCursor/BuildMenu/Electric");
    // Copied by value, because face refers to the live image, whose colour is expected to change
    // once there are enough coins.
    const engine::Color shortFace = face.GetColour();
    // With 120 coins the two buttons sit on either side of the rule: Electric at 150 is short,
    // while Toxic at exactly 120 counts as affordable, so equality must pass.
    EXPECT_FALSE(electric.LooksAffordable()) << "150 of 120 coins";
    EXPECT_TRUE(toxic.LooksAffordable()) << "120 of 120 coins";
    // Toxic serves as the sample of the normal look, which avoids fixing a particular colour in
    // the test.
    EXPECT_NE(shortFace,
              testsupport::Get<engine::Image>(*engine_, "PlacementCursor/BuildMenu/Toxic").GetColour());

    Press("PlacementCursor/BuildMenu/Electric");
    // A refused purchase has two halves: nothing is built and nothing is charged.
    EXPECT_EQ(Defenders(), 0);
    EXPECT_EQ(hud_->GetCoinText(), 120);

    // Once the coins suffice the button looks like the others again.
    hud_->SetCoinText(30);
    // The coins are now 120 + 30 = 150, exactly Electric's price. The electric and face references
    // from the first opening are read again below, so the test relies on the menu being hidden and
    // shown, not rebuilt.
    testsupport::TapWorld(*engine_, kOpenGround);
    ASSERT_TRUE(MenuShown());
    EXPECT_TRUE(electric.LooksAffordable());
    EXPECT_EQ(face.GetColour(),
              testsupport::Get<engine::Image>(*engine_, "PlacementCursor/BuildMenu/Toxic").GetColour());
    Press("PlacementCursor/BuildMenu/Electric");
    EXPECT_EQ(Defenders(), 1);
}

TEST_F(BuildMenuInLevel, TheGuideOpensFromTheMenuAndItsCloseTapOpensNothingBelow) {
    Open();
    testsupport::TapWorld(*engine_, kOpenGround);
    ASSERT_TRUE(MenuShown());
    Press("PlacementCursor/BuildMenu/Unknown");
    const auto* guide = engine_->GetScene().FindFirst<game::DefenderGuide>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->IsShowingCard());
    EXPECT_FALSE(MenuShown());

    // The card itself is the close target. The menu check below tells whether the tap also went on
    // to the ground, since a tap on open ground brings up the menu.
    Press("HUD/DefenderCard");
    EXPECT_FALSE(guide->IsShowingCard());
    EXPECT_FALSE(MenuShown()) << "the tap that closed the guide";
    // Shows that only the closing tap was swallowed and that the ground responds again afterwards.
    testsupport::TapWorld(*engine_, kOpenGround);
    EXPECT_TRUE(MenuShown()) << "the next tap on open ground";
}

TEST_F(BuildMenuInLevel, TheGuideSpeaksThePlayersLanguage) {
    Open("LanguageTurkish");
    // Opened directly instead of through the menu, so the test depends on the guide alone; one
    // step follows before the texts are read.
    engine_->GetScene().FindFirst<game::DefenderGuide>()->ShowCard();
    testsupport::Step(*engine_);
    EXPECT_EQ(Text("HUD/DefenderCard/Title"), "SAVUNUCULAR");
    EXPECT_EQ(Text("HUD/DefenderCard/TechnoDefender/Figures"), "Hasar 80 · Menzil sınırsız");
}

// Every card's figures are those of the templates the menu builds: the damage of what it fires and the
// size of its range collider.
struct CardCase {
    // The damage may sit on another template than the defender: FireDefender takes it from
    // FireProjectile, while ElectricDefender carries its own. The field is given by its registered
    // name and looked up at run time.
    const char* defender;
    const char* damageTemplate;
    const char* damageField;
};

class GuideFigures : public BuildMenuInLevel, public ::testing::WithParamInterface<CardCase> {};

// Stream output drops trailing zeros, so 80 becomes "80" and 2.5 stays "2.5". std::to_string would
// give "80.000000", which would not match the card's text.
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

TEST_P(GuideFigures, EachCardStatesTheDamageAndRangeOfItsTemplates) {
    Open();
    const engine::Template* defender = engine_->Content().GetTemplate(GetParam().defender);
    const engine::Template* source = engine_->Content().GetTemplate(GetParam().damageTemplate);
    ASSERT_NE(defender, nullptr);
    ASSERT_NE(source, nullptr);
    // Stands for "not found". Damage is expected to be 0 or more, so the assertion after the loop
    // catches a field that no component has.
    float damage = -1;
    // Asks the type registry which component has the field, so the table need not name the
    // component. Only the root's components are searched, and if several had the field the last
    // would win.
    for (const auto& component : source->Root()->Components()) {
        const engine::TypeInfo* type = engine_->Types().Find(component->Kind());
        if (type != nullptr && type->FindField(GetParam().damageField) != nullptr) {
            damage = testsupport::Field(*engine_, *component, GetParam().damageField).get<float>();
        }
    }
    ASSERT_GE(damage, 0) << "no " << GetParam().damageField << " on " << GetParam().damageTemplate;
    std::string range;
    // A box is described by its two sides and a circle by its radius: a 3 by 2 box gives "3×2", a
    // circle of radius 2.5 gives "2.5".
    if (const auto* box = defender->Root()->GetComponent<engine::BoxCollider2D>()) {
        range = Number(box->size.x) + "×" + Number(box->size.y);
    } else if (const auto* circle = defender->Root()->GetComponent<engine::CircleCollider2D>()) {
        range = Number(circle->radius);
    }
    const std::string path = std::string("HUD/DefenderCard/") + GetParam().defender + "/Figures";
    const auto& figures = testsupport::Get<engine::Text>(*engine_, path);
    // The trailing space closes the number, so a damage of 8 is not found in a card that says
    // "Damage 80 ".
    EXPECT_NE(figures.GetText().find("Damage " + Number(damage) + " "), std::string::npos)
        << figures.GetText();
    // The drone pad's card carries a fixed phrase, so its collider size is not compared.
    if (std::string(GetParam().defender) == "TechnoDefender") {
        EXPECT_NE(figures.GetText().find("Range unlimited"), std::string::npos) << figures.GetText();
    } else {
        EXPECT_NE(figures.GetText().find("Range " + range), std::string::npos) << figures.GetText();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, GuideFigures,
    ::testing::Values(CardCase{"FireDefender", "FireProjectile", "fireDamage"},
                      CardCase{"ElectricDefender", "ElectricDefender", "electricDamage"},
                      CardCase{"ToxicDefender", "ToxicProjectile", "toxicSmokeDamage"},
                      CardCase{"DeceleratorDefender", "DeceleratorProjectile", "deceleratorDamage"},
                      CardCase{"TechnoDefender", "KamikazeDrone", "kamikazeDamage"}),
    [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.defender); });

TEST_F(BuildMenuInLevel, TheDronePadsSelectionShowsUnlimitedRangeAndOthersKeepTheirCircle) {
    Open();
    // Instantiates the template straight into the scene, bypassing the menu and the coins, so the
    // position is exactly the one given. The step lets the new defender run a frame before it is
    // tapped.
    const auto build = [this](const std::string& name, engine::Vec2 at) {
        const engine::Template* defender = engine_->Content().GetTemplate(name);
        engine_->GetScene().Instantiate(*defender->Root(), {at.x, at.y, 0}, 0);
        testsupport::Step(*engine_);
    };
    build("TechnoDefender", {2, 23});
    build("FireDefender", {9, 16});
    // Both selections use this one indicator and its note, so the second must undo what the first
    // did: the alpha has to come back and the note has to go.
    const auto& circle = testsupport::Get<engine::Image>(*engine_, "PlacementCursor/CircleRange");
    const engine::GameObject& note = testsupport::Find(*engine_, "PlacementCursor/CircleRange/Unlimited");

    testsupport::TapWorld(*engine_, {2.2F, 23.2F});
    testsupport::Step(*engine_);
    ASSERT_TRUE(testsupport::Find(*engine_, "PlacementCursor/CircleRange").ActiveInHierarchy());
    // The note is a child of the circle and would be hidden with it, so the circle stays active
    // and only its alpha drops to 0.
    EXPECT_EQ(circle.GetColour().a, 0.0F);
    EXPECT_TRUE(note.ActiveInHierarchy());

    testsupport::TapWorld(*engine_, kOtherGround);  // deselects
    testsupport::TapWorld(*engine_, {9.2F, 16.2F});
    testsupport::Step(*engine_);
    ASSERT_TRUE(testsupport::Find(*engine_, "PlacementCursor/CircleRange").ActiveInHierarchy());
    EXPECT_GT(circle.GetColour().a, 0.5F);
    EXPECT_FALSE(note.ActiveInHierarchy());
}

}  // namespace
