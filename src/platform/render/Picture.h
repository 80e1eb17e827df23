// A picture as the render list carries it: a small number standing for a file name. Each name is
// numbered once for the whole run, so building a frame copies no names and a backend finds its
// texture by index instead of hashing a string per quad.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Picture {
public:
    Picture() = default;  // none: a plain coloured quad
    // The empty name is no picture.
    static Picture Named(const std::string& name);

    bool Empty() const { return id_ == 0; }
    // 1 and up for pictures, in the order their names were first seen.
    std::uint32_t Id() const { return id_; }
    const std::string& Name() const;
    bool operator==(const Picture&) const = default;

private:
    explicit Picture(std::uint32_t id) : id_(id) {}

    std::uint32_t id_ = 0;
};

}  // namespace engine
