// How the scene copies components it knows only by their base (template spawning): a copy of each, then
// the copy's references to objects and components of the source tree pointed at their copies.
#pragma once

#include <memory>
#include <unordered_map>

namespace engine {

class Component;

// Template object or component -> its copy.
using RemapTable = std::unordered_map<const void*, void*>;

class ComponentCloner {
public:
    ComponentCloner() = default;
    ComponentCloner(const ComponentCloner&) = delete;
    ComponentCloner& operator=(const ComponentCloner&) = delete;
    ComponentCloner(ComponentCloner&&) = delete;
    ComponentCloner& operator=(ComponentCloner&&) = delete;
    virtual ~ComponentCloner() = default;

    // Null for a kind the cloner does not know: such a component is not copied.
    virtual std::unique_ptr<Component> Clone(const Component& source) const = 0;
    virtual void Remap(Component& copy, const RemapTable& table) const = 0;
};

}  // namespace engine
