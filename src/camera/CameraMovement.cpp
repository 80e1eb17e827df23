// The drag: each moving frame the camera covers moveSpeed x frame time of the vertical distance between
// the point first touched and the point under the finger now, within its two limits.
#include "camera/CameraMovement.h"

#include "placement/UIManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace game {

namespace {

constexpr float kCameraDepth = -10;

}  // namespace

void CameraMovement::Reflect(engine::TypeBuilder<CameraMovement>& type) {
    type.State("startPos", &CameraMovement::startPos)
        .State("direction", &CameraMovement::direction)
        .Field("forbiddenAreaSign", &CameraMovement::forbiddenAreaSign)
        .Field("yPosOfCamera", &CameraMovement::yPosOfCamera)
        .Field("minYPosOfCamera", &CameraMovement::minYPosOfCamera)
        .State("moveSpeed", &CameraMovement::moveSpeed)
        .State("uiManager", &CameraMovement::uiManager);
}

void CameraMovement::Start() {
    if (auto* placement = GetScene().FindFirst<UIManager>()) {
        uiManager = &placement->Object();
    }
}

void CameraMovement::Update() {
    const engine::Input& input = GetInput();
    if (input.TouchCount() == 0) {
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            if (camera != nullptr) {
                startPos = camera->ScreenToWorldPoint(engine::Vec3(touch.position, 0));
            }
            break;
        case engine::TouchPhase::Moved:
            if (engine::GameObject* cursor = uiManager.Get()) {
                cursor->SetActive(false);
            }
            if (engine::GameObject* sign = forbiddenAreaSign.Get()) {
                sign->SetActive(false);
            }
            if (camera != nullptr) {
                Drag(camera->ScreenToWorldPoint(engine::Vec3(touch.position, 0)));
            }
            break;
        // A cancelled touch ends the drag as a lifted finger does, so the cursor does not stay off.
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            EndTouch();
            break;
        case engine::TouchPhase::Stationary:
            break;
    }
}

void CameraMovement::Drag(engine::Vec3 touchedPoint) {
    direction = touchedPoint - startPos;
    engine::GameObject& self = Object();
    const engine::Vec3 position = self.Position();
    const float step = direction.y * GetTime().DeltaTime() * moveSpeed;
    // Dragging the finger down raises the view, dragging it up lowers it.
    if (direction.y < 0 && position.y < yPosOfCamera) {
        const float raised = position.y - step;
        self.SetPosition({position.x, raised < yPosOfCamera ? raised : yPosOfCamera, kCameraDepth});
    } else if (direction.y > 0 && position.y > minYPosOfCamera) {
        const float lowered = position.y - step;
        self.SetPosition({position.x, lowered > minYPosOfCamera ? lowered : minYPosOfCamera, kCameraDepth});
    }
}

void CameraMovement::EndTouch() {
    engine::GameObject* cursor = uiManager.Get();
    if (cursor == nullptr) {
        return;
    }
    cursor->SetActive(true);
    if (auto* placement = cursor->GetComponent<UIManager>()) {
        placement->SetAllowForbiddenAS(false);
    }
}

}  // namespace game
