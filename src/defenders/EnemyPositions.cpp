/*
 * Copies the enemies' positions into flat arrays and, for more than kFewEnemies of them, files
 * their list indices by cell with a counting sort. Refresh must run before a query, since it fills
 * what LastNear and CollectRuns read. CollectRuns turns a rectangle into one run of indices_ per
 * occupied cell, and LastNear merges those runs from the highest index down.
 */
#include "defenders/EnemyPositions.h"

#include "battle/Enemy.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// About a defender's reach across: a range looks at a few cells.
constexpr double kCellSize = 2.0;
// Limits the grid, not the area: a wide spread gets larger cells instead of more. A span of 1024
// on the longer side gives cells of 4 and 257 columns or rows.
constexpr double kMostCellsPerSide = 256;

bool Finite(engine::Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

void EnemyPositions::Refresh(const std::vector<Enemy*>& enemies, std::uint64_t step, std::uint64_t version) {
    // Step 0 never counts as already filed, so the positions are then read afresh on each call.
    if (step != 0 && list_ == &enemies && step_ == step && version_ == version) {
        return;
    }
    list_ = &enemies;
    step_ = step;
    version_ = version;
    // Null entries keep their slot so that positions stay aligned with list indices; not-a-number
    // fails every range test.
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    positions_.resize(enemies.size());
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const Enemy* enemy = enemies[i];
        const engine::Vec2 position =
            enemy != nullptr ? enemy->Object().Position().XY() : engine::Vec2{notANumber, notANumber};
        positions_[i] = position;
        if (Finite(position)) {
            minX = std::min(minX, static_cast<double>(position.x));
            minY = std::min(minY, static_cast<double>(position.y));
            maxX = std::max(maxX, static_cast<double>(position.x));
            maxY = std::max(maxY, static_cast<double>(position.y));
        }
    }
    // Empties the previous grid before the early returns below; with columns_ at 0, CollectRuns
    // finds nothing.
    start_.assign(1, 0);
    indices_.clear();
    columns_ = 0;
    rows_ = 0;
    // Must be the same limit as in LastNear, which reads xs_ and ys_ up to it and the grid above
    // it.
    if (positions_.size() <= kFewEnemies) {
        xs_.resize(positions_.size());
        ys_.resize(positions_.size());
        for (std::size_t i = 0; i < positions_.size(); ++i) {
            xs_[i] = positions_[i].x;
            ys_[i] = positions_[i].y;
        }
        return;
    }
    // The bounds are still crossed when no position was finite.
    if (minX > maxX) {
        return;
    }
    cellSize_ = std::max({kCellSize, (maxX - minX) / kMostCellsPerSide, (maxY - minY) / kMostCellsPerSide});
    originX_ = minX;
    originY_ = minY;
    columns_ = static_cast<int>((maxX - minX) / cellSize_) + 1;
    rows_ = static_cast<int>((maxY - minY) / cellSize_) + 1;
    const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    start_.assign(cells + 1, 0);
    cellOf_.resize(enemies.size());
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        if (!Finite(positions_[i])) {
            cellOf_[i] = -1;
            continue;
        }
        const int column = std::min(columns_ - 1, static_cast<int>((positions_[i].x - minX) / cellSize_));
        const int row = std::min(rows_ - 1, static_cast<int>((positions_[i].y - minY) / cellSize_));
        cellOf_[i] = row * columns_ + column;
        // Counts go one place to the right, so the running sum turns them into starts: counts 2,
        // 0, 3 become 0, 2, 2, 5.
        ++start_[static_cast<std::size_t>(cellOf_[i]) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) {
        start_[c + 1] += start_[c];
    }
    indices_.resize(start_[cells]);
    std::vector<std::uint32_t>& next = fill_;
    next.assign(start_.begin(), start_.end() - 1);
    // Walking the list upwards leaves each cell's indices ascending; LastNear relies on this when
    // it takes a run's last entry as its highest.
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        if (cellOf_[i] >= 0) {
            indices_[next[static_cast<std::size_t>(cellOf_[i])]++] = static_cast<std::uint32_t>(i);
        }
    }
}

void EnemyPositions::CollectRuns(engine::Vec2 low, engine::Vec2 high) {
    runs_.clear();
    // Not-a-number bounds fail these tests too: nothing can be inside them.
    if (columns_ == 0 || !(low.x <= high.x) || !(low.y <= high.y)) {
        return;
    }
    const auto cell = [this](double value, double origin, int count) {
        // Clamped before the conversion to int, which an infinite or huge bound would make
        // undefined. The values -1 and count mark bounds off the grid: with 3 columns, a rectangle
        // wholly to the right gets first 3 and last 2, so the loop does not run.
        return std::clamp(std::floor((value - origin) / cellSize_), -1.0, static_cast<double>(count));
    };
    const double firstColumn = std::max(0.0, cell(low.x, originX_, columns_));
    const double lastColumn = std::min(static_cast<double>(columns_ - 1), cell(high.x, originX_, columns_));
    const double firstRow = std::max(0.0, cell(low.y, originY_, rows_));
    const double lastRow = std::min(static_cast<double>(rows_ - 1), cell(high.y, originY_, rows_));
    for (auto row = static_cast<int>(firstRow); row <= static_cast<int>(lastRow); ++row) {
        for (auto column = static_cast<int>(firstColumn); column <= static_cast<int>(lastColumn); ++column) {
            const std::size_t c = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                                  static_cast<std::size_t>(column);
            // LastNear reads the entry before a run's end, so an empty run must not get in.
            if (start_[c] != start_[c + 1]) {
                runs_.push_back({start_[c], start_[c + 1]});
            }
        }
    }
}

}  // namespace game
