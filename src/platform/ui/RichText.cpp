// The marked-up label's reflection: the same fields as the plain one.
#include "platform/ui/RichText.h"

#include "platform/content/TypeRegistry.h"

namespace engine {

void RichText::Reflect(TypeBuilder<RichText>& type) {
    ReflectLabel(type);
}

}  // namespace engine
