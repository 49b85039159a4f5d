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

}  // namespace

void ConnectionGrid::Rebuild(std::span<const Placing> all) {
    // Sorting pairs of numbers, rather than the entries with their connections, is what keeps this cheap.
    order.clear();
    for (size_t i = 0; i < all.size(); ++i)
        order.emplace_back(Cell(Line(all[i].position.z), Line(all[i].position.x)), i);
    std::ranges::sort(order);
    entries.clear();
    for (const auto& [cell, place] : order)
        entries.push_back({all[place].position, *all[place].connection, cell});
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
