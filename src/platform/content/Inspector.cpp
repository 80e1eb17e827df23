/*
 * Turns live objects and components into JSON, using the registry to reach a component's fields.
 * DescribeComponent calls Fields, and Fields hands this inspector to each field's save as the
 * writer. A reference held in a field therefore comes back through DescribeObject and is written
 * as a short description of its target, without the target's own fields.
 */
#include "platform/content/Inspector.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace engine {

json Inspector::DescribeObject(const GameObject* object) const {
    if (object == nullptr) {
        return nullptr;
    }
    const Vec3 position = object->Position();
    // For a template the object's own switch is reported, for other objects the state that
    // includes their parents.
    json description = {{"object", object->Path()},
                        {"id", object->Id()},
                        {"active", object->IsTemplate() ? object->ActiveSelf() : object->ActiveInHierarchy()},
                        {"position", json::array({position.x, position.y, position.z})}};
    if (const auto* label = object->GetComponent<Label>()) {
        description["text"] = label->text;
    }
    const Color* colour = nullptr;
    // An image goes before a sprite, so an object with both reports the image's colour.
    if (const auto* image = object->GetComponent<Image>()) {
        colour = &image->colour;
    } else if (const auto* sprite = object->GetComponent<SpriteRenderer>()) {
        colour = &sprite->colour;
    }
    if (colour != nullptr) {
        description["colour"] =
            json::array({colour->RedByte(), colour->GreenByte(), colour->BlueByte(), colour->AlphaByte()});
    }
    if (const auto* button = object->GetComponent<Button>()) {
        description["interactable"] = button->interactable;
    }
    return description;
}

json Inspector::Fields(const Component& component) const {
    json fields = json::object();
    // A component of an unregistered kind gives an empty object, not an error.
    if (const TypeInfo* type = types_.Find(component.Kind())) {
        for (const FieldInfo& field : type->fields) {
            fields[field.name] = field.save(component, *this);
        }
    }
    return fields;
}

json Inspector::DescribeComponent(const Component& component) const {
    const GameObject& object = component.Object();
    const Vec3 position = object.Position();
    return {{"object", object.Path()},
            {"id", object.Id()},
            {"active", object.ActiveInHierarchy()},
            {"position", json::array({position.x, position.y, position.z})},
            {"rotation", object.Rotation()},
            {"fields", Fields(component)}};
}

}  // namespace engine
