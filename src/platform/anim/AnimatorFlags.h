// An animator's named flags. Game code and content name them by text, but the animator reads them every
// frame, so they sit in one flat list in the order they were first set and keep their places: the
// animator turns its states' conditions into places once and then reads flags by index. They are in
// name order only where they are written out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorFlags {
public:
    // The place of a flag that has never been set; it reads false.
    static constexpr int kUnset = -1;

    // Inline: game code sets flags by name as it plays, and there are only ever a few.
    int Find(std::string_view name) const {
        for (std::size_t i = 0; i < flags_.size(); ++i) {
            if (flags_[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return kUnset;
    }
    bool Get(std::string_view name) const { return At(Find(name)); }
    bool At(int place) const { return place != kUnset && flags_[static_cast<std::size_t>(place)].value; }
    // Adds the flag if it has never been set.
    void Set(std::string_view name, bool value) {
        const int place = Find(name);
        if (place == kUnset) {
            Add(name, value);
        } else {
            flags_[static_cast<std::size_t>(place)].value = value;
        }
    }
    void clear();

    std::size_t size() const { return flags_.size(); }
    bool empty() const { return flags_.empty(); }
    const std::string& NameAt(std::size_t place) const { return flags_[place].name; }
    bool ValueAt(std::size_t place) const { return flags_[place].value; }
    // The places in the order of the flags' names.
    std::vector<std::size_t> ByName() const;

    // Which names sit in which places. A new flag or a cleared set changes it; a copy carries it, so places
    // found in one set hold in every set with the same layout.
    std::uint64_t Layout() const { return layout_; }

private:
    void Add(std::string_view name, bool value);

    struct Flag {
        std::string name;
        bool value = false;
    };

    std::vector<Flag> flags_;
    std::uint64_t layout_ = 0;  // that of every empty set
};

}  // namespace engine
