// The shipped defender and projectile templates: the parts and names the components rely on, the attack
// and explosion animations that pace the shots and end the blasts, and a battle with one of each kind.
#include "battle/Enemy.h"
#include "defenders/Defender.h"
#include "defenders/DefendersTestSupport.h"
#include "defenders/KamikazeProjectile.h"
#include "defenders/Projectile.h"
#include "defenders/RotatebleDefender.h"
#include "defenders/StableDefender.h"
#include "defenders/TechnologicDefender.h"
#include "level/UIEnvironment.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using defenderstest::DefendersTest;
using defenderstest::Paths;
using defenderstest::Placed;

// Checks the templates in two ways. The first tests read the template roots directly and compare
// names, components and child positions with tables of cases, using these name fragments to tell
// the kinds apart. The later ones place the templates in small scenes, run them in 0.02 s frames
// and collect projectile ids as they go, so that shots which have already ended still count. Names
// matter because projectiles are looked up by a fragment of their name, so a fragment in the wrong
// name would mix up two kinds.
const std::vector<std::string> kTags = {"Fire", "Electric", "Dece", "Toxic", "Kami"};

class DefenderTemplatesTest : public DefendersTest {
protected:
    // The base class has already made an engine with the default content; this replaces it before
    // a test loads anything.
    DefenderTemplatesTest() { engine_ = testsupport::MakeEngine(testsupport::ContentDir()); }

