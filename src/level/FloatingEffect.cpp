/*
 * Animates an object by its age and destroys it when its lifetime is over. Start walks the object
 * and everything below it once and records the labels, images and sprites with their colours.
 * Update turns the age into a share t from 0 to 1, which Apply turns into scale and opacity. Parts
 * added after Start do not fade.
 */
#include "level/FloatingEffect.h"

#include "platform/content/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace game {

namespace {

template <class Part, class List>
void Collect(const engine::GameObject& object, List& list) {
    for (const auto& component : object.Components()) {
        if (auto* part = dynamic_cast<Part*>(component.get())) {
            list.push_back({engine::Ref<Part>(part), part->colour});
        }
    }
}

}  // namespace

void FloatingEffect::Reflect(engine::TypeBuilder<FloatingEffect>& type) {
    type.Field("lifetime", &FloatingEffect::lifetime)
        .Field("riseSpeed", &FloatingEffect::riseSpeed)
        .Field("startScale", &FloatingEffect::startScale)
        .Field("endScale", &FloatingEffect::endScale)
        .Field("fade", &FloatingEffect::fade)
        .State("age", &FloatingEffect::age);
}

void FloatingEffect::SetLabel(std::string text) {
    if (auto* label = Object().GetComponentInChildren<engine::Label>(true)) {
        label->SetText(std::move(text));
    }
}

void FloatingEffect::Start() {
    // The walk takes in inactive children too. Its order does not matter, as each part fades by
    // itself.
    std::vector<const engine::GameObject*> stack{&Object()};
    while (!stack.empty()) {
        const engine::GameObject* current = stack.back();
        stack.pop_back();
        Collect<engine::Label>(*current, labels);
        Collect<engine::Image>(*current, images);
        Collect<engine::SpriteRenderer>(*current, sprites);
        stack.insert(stack.end(), current->Children().begin(), current->Children().end());
    }
    // Sets the starting scale at once instead of waiting for the first Update.
    Apply(0);
}

void FloatingEffect::Update() {
    const float dt = GetTime().DeltaTime();
    age += dt;
    engine::Vec3 position = Object().LocalPosition();
    position.y += riseSpeed * dt;
    Object().SetLocalPosition(position);
    // A lifetime of zero or less counts as already over, which avoids the division and removes the
    // object on its first Update.
    const float t = lifetime > 0 ? std::min(1.0F, age / lifetime) : 1.0F;
    Apply(t);
    if (t >= 1) {
        GetScene().Destroy(&Object());
    }
}

void FloatingEffect::Apply(float t) {
    const float scale = startScale + (endScale - startScale) * t;
    Object().SetLocalScale({scale, scale, 1});
    if (!fade) {
        return;
    }
    // Holds full strength for the first third, then fades out.
    const float strength = std::clamp((1.0F - t) * 1.5F, 0.0F, 1.0F);
    // Scales the recorded alpha, not the current one, which would shrink again on every frame. At
    // t = 0.5 the strength is 0.75, so an alpha of 0.8 shows as 0.6.
    const auto fadeAll = [strength](auto& list) {
        for (auto& entry : list) {
            if (auto* part = entry.part.Get()) {
                part->colour.a = entry.colour.a * strength;
            }
        }
    };
    fadeAll(labels);
    fadeAll(images);
    fadeAll(sprites);
}

}  // namespace game
