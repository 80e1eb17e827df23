// What the two text kinds share: the text, its font and size, colour and alignment.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/content/Fonts.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/render/RenderList.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {

class Label : public Component {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    int FontSize() const { return fontSize; }
    void SetFontSize(int size) { fontSize = size; }
    const FontName& Font() const { return font; }
    void SetFont(FontName value) { font = std::move(value); }
    virtual bool IsRich() const = 0;

    std::string text;
    FontName font{kRegularFont};
    int fontSize = 14;
    Color colour;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool raycastTarget = false;

protected:
    // The members live in Label, so each field names its type for the derived kind's builder.
    template <class T>
    static void ReflectLabel(TypeBuilder<T>& type) {
        type.template Field<std::string>("text", &T::text)
            .template Field<FontName>("font", &T::font)
            .template Field<int>("fontSize", &T::fontSize)
            .template Field<Color>("colour", &T::colour)
            .template Field<TextAlignment>("alignment", &T::alignment)
            .template Field<bool>("raycastTarget", &T::raycastTarget);
    }
};

}  // namespace engine
