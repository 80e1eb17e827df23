// The game's kinds update in the one order its registration writes down; the pairs whose order the
// game relies on within a frame are checked here so that a reordering cannot slip through.
#include "support/TestSupport.h"

#include "platform/content/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(UpdateOrderTest, TheKindsThatHandATouchOnUpdateInTheOrderTheGameNeeds) {
    const auto engine = testsupport::MakeEngine();
    std::vector<std::string> order;
    for (const engine::KindId kind : engine->Types().UpdateOrder()) {
        order.push_back(engine->Types().Find(kind)->name);
    }
    const auto position = [&order](const std::string& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    struct Pair {
        const char* first;
        const char* then;
    };
    const Pair pairs[] = {{"CameraMovement", "UIManager"}, {"UIManager", "UIEnvironment"}};
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.first) + " before " + pair.then);
        ASSERT_LT(position(pair.then), static_cast<std::ptrdiff_t>(order.size()));
        EXPECT_LT(position(pair.first), position(pair.then));
    }
}

}  // namespace
