/*
 * Reflects the rigidbody's bodyType field and gives each of its values a text name.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/content/TypeRegistry.h"

namespace engine {

template <>
struct EnumNames<BodyType> {
    // The size is explicit, so a fourth pair needs the 3 raised.
    static constexpr std::array<std::pair<BodyType, const char*>, 3> kNames{
        {{BodyType::Dynamic, "Dynamic"}, {BodyType::Kinematic, "Kinematic"}, {BodyType::Static, "Static"}}};
};

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& type) {
    type.Field("bodyType", &Rigidbody2D::bodyType);
}

}  // namespace engine