    // Throws because a function returning a reference cannot use ASSERT; gtest reports the
    // exception as a failure of the running test.
    const engine::GameObject& Root(const std::string& name) {
        const engine::Template* found = engine_->Content().GetTemplate(name);
        if (found == nullptr) {
            throw std::runtime_error("no template " + name);
        }
        return *found->Root();
    }
    // An enemy that stands still with health to spare.
    static nlohmann::json Target(engine::Vec2 at) {
        // Health of 100000 outlasts every hit here and is small enough for a float to hold
        // exactly, so a loss of 30 reads as 99970. Speed 0 keeps the target on the line it was
        // placed on.
        return {{"name", "Target"},
                {"position", {at.x, at.y, 0}},
                {"components",
                 {{{"type", "Enemy"}, {"speed", 0}, {"startHealth", 100000}},
                  {{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                  {{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.4}}}}};
    }
    // Ids can be kept after their objects are gone, so sets from many frames can be merged to
    // count distinct projectiles.
    std::set<engine::ObjectId> Ids(const std::string& tag) {
        std::set<engine::ObjectId> ids;
        for (const engine::GameObject* object : Projectiles(tag)) {
            ids.insert(object->Id());
        }
        return ids;
    }
};

// A root without a body counts as not kinematic, so the caller needs no null check of its own.
bool Kinematic(const engine::GameObject& root) {
    const auto* body = root.GetComponent<engine::Rigidbody2D>();
    return body != nullptr && body->bodyType == engine::BodyType::Kinematic;
}

TEST_F(DefenderTemplatesTest, EveryDefenderCarriesItsPartsAndOnlyItsOwnKindTag) {
    struct Case {
        std::string name;
        std::string tag;  // empty: the technologic defender carries none
        bool box;
    };
    const std::vector<Case> cases = {{"FireDefender", "Fire", false},
                                     {"ElectricDefender", "Electric", false},
                                     {"ToxicDefender", "Toxic", true},
                                     {"DeceleratorDefender", "Dece", false},
                                     {"TechnoDefender", "", false}};
    for (const Case& c : cases) {
        const engine::GameObject& root = Root(c.name);
        for (const std::string& tag : kTags) {
            // Compares two truths, so a missing fragment fails as surely as a foreign one. The
            // empty tag of TechnoDefender equals no entry, which means none of the fragments may
            // occur in its name.
            EXPECT_EQ(root.Name().find(tag) != std::string::npos, tag == c.tag) << c.name << " / " << tag;
        }
        EXPECT_NE(root.GetComponent<game::Defender>(), nullptr) << c.name;
        const bool rotating = root.GetComponent<game::RotatebleDefender>() != nullptr;
        const bool stable = root.GetComponent<game::StableDefender>() != nullptr;
        const bool technologic = root.GetComponent<game::TechnologicDefender>() != nullptr;
        EXPECT_EQ(rotating, c.tag == "Fire") << c.name;
        EXPECT_EQ(technologic, c.tag.empty()) << c.name;
        // The three flags follow from the tag: Fire rotates, an empty tag is technologic and the
        // rest are stable, so each defender must have exactly one of the three behaviours.
        EXPECT_EQ(stable, !rotating && !technologic) << c.name;
        EXPECT_TRUE(Kinematic(root)) << c.name;
        // The cast gives both branches a common type, since pointers to the two collider classes
        // do not convert to each other.
        const engine::Collider2D* range =
            c.box ? static_cast<const engine::Collider2D*>(root.GetComponent<engine::BoxCollider2D>())
                  : root.GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(range, nullptr) << c.name;
        EXPECT_TRUE(range->isTrigger) << c.name;
        // The launch point is identified by its position among the children, so reordering a
        // template's children can break it without any name changing.
        EXPECT_NE(root.Child(1), nullptr) << c.name << " has no launch point";
    }
    const engine::GameObject& fire = Root("FireDefender");
    ASSERT_NE(fire.Child(0), nullptr);
    ASSERT_NE(fire.Child(0)->Child(0), nullptr);
    // The reference must point into the template's own tree, at the first child of the first
    // child; the muzzle is one level further down.
    EXPECT_EQ(fire.GetComponent<game::RotatebleDefender>()->gunPlace.Get(), fire.Child(0)->Child(0));
    EXPECT_NE(fire.Child(0)->Child(0)->Child(0), nullptr) << "the gun has no muzzle";
}

TEST_F(DefenderTemplatesTest, EveryProjectileCarriesItsPartsAndItsKindTags) {
    struct Case {
        std::string name;
        std::vector<std::string> tags;
        bool blastStartsOff;
    };
    const std::vector<Case> cases = {{"FireProjectile", {"Fire"}, false},
                                     {"ToxicProjectile", {"Toxic", "ToxicPro"}, false},
                                     {"DeceleratorProjectile", {"Dece", "DeceleratorPro"}, true},
                                     {"KamikazeDrone", {"Kami"}, true}};
    for (const Case& c : cases) {
        const engine::GameObject& root = Root(c.name);
        for (const std::string& tag : c.tags) {
            EXPECT_NE(root.Name().find(tag), std::string::npos) << c.name << " / " << tag;
        }
        for (const std::string& tag : kTags) {
            // Only the first tag of a case is exempt, so the kind tag has to come first in its
            // list. DeceleratorProjectile may contain Dece but none of the other four fragments.
            if (tag != c.tags.front()) {
                EXPECT_EQ(root.Name().find(tag), std::string::npos) << c.name << " / " << tag;
            }
        }
        EXPECT_NE(root.GetComponent<game::Projectile>(), nullptr) << c.name;
        EXPECT_TRUE(Kinematic(root)) << c.name;
        // Asking for the base class accepts a collider of either shape.
        const auto* collider = root.GetComponent<engine::Collider2D>();
        ASSERT_NE(collider, nullptr) << c.name;
        EXPECT_TRUE(collider->isTrigger) << c.name;
        // Two of the projectiles start with their collider disabled, so it can touch nothing until
        // something enables it.
        EXPECT_EQ(collider->Enabled(), !c.blastStartsOff) << c.name;
    }
    EXPECT_NE(Root("KamikazeDrone").GetComponent<game::KamikazeProjectile>(), nullptr);
}

TEST_F(DefenderTemplatesTest, TheDeceleratorsChargeLaunchesOneShellWhoseBlastHitsAndEndsItself) {
    // The path point at (5, 0) gives the line x = 5, which puts the target at (5, 3) on the road,
    // 2 units from the defender.
    Load({Paths({{5, 0}}), Placed("DeceleratorDefender", "DeceleratorDefender", {5, 5}), Target({5, 3})});
    std::set<engine::ObjectId> shells;
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames();
            // Sampled after every frame, because a shell that came and went between two checks
            // would otherwise be missed; the set counts a shell seen in many frames once.
            const std::set<engine::ObjectId> now = Ids("DeceleratorPro");
            shells.insert(now.begin(), now.end());
        }
    };
    // The charge takes 1.0 s.
    run(45);
    EXPECT_TRUE(shells.empty());
    // The first run ends at 45 x 0.02 = 0.9 s, just short of the charge, and this one at 2.0 s,
    // which leaves time for the launch, the flight and the blast.
    run(55);
    EXPECT_EQ(shells.size(), 1U);
    EXPECT_TRUE(Projectiles("DeceleratorPro").empty()) << "the blast did not end itself";
    auto& target = Get<game::Enemy>("Target");
    // A blast that hit twice would leave 99940.
    EXPECT_FLOAT_EQ(target.currentHealth, 100000 - 30);
    EXPECT_TRUE(Field(target, "effectOfSlowDown").get<bool>());
}

