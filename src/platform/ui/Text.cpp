// The plain label's reflection.
#include "platform/ui/Text.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& type) {
    ReflectLabel(type);
}

}  // namespace engine
