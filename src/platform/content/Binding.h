// A button's or an animation's call of a component operation: {"target": path, "call": "Kind.Operation",
// "arg": optional argument}.
#pragma once

#include "platform/scene/Ref.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class TypeRegistry;

// The implicit default constructor is noexcept and makes a null json, which never allocates; clang-tidy
// only sees that nlohmann's constructor could allocate for other kinds of value.
struct Binding {  // NOLINT(bugprone-exception-escape)
    Ref<GameObject> target;
    std::string call;
    nlohmann::json argument;

    // Runs the operation on the target's component of the named kind; false when that cannot be done.
    bool Invoke(const TypeRegistry& types) const;
    // Runs it on a given object instead of the stored target (animation events call their own object).
    bool InvokeOn(GameObject& object, const TypeRegistry& types) const;
};

}  // namespace engine
