// A horizontal slider; with wholeNumbers its value snaps to whole numbers between min and max.
// Dragging a touch that began on it moves the value.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Slider : public Component {
public:
    static void Reflect(TypeBuilder<Slider>& type);

    float Value() const { return value; }
    void SetValue(float newValue);
    // 0..1 along the track.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    Color trackColour = Color::FromBytes(60, 60, 70);
    Color fillColour = Color::FromBytes(250, 200, 60);
    Color handleColour = Color::FromBytes(255, 255, 255);
};

}  // namespace engine
