// A picture element of the user interface with a colour and a fill amount (health bars fill from the
// left). Without a picture it is a plain coloured rectangle.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <array>
#include <utility>

namespace engine {

template <class T>
class TypeBuilder;
template <class E>
struct EnumNames;

enum class FillMethod { None, Horizontal, Vertical };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::pair<FillMethod, const char*>, 3> kNames{{
        {FillMethod::None, "None"},
        {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Vertical, "Vertical"},
    }};
};

class Image : public Component {
public:
    static void Reflect(TypeBuilder<Image>& type);

    Color GetColour() const { return colour; }
    void SetColour(Color value) { colour = value; }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);

    PictureName sprite;
    Color colour;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool raycastTarget = true;
    bool rounded = false;  // rounded corners when drawn without a picture
};

}  // namespace engine
