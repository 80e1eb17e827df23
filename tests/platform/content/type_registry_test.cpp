// The kind registry refuses the mistakes that would otherwise pass silently: a name or a class
// registered twice. A refused registration leaves the first one exactly as it was.
#include "platform/Probe.h"
#include "platform/content/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Checks that a second registration of a component kind throws and leaves the registry unchanged.
// Each case starts from a new registry that holds Probe alone, makes its second attempt through
// RefusalOf, which turns the exception into text, and then looks the first entry up by name, by
// class and in the lists.
class Other : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Other>& /*type*/) {}
};

// T appears in no parameter, so callers must spell it out. The text "(accepted)" equals no
// expected message, so a registration that goes through fails the comparison. Exceptions other
// than std::logic_error pass on to the caller.
template <class T>
std::string RefusalOf(engine::TypeRegistry& types, const char* name) {
    try {
        types.Register<T>(name);
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(TypeRegistryTest, ANameOrAClassRegisteredTwiceIsRefusedAndTheFirstStays) {
    struct Case {
        const char* what;
        // A lambda without captures converts to this plain pointer, which lets one table hold
        // calls for different classes.
        std::string (*registerAgain)(engine::TypeRegistry&);
        const char* message;
    };
    const Case cases[] = {
        {"the same class under its name again",
         [](engine::TypeRegistry& types) { return RefusalOf<testsupport::Probe>(types, "Probe"); },
         "component kind \"Probe\" is registered twice"},
        {"another class under a taken name",
         [](engine::TypeRegistry& types) { return RefusalOf<Other>(types, "Probe"); },
         "component kind \"Probe\" is registered twice"},
        {"the same class under a second name",
         [](engine::TypeRegistry& types) { return RefusalOf<testsupport::Probe>(types, "Sonde"); },
         "component kind \"Sonde\" is already registered as \"Probe\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::TypeRegistry types;
        types.Register<testsupport::Probe>("Probe");

        EXPECT_EQ(c.registerAgain(types), c.message);

        const engine::TypeInfo* probe = types.Find("Probe");
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe, types.Find<testsupport::Probe>());
        EXPECT_EQ(types.Find("Sonde"), nullptr);
        EXPECT_EQ(types.Find<Other>(), nullptr);
        EXPECT_EQ(types.All().size(), 1U);
        // The update order is a list of its own, so a refused attempt could leave a second entry
        // there even while All() still has one.
        EXPECT_EQ(std::count(types.UpdateOrder().begin(), types.UpdateOrder().end(), probe->kind), 1);
    }
}

}  // namespace
