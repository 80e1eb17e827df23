// What a field needs while it is described for the driver or the state digest: how a reference to a
// scene object is written.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
using json = nlohmann::json;

class FieldWriter {
public:
    FieldWriter() = default;
    FieldWriter(const FieldWriter&) = default;
    FieldWriter& operator=(const FieldWriter&) = default;
    FieldWriter(FieldWriter&&) = default;
    FieldWriter& operator=(FieldWriter&&) = default;
    virtual ~FieldWriter() = default;
    virtual json DescribeObject(const GameObject* object) const = 0;
};

}  // namespace engine
