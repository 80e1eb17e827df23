/*
 * Numbers picture names: Named() appends a new name to one table shared by the whole program and
 * returns the existing number for a known one, and Name() uses that number as an index.
 */
#include "platform/render/Picture.h"

#include <deque>
#include <unordered_map>

namespace engine {

namespace {

struct PictureTable {
    std::unordered_map<std::string, std::uint32_t> ids;
    // A deque: names handed out by reference never move.
    std::deque<std::string> names{std::string()};
};

PictureTable& Table() {
    static PictureTable table;
    return table;
}

}  // namespace

Picture Picture::Named(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    PictureTable& table = Table();
    if (const auto found = table.ids.find(name); found != table.ids.end()) {
        return Picture(found->second);
    }
    // Slot 0 already holds the empty name, so the first picture gets 1.
    const auto id = static_cast<std::uint32_t>(table.names.size());
    table.names.push_back(name);
    table.ids.emplace(name, id);
    return Picture(id);
}

const std::string& Picture::Name() const {
    return Table().names[id_];
}

}  // namespace engine
