// The orthographic camera's screen/world mapping and the choice of the main camera.
#include "platform/render/Camera.h"

#include "support/TestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

// The engine is built with the fixture, before SetUp loads a scene of one camera into it. At
// orthographic size 5 that camera sees 5 units above and 5 below its centre.
class CameraMapping : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::LoadScene(*engine_, json::parse(R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 5}]}]})"));
    }

    engine::Camera& Cam() { return testsupport::Get<engine::Camera>(*engine_, "Camera"); }

    std::unique_ptr<engine::Engine> engine_ = testsupport::MakeEngine();
};

// A pair of points that must map to each other, with the screen in pixels and the world in units.
struct MappingCase {
    Vec3 cameraPosition;
    float orthographicSize;
    Vec2 screen;
    Vec2 world;
};

// Screen y grows downwards and world y upwards. At size 9.6 a pixel is 19.2 / 1920 = 0.01 units,
// so pixel (270, 1440) lies 270 left of and 480 below the centre (540, 960). That is (5.4 - 2.7, 3
// - 4.8) = (2.7, -1.8).
TEST_F(CameraMapping, ScreenAndWorldPointsConvertBothWays) {
    // At size 5 the view is 5.625 x 10 world units; at 9.6 it is 10.8 x 19.2.
    const MappingCase cases[] = {
        {{0, 0, -10}, 5, {540, 960}, {0, 0}},          {{0, 0, -10}, 5, {0, 0}, {-2.8125F, 5}},
        {{0, 0, -10}, 5, {1080, 1920}, {2.8125F, -5}}, {{0, 0, -10}, 5, {1080, 0}, {2.8125F, 5}},
        {{0, 0, -10}, 5, {0, 1920}, {-2.8125F, -5}},   {{5.4F, 3, -10}, 9.6F, {540, 960}, {5.4F, 3}},
        {{5.4F, 3, -10}, 9.6F, {0, 0}, {0, 12.6F}},    {{5.4F, 3, -10}, 9.6F, {270, 1440}, {2.7F, -1.8F}},
    };
    for (const MappingCase& c : cases) {
        testsupport::Find(*engine_, "Camera").SetPosition(c.cameraPosition);
        Cam().SetOrthographicSize(c.orthographicSize);
        const Vec3 world = Cam().ScreenToWorldPoint(Vec3(c.screen, 0));
        EXPECT_NEAR(world.x, c.world.x, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(world.y, c.world.y, 1e-4) << c.screen.x << "," << c.screen.y;
        // The depth of 7 is arbitrary: an orthographic view must give the same pixel at any depth.
        const Vec2 screen = Cam().WorldToScreenPoint(Vec3(c.world, 7));
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3) << c.world.x << "," << c.world.y;
    }
}

// The size is half the view's height, hence 2 * 5 / 1920 at first. At 9.6 the half width is 9.6 *
// 1080 / 1920 = 5.4.
TEST_F(CameraMapping, WorldUnitsPerPixelFollowsTheSize) {
    EXPECT_FLOAT_EQ(Cam().WorldUnitsPerPixel(), 10.0F / 1920.0F);
    Cam().SetOrthographicSize(9.6F);
    EXPECT_FLOAT_EQ(Cam().WorldUnitsPerPixel(), 0.01F);
    EXPECT_FLOAT_EQ(Cam().HalfWidth(), 5.4F);
}

// The untagged camera comes first in the scene, so taking the first one found would fail.
TEST(MainCamera, PrefersAnActiveTaggedCameraThenAnyActiveOne) {
    auto engine = testsupport::MakeEngine();
    testsupport::LoadScene(*engine, json::parse(R"({"objects": [
        {"name": "Plain", "components": [{"type": "Camera"}]},
        {"name": "Tagged", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})"));
    engine::Scene& scene = engine->GetScene();
    EXPECT_EQ(engine::Camera::Main(scene), &testsupport::Get<engine::Camera>(*engine, "Tagged"));

    testsupport::Find(*engine, "Tagged").SetActive(false);
    EXPECT_EQ(engine::Camera::Main(scene), &testsupport::Get<engine::Camera>(*engine, "Plain"));

    // Here only the component is switched off while its object stays active. That must rule the
    // camera out too, which leaves none and gives null.
    testsupport::Get<engine::Camera>(*engine, "Plain").SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(scene), nullptr);
}

}  // namespace
