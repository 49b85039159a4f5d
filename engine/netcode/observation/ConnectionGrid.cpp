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

void ConnectionGrid::Rebuild(std::vector<Entry> all) {
    entries = std::move(all);
    for (Entry& entry : entries)
        entry.cell = Cell(Line(entry.position.z), Line(entry.position.x));
    std::ranges::sort(entries, {}, &Entry::cell);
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
