// The plain label's reflection.
#include "platform/ui/Text.h"

#include "platform/content/TypeRegistry.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& type) {
    ReflectLabel(type);
}

}  // namespace engine