TEST_F(DefenderTemplatesTest, TheLaunchersChargeSendsADroneWhoseBlastHitsOnceAndEndsIt) {
    // The target stands 7 units up the line x = 5, so the drone has a distance to cover before its
    // blast.
    Load({Paths({{5, 0}}), Placed("TechnoDefender", "TechnoDefender", {5, 5}), Target({5, 12})});
    std::set<engine::ObjectId> drones;
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames();
            const std::set<engine::ObjectId> now = Ids("Kami");
            drones.insert(now.begin(), now.end());
        }
    };
    // The charge takes 1.2 s.
    run(55);
    EXPECT_TRUE(drones.empty());
    // The first run stops at 1.1 s and this one at 4.0 s. A launcher that started charging again
    // right after its launch would have sent a second drone at about 2.4 s, so a count of one
    // shows that it waits.
    run(145);
    EXPECT_EQ(drones.size(), 1U);
    EXPECT_TRUE(Projectiles("Kami").empty()) << "the drone outlived its blast";
    EXPECT_FLOAT_EQ(Get<game::Enemy>("Target").currentHealth, 100000 - 80);
    // Gone, it is followed by the next one after another charge.
    run(100);
    EXPECT_EQ(drones.size(), 2U);
}

TEST_F(DefenderTemplatesTest, InTheTestLevelEveryKindFightsAndKillsPay) {
    std::ifstream file(testsupport::FixturesDir() / "scenes" / "DefendersTestLevel.json");
    ASSERT_TRUE(file.good());
    testsupport::LoadScene(*engine_, nlohmann::json::parse(file));
    auto& hud = Get<game::UIEnvironment>("HUD");
    Frames();
    // Read after the first frame, so that the HUD has had a chance to set itself up before the
    // starting amount is taken.
    const int startingCoins = hud.GetCoinText();
    std::set<std::string> seen;
    auto& beam = Get<engine::LineRenderer>("ElectricDefender");
    // 40 s of the battle.
    for (int frame = 0; frame < 2000; ++frame) {
        Frames();
        for (const char* tag :
             {"FireProjectile", "ToxicProjectile", "DeceleratorProjectile", "KamikazeDrone"}) {
            if (!Projectiles(tag).empty()) {
                seen.insert(tag);
            }
        }
        // The beam is no projectile object, so the name search cannot find it; its line being
        // enabled in some frame is the sign that the electric defender fired.
        if (beam.Enabled()) {
            seen.insert("beam");
        }
    }
    // Kinds only have to appear at some moment of the 40 s, not together, as the set keeps what
    // earlier frames added.
    EXPECT_EQ(seen, (std::set<std::string>{"FireProjectile", "ToxicProjectile", "DeceleratorProjectile",
                                           "KamikazeDrone", "beam"}));
    EXPECT_GT(hud.GetCoinText(), startingCoins);
}

}  // namespace
