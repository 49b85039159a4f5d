/*
 * Measures children and places them, in a line along one axis (0 is horizontal, 1 vertical) or in
 * a grid of equal cells. Measuring a height and arranging share the same helpers, Widths and Share
 * for lines and PlanFor for grids, so both reach the same sizes from the same width. Widths are
 * settled before heights, because a child's height depends on its width. Positions are worked out
 * from the top left and converted by PlaceAt at the end.
 */
#include "engine/widgets/Layouts.h"

#include <algorithm>
#include <numeric>

#include "engine/content/Registry.h"
#include "engine/widgets/core/WidgetNode.h"

namespace engine {

REGISTER_COMPONENT(Row);
REGISTER_COMPONENT(Column);
REGISTER_COMPONENT(Grid);

namespace {

float Sum(const std::vector<float>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0f);
}

// Three things of 50 with a gap of 10 span 3 * 60 - 10 = 170. Without the case for zero, an empty
// row would measure minus one gap.
float Span(int count, float each, float gap) {
    return count == 0 ? 0 : static_cast<float>(count) * (each + gap) - gap;
}

/// The space before the first of `count` things, and the space added between them.
std::pair<float, float> Distribute(Justify justify, float spare, std::size_t count) {
    // A negative spare is kept by Center and End, so the overflow hangs over both sides or the
    // start; Spread treats it as 0. A spare of 60 spread over four things adds 20 between
    // neighbours.
    switch (justify) {
    case Justify::Center:
        return {spare / 2, 0};
    case Justify::End:
        return {spare, 0};
    case Justify::Spread:
        return {0, count > 1 ? std::max(spare, 0.0f) / static_cast<float>(count - 1) : 0};
    case Justify::Start:
        break;
    }
    return {0, 0};
}

/// `corner` runs right and down from the top left of the padded parent.
void PlaceAt(WidgetNode& child, Vec2 corner, Vec2 size, Vec2 parentSize, const Edges& padding) {
    // Place takes the offset between centres, with y upwards. A 50 by 20 child in the corner of an
    // unpadded 200 by 100 parent goes to (-75, 40).
    const Vec2 fromCenter = Vec2(padding.left, padding.top) + corner + (size - parentSize) / 2.0f;
    child.Place({fromCenter.x, -fromCenter.y}, size);
}

}  // namespace

bool LineLayout::Stretches(const WidgetNode& child) const {
    return align == Align::Stretch && !child.HasFixedSize(1 - axis);
}

float LineLayout::Gaps(const Nodes& flow) const {
    return Span(static_cast<int>(flow.size()), 0, gap);
}

// Children that grow start from their minimum, the others from what they want. With a room of 300
// and no gaps, one that wants 100 and one that grows from 50 leave 150, so the second gets 200.
// With a room of 100, 50 is missing; if the first has a minimum of 40 it can give 60, and it gives
// 50 of that.
std::vector<float> LineLayout::Share(const Nodes& flow, std::vector<float> wanted, float room) const {
    const auto growth = [&](std::size_t i) { return flow[i]->HasFixedSize(axis) ? 0 : flow[i]->widget->grow; };
    // A child of fixed size is its own least, so it gives nothing up.
    const auto least = [&](std::size_t i) {
        const Widget& widget = *flow[i]->widget;
        return flow[i]->HasFixedSize(axis) ? wanted[i] : widget.minSize[axis] + widget.margin.Sum()[axis];
    };

    float spare = room - Gaps(flow);
    float totalGrowth = 0;
    float give = 0;
    for (std::size_t i = 0; i < flow.size(); ++i) {
        if (growth(i) > 0)
            wanted[i] = least(i);
        spare -= wanted[i];
        totalGrowth += growth(i);
        give += wanted[i] - least(i);
    }
    // Needs the totals of the first loop. The tolerance of 0.01 keeps rounding errors from
    // shrinking anything.
    for (std::size_t i = 0; i < flow.size(); ++i) {
        if (spare > 0 && totalGrowth > 0)
            wanted[i] += spare * growth(i) / totalGrowth;
        else if (spare < -0.01f && give > 0)
            wanted[i] -= (wanted[i] - least(i)) * std::min(1.0f, -spare / give);
    }
    return wanted;
}

std::vector<float> LineLayout::Widths(const Nodes& flow, float room) const {
    std::vector<float> widths;
    for (WidgetNode* child : flow) {
        // In a column, a fixed width is kept even when it exceeds the room, while other widths are
        // held to it.
        if (axis == 0 || child->HasFixedSize(0))
            widths.push_back(child->Width());
        else
            widths.push_back(Stretches(*child) ? room : std::min(room, child->Width()));
    }
    return axis == 0 ? Share(flow, std::move(widths), room) : widths;
}

float LineLayout::ContentWidth(WidgetNode& node) {
    const Nodes flow = node.Flow();
    float width = 0;
    for (WidgetNode* child : flow)
        width = axis == 0 ? width + child->Width() : std::max(width, child->Width());
    return width + (axis == 0 ? Gaps(flow) : 0) + padding.Sum().x;
}

