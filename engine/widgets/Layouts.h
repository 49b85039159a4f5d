#pragma once

#include "engine/widgets/core/WidgetPart.h"

namespace engine {

/// Where children go along a layout when they do not fill it. The start is the left, or the top.
enum class Justify { Start, Center, End, Spread };
/// Where they go across it. A child with a size of its own is centred instead of stretched.
enum class Align { Stretch, Start, Center, End };

/// Lines up the shown children that have no anchor, and asks for as much room as they need. What is left
/// over goes to those that `grow`; what is missing is taken from those without a size of their own.
class LineLayout : public WidgetPart {
public:
    float gap = 12;
    Edges padding;
    Justify justify = Justify::Start;
    Align align = Align::Stretch;

    FIELDS(gap, padding, justify, align)

    void Describe(Fingerprint& fingerprint) const override { fingerprint.Add(gap, padding, justify, align); }
    float ContentWidth(WidgetNode& node) override;
    float ContentHeight(WidgetNode& node, float width) override;
    bool IsLayout() const override { return true; }
    void Arrange(WidgetNode& node, Vec2 size) override;

protected:
    explicit LineLayout(int mainAxis) : axis(mainAxis) {}

private:
    using Nodes = std::vector<WidgetNode*>;

    bool Stretches(const WidgetNode& child) const;
    float Gaps(const Nodes& flow) const;
    std::vector<float> Widths(const Nodes& flow, float room) const;
    std::vector<float> Share(const Nodes& flow, std::vector<float> wanted, float room) const;

    int axis;
};

/// Children from left to right.
class Row : public LineLayout {
public:
    Row() : LineLayout(0) {}
};

/// Children from top to bottom.
class Column : public LineLayout {
public:
    Column() : LineLayout(1) {}
};

/// Puts the shown children that have no anchor into equal cells, row by row from the top left.
class Grid : public WidgetPart {
public:
    /// 0 on an axis: as large as the largest child, or an equal share of the width when `columns` is set.
    Vec2 cell{0};
    /// 0: as many as fit.
    int columns = 0;
    float gap = 12;
    Edges padding;
    /// Where the columns go when they do not fill the width.
    Justify justify = Justify::Center;

    FIELDS(cell, columns, gap, padding, justify)

    void Describe(Fingerprint& fingerprint) const override { fingerprint.Add(cell, columns, gap, padding, justify); }
    float ContentWidth(WidgetNode& node) override;
    float ContentHeight(WidgetNode& node, float width) override;
    bool IsLayout() const override { return true; }
    void Arrange(WidgetNode& node, Vec2 size) override;

private:
    struct Plan {
        Vec2 cell;
        int columns, rows;
    };

    float NaturalCellWidth(WidgetNode& node) const;
    Plan PlanFor(WidgetNode& node, float width) const;
};

}  // namespace engine
