// The element size's reflection; UISystem places the rectangle.
#include "platform/ui/RectTransform.h"

#include "platform/content/TypeRegistry.h"

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("size", &RectTransform::size);
}

}  // namespace engine
