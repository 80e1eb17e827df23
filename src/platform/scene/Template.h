// A stored scene object definition, loaded once from content/templates and copied by spawning.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace engine {

class GameObject;

class Template {
public:
    Template(std::string name, std::filesystem::path file, GameObject* root)
        : name_(std::move(name)), file_(std::move(file)), root_(root) {}

    const std::string& Name() const { return name_; }
    const std::filesystem::path& File() const { return file_; }
    GameObject* Root() const { return root_; }

private:
    std::string name_;
    std::filesystem::path file_;
    GameObject* root_;
};

// A template field of a component: null or one of the loaded templates.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(const Template* target) : target_(target) {}

    const Template* Get() const { return target_; }
    const Template* operator->() const { return target_; }
    explicit operator bool() const { return target_ != nullptr; }
    bool operator==(const TemplateRef&) const = default;

private:
    const Template* target_ = nullptr;
};

}  // namespace engine
