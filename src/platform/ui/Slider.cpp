// The slider's reflection and value arithmetic; UISystem drags it and RenderListBuilder draws it.
#include "platform/ui/Slider.h"

#include "platform/content/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("trackColour", &Slider::trackColour)
        .Field("fillColour", &Slider::fillColour)
        .Field("handleColour", &Slider::handleColour)
        .Validate([](const Slider& slider, FieldReader& reader) {
            // Equal bounds pass; NormalizedValue answers 0 for them.
            if (slider.maxValue < slider.minValue) {
                PointerScope scope(reader, "maxValue");
                reader.Error("expected a maximum no smaller than minValue");
            }
        });
}

void Slider::SetValue(float newValue) {
    // Sorted first because std::clamp is undefined when its low bound exceeds its high one, and
    // the public bounds can be set in either order.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    value = std::clamp(newValue, low, high);
    if (wholeNumbers) {
        value = std::round(value);
    }
}

float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    // Equal bounds would otherwise divide by zero.
    if (range == 0) {
        return 0;
    }
    // The value is a public field and may lie outside the bounds, so the fraction is clamped too.
    return std::clamp((value - minValue) / range, 0.0F, 1.0F);
}

void Slider::SetNormalizedValue(float t) {
    t = std::clamp(t, 0.0F, 1.0F);
    // With bounds 10 and 20, t = 0.25 gives 12.5, which SetValue stores as 13 when wholeNumbers is
    // set.
    SetValue(minValue + (maxValue - minValue) * t);
}

}  // namespace engine
