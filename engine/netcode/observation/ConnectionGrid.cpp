#include "engine/netcode/observation/ConnectionGrid.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float cellSize = 32;
// Whatever lies further out shares the cells of the rim.
constexpr int64_t rim = 1024;

int64_t Line(float coordinate) {
    const float line = std::floor(coordinate / cellSize);
    return std::isnan(line) ? 0 : static_cast<int64_t>(std::clamp<float>(line, -rim, rim));
}

int64_t Cell(int64_t row, int64_t column) {
    return row * (2 * rim + 1) + column;
}

/// Sorts what is nearly in order already by moving each pair back to its place, and the whole as usual once
/// that has taken more moves than a nearly sorted list needs.
void SortNearlySorted(std::vector<std::pair<int64_t, size_t>>& order) {
    size_t movesLeft = 4 * order.size() + 64;
    for (size_t i = 1; i < order.size(); ++i) {
        const std::pair<int64_t, size_t> pair = order[i];
        size_t place = i;
        for (; place > 0 && pair < order[place - 1]; --place) {
            order[place] = order[place - 1];
            if (--movesLeft == 0) {
                order[place - 1] = pair;
                std::ranges::sort(order);
                return;
            }
        }
        order[place] = pair;
    }
}

}  // namespace

void ConnectionGrid::Rebuild(std::span<const Placing> all) {
    // Sorting pairs of numbers, rather than the entries with their connections, is what keeps this cheap. Each
    // pair is unique, so that any starting order sorts the same; the last one is kept because the crowd has
    // moved little since, and most pairs keep their places.
    if (order.size() != all.size()) {
        order.clear();
        for (size_t i = 0; i < all.size(); ++i)
            order.emplace_back(0, i);
    }
    for (auto& [cell, place] : order)
        cell = Cell(Line(all[place].position.z), Line(all[place].position.x));
    SortNearlySorted(order);
    // An entry that holds the same connection as before keeps it, sparing the count of its owners.
    entries.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& [cell, place] = order[i];
        Entry& entry = entries[i];
        entry.position = all[place].position;
        entry.cell = cell;
        if (entry.connection != *all[place].connection)
            entry.connection = *all[place].connection;
    }
}

void ConnectionGrid::FindNear(Vec3 point, float reach, std::vector<const Connection*>& found) const {
    const int64_t firstColumn = Line(point.x - reach);
    const int64_t lastColumn = Line(point.x + reach);
    for (int64_t row = Line(point.z - reach), lastRow = Line(point.z + reach); row <= lastRow; ++row) {
        auto entry = std::ranges::lower_bound(entries, Cell(row, firstColumn), {}, &Entry::cell);
        for (; entry != entries.end() && entry->cell <= Cell(row, lastColumn); ++entry) {
            const Vec3 offset = entry->position - point;
            if (glm::dot(offset, offset) <= reach * reach)
                found.push_back(&entry->connection);
        }
    }
}

}  // namespace engine
