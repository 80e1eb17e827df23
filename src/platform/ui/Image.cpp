// The picture element's reflection and fill amount.
#include "platform/ui/Image.h"

#include "platform/content/TypeRegistry.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Field("sprite", &Image::sprite)
        .Field("colour", &Image::colour)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("rounded", &Image::rounded);
}

// Kept as given (a health bar may be handed a ratio above one); drawing clamps it.
void Image::SetFillAmount(float amount) {
    fillAmount = amount;
}

}  // namespace engine
