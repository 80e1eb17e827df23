// The layout of the crowd tests of trigger contacts: ranges in a grid far enough apart that a ball
// inside one is far from every other, and balls on a layer that does not touch itself, so a contact
// exists exactly while a ball is inside a range and the tests know which pairs touch without the
// physics.
#pragma once

#include "platform/Probe.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <string>
#include <vector>

namespace triggergrid {

constexpr float kRangeSpacing = 10;
constexpr float kRangeRadius = 2;
constexpr int kBallLayer = 8;

// columns × rows ranges named R0, R1... row by row, each with a Probe (writing to journal when given).
inline std::vector<engine::GameObject*> MakeRanges(engine::Engine& engine, int columns, int rows,
                                                   std::vector<std::string>* journal = nullptr) {
    engine.GetPhysics().SetLayerCollision(kBallLayer, kBallLayer, false);
    std::vector<engine::GameObject*> ranges;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            engine::GameObject& range = engine.GetScene().CreateObject("R" + std::to_string(ranges.size()));
            range.SetPosition(engine::Vec3(static_cast<float>(column) * kRangeSpacing,
                                           static_cast<float>(row) * kRangeSpacing, 0));
            range.AddComponent<testsupport::Probe>().journal = journal;
            range.AddComponent<engine::CircleCollider2D>().radius = kRangeRadius;
            ranges.push_back(&range);
        }
    }
    return ranges;
}

// A ball from the TriggerBall template on the balls' layer, at the origin until placed.
inline engine::GameObject& MakeBall(engine::Engine& engine, const std::string& name) {
    engine::GameObject& ball =
        engine.GetScene().Instantiate(*engine.Content().GetTemplate("TriggerBall"), engine::Vec3(0, 0, 0), 0);
    ball.SetName(name);
    ball.GetComponent<engine::CircleCollider2D>()->layer = kBallLayer;
    return ball;
}

}  // namespace triggergrid
