// Helpers for tests: a headless engine with every kind registered, scenes from inline JSON, frames
// stepped with chosen frame times, and fields read and written by name through the registry.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

std::filesystem::path FixturesDir();
std::filesystem::path ContentDir();

// A headless engine with the platform's and the game's component kinds registered. Without a content
// folder it reads tests/fixtures; the data directory is a fresh temporary folder unless given.
std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& contentDir = FixturesDir(),
                                           std::uint64_t seed = 1, std::filesystem::path dataDir = {});

// Adds the objects of a scene document ({"objects": [...]}) to the engine's scene; fails the test
// (ADD_FAILURE) with every content problem when it cannot be loaded.
void LoadScene(engine::Engine& engine, const nlohmann::json& document);

// Runs frames of the given real frame time.
void Step(engine::Engine& engine, int frames = 1, float frameTime = 1.0F / 60.0F);
// Runs frames until seconds of real time have passed.
void StepSeconds(engine::Engine& engine, float seconds, float frameTime = 1.0F / 60.0F);

// The object at a path ("HUD/Coins"); fails the test when there is none.
engine::GameObject& Find(engine::Engine& engine, const std::string& path);

template <class T>
T& Get(engine::Engine& engine, const std::string& path) {
    T* component = Find(engine, path).GetComponent<T>();
    if (component == nullptr) {
        throw std::runtime_error("no such component on " + path);
    }
    return *component;
}

// A field by its registered name, as the driver's inspect shows it.
nlohmann::json Field(engine::Engine& engine, const engine::Component& component, const std::string& name);
// Sets a field by name from JSON, as content would (paths resolve in the scene).
void SetField(engine::Engine& engine, engine::Component& component, const std::string& name,
              const nlohmann::json& value);

// A touch through the normal input path: Began then Ended at a screen point (reference pixels).
void Tap(engine::Engine& engine, engine::Vec2 screenPoint);
// The same at a world point, converted with the main camera.
void TapWorld(engine::Engine& engine, engine::Vec2 worldPoint);

// A fresh empty folder under the system's temporary directory.
std::filesystem::path TempDir(const std::string& prefix);

// A file's bytes ("" when it cannot be read), and a file made to hold exactly these bytes.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace testsupport
