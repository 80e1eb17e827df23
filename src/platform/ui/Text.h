// The plain text label.
#pragma once

#include "platform/ui/Label.h"

namespace engine {

class Text : public Label {
public:
    static void Reflect(TypeBuilder<Text>& type);
    bool IsRich() const override { return false; }
};

}  // namespace engine