float LineLayout::ContentHeight(WidgetNode& node, float width) {
    const Nodes flow = node.Flow();
    const std::vector<float> widths = Widths(flow, width - padding.Sum().x);
    float height = 0;
    for (std::size_t i = 0; i < flow.size(); ++i)
        height = axis == 1 ? height + flow[i]->Height(widths[i]) : std::max(height, flow[i]->Height(widths[i]));
    return height + (axis == 1 ? Gaps(flow) : 0) + padding.Sum().y;
}

void LineLayout::Arrange(WidgetNode& node, Vec2 size) {
    const Nodes flow = node.Flow();
    const Vec2 room = size - padding.Sum();
    const std::vector<float> widths = Widths(flow, room.x);
    std::vector<float> heights;
    heights.reserve(flow.size());
    // A stretched child of a row takes the full height unmeasured. In a column these are only the
    // wanted heights, which Share then adjusts.
    for (std::size_t i = 0; i < flow.size(); ++i)
        heights.push_back(axis == 0 && Stretches(*flow[i]) ? room.y : flow[i]->Height(widths[i]));
    if (axis == 1)
        heights = Share(flow, std::move(heights), room.y);

    // Once a growing child has taken the spare room, about 0 is left here and justify has no
    // visible effect.
    const float spare = room[axis] - Sum(axis == 0 ? widths : heights) - Gaps(flow);
    auto [along, between] = Distribute(justify, spare, flow.size());
    // Stretch shares the 0.5 with Center: a child that fills the room has nothing to halve, and
    // one of fixed size ends up centred.
    const float across = align == Align::Start ? 0 : align == Align::End ? 1 : 0.5f;
    for (std::size_t i = 0; i < flow.size(); ++i) {
        const Vec2 outer{widths[i], heights[i]};
        Vec2 corner = (room - outer) * across;
        corner[axis] = along;
        PlaceAt(*flow[i], corner, outer, size, padding);
        along += outer[axis] + gap + between;
    }
}

float Grid::NaturalCellWidth(WidgetNode& node) const {
    if (cell.x > 0)
        return cell.x;
    // Starting at 1 keeps the cell width positive in an empty grid.
    float widest = 1;
    for (WidgetNode* child : node.Flow())
        widest = std::max(widest, child->Width());
    return widest;
}

Grid::Plan Grid::PlanFor(WidgetNode& node, float width) const {
    const auto flow = node.Flow();
    // One extra gap lets each column count as cell plus gap. For a width of 320, a gap of 10 and
    // cells of 100, 330 / 110 gives 3 columns; with 4 columns set and no cell width, each gets 330
    // / 4 - 10 = 72.5.
    const float room = width - padding.Sum().x + gap;
    Plan plan{{NaturalCellWidth(node), cell.y}, columns, 0};
    // The 0.01 keeps a column that fits exactly from being lost to rounding down. A grid too
    // narrow for one cell still has one column, so the divisions by columns hold.
    if (columns <= 0)
        plan.columns = std::max(1, static_cast<int>((room + 0.01f) / std::max(plan.cell.x + gap, 1.0f)));
    else if (cell.x <= 0)
        plan.cell.x = room / static_cast<float>(columns) - gap;

    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. The cell height comes last, as
    // it is measured at the final cell width.
    plan.rows = (static_cast<int>(flow.size()) + plan.columns - 1) / plan.columns;
    if (cell.y <= 0)
        for (WidgetNode* child : flow)
            plan.cell.y = std::max(plan.cell.y, child->Height(plan.cell.x));
    return plan;
}

float Grid::ContentWidth(WidgetNode& node) {
    // With no column count it asks for all children side by side; given less, PlanFor folds them
    // into more rows.
    const int count = columns > 0 ? columns : static_cast<int>(node.Flow().size());
    return Span(count, NaturalCellWidth(node), gap) + padding.Sum().x;
}

float Grid::ContentHeight(WidgetNode& node, float width) {
    const Plan plan = PlanFor(node, width);
    return Span(plan.rows, plan.cell.y, gap) + padding.Sum().y;
}

void Grid::Arrange(WidgetNode& node, Vec2 size) {
    const Plan plan = PlanFor(node, size.x);
    const float spare = size.x - padding.Sum().x - Span(plan.columns, plan.cell.x, gap);
    const auto [first, between] = Distribute(justify, spare, static_cast<std::size_t>(plan.columns));

    int index = 0;
    for (WidgetNode* child : node.Flow()) {
        Vec2 outer = plan.cell;
        // A fixed size counts only on an axis where the cell is automatic, and the child is then
        // centred in its cell. A cell size that is set overrides it.
        if (cell.x <= 0 && child->HasFixedSize(0))
            outer.x = child->Width();
        if (cell.y <= 0 && child->HasFixedSize(1))
            outer.y = child->Height(outer.x);
        // Whole-number division: with 3 columns, index 7 is column 1 of row 2.
        const Vec2 slot(index % plan.columns, index / plan.columns);
        const Vec2 corner = Vec2(first, 0) + slot * (plan.cell + Vec2(gap + between, gap));
        PlaceAt(*child, corner + (plan.cell - outer) / 2.0f, outer, size, padding);
        ++index;
    }
}

}  // namespace engine
