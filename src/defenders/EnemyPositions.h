// The enemies' positions, worked out once per physics step and filed in a grid of cells, so that each
// defender's target choice looks only at the enemies near its range and still tries them in
// enemy-list order. Enemies move only in their frame steps, never while one step's contacts are
// delivered, so the positions hold for every contact of the step while the list is unchanged.
#pragma once

#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace game {

class Enemy;

class EnemyPositions {
public:
    // Files the positions of the list's enemies unless they were filed for the same step and list.
    void Refresh(const std::vector<Enemy*>& enemies, std::uint64_t step, std::uint64_t version);
    // The positions, by index into the list (a null entry's is not a number).
    const std::vector<engine::Vec2>& Positions() const { return positions_; }
    // The last enemy of the list that may stand inside the rectangle (some around it are tried too) and
    // that accept(index) takes, the candidates tried from the last in the list to the first; -1 when
    // none. The cells' lists are merged as they are tried, so a choice found early costs only the
    // candidates tried before it.
    template <class Accept>
    std::int64_t LastNear(engine::Vec2 low, engine::Vec2 high, Accept accept) {
        if (positions_.size() <= kFewEnemies) {
            return LastInside(low, high, accept);
        }
        CollectRuns(low, high);
        const auto later = [this](const Run& a, const Run& b) {
            return indices_[a.end - 1] < indices_[b.end - 1];
        };
        std::make_heap(runs_.begin(), runs_.end(), later);
        while (!runs_.empty()) {
            std::pop_heap(runs_.begin(), runs_.end(), later);
            Run& run = runs_.back();
            const std::uint32_t index = indices_[--run.end];
            if (accept(index)) {
                return index;
            }
            if (run.end == run.begin) {
                runs_.pop_back();
            } else {
                std::push_heap(runs_.begin(), runs_.end(), later);
            }
        }
        return -1;
    }

    // Up to this many enemies a walk over all of them from the last costs less than filing them in cells
    // and merging the cells' lists. Every enemy a range can take stands inside its rectangle, so the walk
    // makes the same choice.
    static constexpr std::size_t kFewEnemies = 128;

private:
    // The filed enemies inside the rectangle, tried from the last in the list. Most stand outside it: four
    // at a time are tested side by side (the compiler's vector lanes, or plain code where it has none),
    // and only a block with one inside is looked at one by one, from its last.
    template <class Accept>
    std::int64_t LastInside(engine::Vec2 low, engine::Vec2 high, Accept& accept) const {
        const auto take = [&](std::size_t i) {
            const engine::Vec2 p = positions_[i];
            return std::isfinite(p.x) && std::isfinite(p.y) && accept(static_cast<std::uint32_t>(i));
        };
        const auto inside = [&](std::size_t i) {
            const engine::Vec2 p = positions_[i];
            return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
        };
        using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
        const Lanes lowX = {low.x, low.x, low.x, low.x};
        const Lanes lowY = {low.y, low.y, low.y, low.y};
        const Lanes highX = {high.x, high.x, high.x, high.x};
        const Lanes highY = {high.y, high.y, high.y, high.y};
        std::size_t i = positions_.size();
        while (i >= kLanes) {
            i -= kLanes;
            Lanes x;
            Lanes y;
            std::memcpy(&x, &xs_[i], sizeof x);
            std::memcpy(&y, &ys_[i], sizeof y);
            const auto in = (x >= lowX) & (x <= highX) & (y >= lowY) & (y <= highY);
            if ((in[0] | in[1] | in[2] | in[3]) == 0) {
                continue;
            }
            for (std::size_t k = kLanes; k-- > 0;) {
                if (in[k] != 0 && take(i + k)) {
                    return static_cast<std::int64_t>(i + k);
                }
            }
        }
        while (i-- > 0) {
            if (inside(i) && take(i)) {
                return static_cast<std::int64_t>(i);
            }
        }
        return -1;
    }
    static constexpr std::size_t kLanes = 4;

    // A cell's part of indices_ not yet tried: [begin, end).
    struct Run {
        std::uint32_t begin;
        std::uint32_t end;
    };
    // The non-empty cells that meet the rectangle, as runs.
    void CollectRuns(engine::Vec2 low, engine::Vec2 high);

    const std::vector<Enemy*>* list_ = nullptr;
    std::uint64_t step_ = 0;
    std::uint64_t version_ = 0;
    std::vector<engine::Vec2> positions_;
    // The same positions' x and y apart, for the walk over few enemies.
    std::vector<float> xs_;
    std::vector<float> ys_;
    // The grid: cell (column, row) holds indices_[start_[c] .. start_[c + 1]) in list order.
    double originX_ = 0;
    double originY_ = 0;
    double cellSize_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::int32_t> cellOf_;
    std::vector<std::uint32_t> fill_;
    std::vector<Run> runs_;
};

}  // namespace game
