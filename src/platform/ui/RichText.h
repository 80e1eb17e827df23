// The second text kind: a label whose text may carry <b>, <color=#rrggbb> and </color> markup
// (the settings panel's labels).
#pragma once

#include "platform/ui/Label.h"

namespace engine {

class RichText : public Label {
public:
    static void Reflect(TypeBuilder<RichText>& type);
    bool IsRich() const override { return true; }
};

}  // namespace engine
