// Describes objects and components as JSON for the automation driver: fields by the names the
// components declare, objects as {"object": path, "id", "active", "position", ...}.
#pragma once

#include "platform/content/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace engine {

class Inspector : public FieldWriter {
public:
    explicit Inspector(const TypeRegistry& types) : types_(types) {}

    // {"object", "id", "active", "position"} plus "text", "colour", "interactable" where the object
    // carries a label, an image or sprite, a button. Null for no object.
    json DescribeObject(const GameObject* object) const override;
    // {"object", "id", "active", "position", "rotation", "fields": {...}}.
    json DescribeComponent(const Component& component) const;
    json Fields(const Component& component) const;

private:
    const TypeRegistry& types_;
};

}  // namespace engine
