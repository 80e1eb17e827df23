// A small component kind for engine tests: it records what happened to it and can be told what to do
// from the outside (callbacks), so a test watches the frame loop's order without a game component.
#pragma once

#include "platform/content/TypeRegistry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/TriggerExit2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/time/Sequence.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class Probe : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Probe>& type) {
        type.Field("number", &Probe::number)
            .Field("other", &Probe::other)
            .Field("child", &Probe::child)
            .Field("spawn", &Probe::spawn)
            .Op("Hit", &Probe::Hit)
            .Op("Add", &Probe::Add);
    }

    void Awake() override { Record("Awake"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void OnTriggerEnter2D(engine::Collider2D& other) override { Contact("Enter", other); }
    void OnTriggerStay2D(engine::Collider2D& other) override { Contact("Stay", other); }
    void OnTriggerExit2D(const engine::TriggerExit2D& exit) override {
        Record("Exit:" + std::string(exit.name));
        if (onExit) {
            onExit(*this, exit);
        }
    }

    void Hit() { Record("Hit"); }
    void Add(int amount) { number += amount; }

    int number = 0;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Probe> child;
    engine::TemplateRef spawn;

    std::vector<std::string> events;
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&, const std::string&, engine::Collider2D&)> onContact;  // enter and stay
    std::function<void(Probe&, const engine::TriggerExit2D&)> onExit;
    // Shared across copies: where every probe writes, in order.
    std::vector<std::string>* journal = nullptr;

private:
    void Record(const std::string& what) {
        events.push_back(what);
        if (journal != nullptr) {
            journal->push_back(Object().Name() + "." + what);
        }
    }
    void Contact(const std::string& what, engine::Collider2D& other) {
        Record(what + ":" + other.Object().Name());
        if (onContact) {
            onContact(*this, what, other);
        }
    }
};

}  // namespace testsupport
