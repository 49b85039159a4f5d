/*
 * Makes trees of shown widgets, lays them out and lists each widget with its appearance, parents
 * before children. A root gets its frame from the screen or from its object's place in the world,
 * and those below derive theirs from it. Painting goes through the list forwards and pointer hits
 * backwards, so what is drawn last is hit first. Entries point at nodes in `roots`, whose lists
 * lie in `memory`, so the three belong together. `WidgetLooks` keeps one tree for each root, to
 * answer several questions with one layout.
 */
#include "engine/widgets/core/WidgetTree.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <ranges>

#include "engine/base/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Interface.h"

namespace engine {
namespace {

Appearance PlaceOnScreen(WidgetNode& root, Vec2 reference) {
    // At least one pixel, so that the scale cannot become 0 and be divided by.
    const Vec2 pixels = glm::max(Vec2(Service<Screen>().Size()), Vec2(1));
    // The smaller ratio keeps the whole reference area visible, and the root gets any room beyond
    // it. With a reference of 1000 by 500 on 2000 by 1500 pixels the scale is 2 and the root is
    // 1000 by 750 units.
    const float scale = std::min(pixels.x / reference.x, pixels.y / reference.y);
    root.Place(Vec2(0), pixels / scale);
    const Mat4 centered = glm::translate(Mat4(1), Vec3(pixels / 2.0f, 0));
    return {.frame = glm::scale(centered, Vec3(scale, scale, 0)), .pixelsPerUnit = scale};
}

float GrowthFor(const Canvas& canvas, const Camera* viewer) {
    if (!viewer || viewer->orthographic)
        return 1;
    return canvas.GrowthSeenFrom(viewer->GetObject());
}

Appearance PlaceInWorld(WidgetNode& root, const Canvas& canvas, const Camera* viewer) {
    // There is no screen to fill in the world, so the root gets the size that it asks for.
    const float width = root.Width();
    const Vec2 size{width, root.Height(width)};
    root.Place(Vec2(0), size);

    Mat4 frame = root.object->WorldMatrix();
    if (canvas.faceCamera && viewer) {
        // The lengths of the matrix's axes are its scale. They are put back after the rotation is
        // replaced by the viewer's, so the canvas keeps its place and size.
        const Vec3 scale{glm::length(frame[0]), glm::length(frame[1]), glm::length(frame[2])};
        const Quat facing = viewer->GetObject().Rotation();
        frame = glm::scale(glm::translate(Mat4(1), Vec3(frame[3])) * glm::mat4_cast(facing), scale);
    }
    frame = glm::scale(frame, Vec3(GrowthFor(canvas, viewer) / canvas.unitsPerMetre));
    // The object's position falls on the pivot: with a pivot of (0.5, 0) the canvas stands above
    // it.
    const Vec2 pivot = (root.widget->pivot.value_or(Vec2(0.5f)) - 0.5f) * size;
    return {.frame = glm::translate(frame, Vec3(-pivot, 0)), .pixelsPerUnit = 1.5f, .inWorld = true};
}

bool IsClippedAway(const Appearance& appearance) {
    if (!appearance.clip)
        return false;
    const Vec2 center = appearance.ToScreen(Vec2(0));
    // Half the upright box around the widget, however it is turned: 100 by 20 after a quarter turn
    // gives (10, 50). For a slanted widget the box is larger than the widget, so one just outside
    // the clip may still be painted.
    const Vec2 half = (glm::abs(Vec2(appearance.frame[0])) * appearance.size.x +
                       glm::abs(Vec2(appearance.frame[1])) * appearance.size.y) /
                      2.0f;
    return glm::any(glm::lessThan(center + half, appearance.clip->min)) ||
           glm::any(glm::greaterThan(center - half, appearance.clip->max));
}

Appearance PlaceRoot(WidgetNode& root, const Camera* viewer) {
    const Ref<Canvas> canvas = root.object->GetComponent<Canvas>();
    // The placement is an argument, so it is finished before `AppearAt` reads the placed size.
    return root.AppearAt(canvas && canvas->inWorld
                             ? PlaceInWorld(root, *canvas, viewer)
                             : PlaceOnScreen(root, canvas ? canvas->reference : Canvas::DefaultReference));
}

std::size_t CountNodes(const WidgetNode& node) {
    std::size_t count = 1;
    for (const WidgetNode& child : node.children)
        count += CountNodes(child);
    return count;
}

}  // namespace

// The old nodes must go while the memory that their lists came from still exists, so `roots` is
// replaced before `memory`.
WidgetTree& WidgetTree::operator=(WidgetTree&& other) noexcept {
    roots = std::move(other.roots);
    entries = std::move(other.entries);
    memory = std::move(other.memory);
    return *this;
}

void WidgetTree::Add(Object& root, const Object* alsoShown, const Camera* viewer) {
    if (!memory)
        memory = std::make_unique<std::pmr::monotonic_buffer_resource>();
    WidgetNode& node = roots.emplace_back(root, alsoShown, memory.get());
    MakeRoomFor(node);
    List(node, PlaceRoot(node, viewer));
}

// Lays the root out without making entries for it; `Refit` lists it later. The size returned is
// that of the first root, which is this one only if the tree was empty.
Vec2 WidgetTree::AddUnlisted(Object& root, const Camera* viewer) {
    if (!memory)
        memory = std::make_unique<std::pmr::monotonic_buffer_resource>();
    WidgetNode& node = roots.emplace_back(root, nullptr, memory.get());
    PlaceRoot(node, viewer);
    return FirstSize();
}

Vec2 WidgetTree::FirstSize() const {
    return roots.front().PlacedSize();
}

// Places and lists the roots again through the views they already have, for instance for another
// viewer. Nothing is digested anew, so the cached layouts are not cleared here.
void WidgetTree::Refit(const Camera* viewer) {
    entries.clear();
    for (WidgetNode& root : roots) {
        MakeRoomFor(root);
        List(root, PlaceRoot(root, viewer));
    }
}

// A tree is listed anew in every frame that draws it, most of them from empty: a plate of a dozen widgets would
// otherwise grow its list four or five times a frame.
void WidgetTree::MakeRoomFor(const WidgetNode& root) {
    const std::size_t needed = entries.size() + CountNodes(root);
    // Doubling keeps a run of small roots from moving the list each time: 10 entries in a full
    // list of 10 and a root of 3 reserve 20, not 13.
    if (needed > entries.capacity())
        entries.reserve(std::max(needed, 2 * entries.capacity()));
}

// Works out the appearance of one entry and of those under it again without laying anything out,
// so it suits a changed pose but not a changed size. `where` must give the index of every child in
// the view, as it is used unchecked.
void WidgetTree::Refit(std::size_t at, const Appearance& parent,
                       const std::function<std::size_t(const Object&)>& where) {
    Entry& entry = entries[at];
    entry.appearance = entry.node->AppearIn(parent);
    for (const WidgetNode& child : entry.node->children)
        Refit(where(*child.object), entry.appearance, where);
}

void WidgetTree::List(const WidgetNode& node, const Appearance& appearance) {
    entries.push_back({&node, appearance});
    for (const WidgetNode& child : node.children)
        List(child, child.AppearIn(appearance));
}

// Sorts small keys instead of whole entries. The place in the list is the second half of a key and
// settles ties: orders 0, 5, 0 give places 0, 2, 1. Indices into the list and pointers to its
// entries no longer match afterwards.
void WidgetTree::SortByOrder() {
    const auto order = [](const Entry& entry) { return entry.appearance.order; };
    if (std::ranges::is_sorted(entries, {}, order))
        return;
    // Those of one order keep the order in which they were listed.
    std::vector<std::pair<int, std::size_t>> keys;
    keys.reserve(entries.size());
    for (const Entry& entry : entries)
        keys.emplace_back(order(entry), keys.size());
    std::ranges::sort(keys);
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto& [level, place] : keys)
        sorted.push_back(entries[place]);
    entries = std::move(sorted);
}

// Gives the hits from the topmost down. The pointers lead into `entries`, so they hold until the
// list next changes.
std::vector<const WidgetTree::Entry*> WidgetTree::At(Vec2 pixel) const {
    std::vector<const Entry*> hits;
    for (const Entry& entry : entries | std::views::reverse) {
        const auto& [node, appearance] = entry;
        if (!appearance.takesPointer || appearance.alpha <= 0 ||
            std::ranges::none_of(node->parts, &WidgetPart::BlocksPointer))
            continue;
        // Clamping leaves a pixel unchanged just when it is inside, edges included. `reach`
        // therefore does not extend a widget beyond its clip.
        if (appearance.clip && glm::clamp(pixel, appearance.clip->min, appearance.clip->max) != pixel)
            continue;
        // Compared in the widget's own units, so turning and scaling are accounted for. A width of
        // 40 with a reach of 10 is hit up to 30 units from the centre.
        if (glm::all(
                glm::lessThanEqual(glm::abs(appearance.ToLocal(pixel)), appearance.size / 2.0f + node->widget->reach)))
            hits.push_back(&entry);
    }
    return hits;
}

void WidgetTree::DescribeShown(Fingerprint& fingerprint) const {
    for (const WidgetNode& root : roots)
        root.DescribeShown(fingerprint);
}

void WidgetTree::Paint(DrawList& list) const {
    for (const auto& [node, appearance] : entries) {
        if (appearance.alpha <= 0 || IsClippedAway(appearance))
            continue;
        const auto prepare = [&] {
            list.transform = appearance.frame;
            list.clip = appearance.clip;
            list.blend = DrawList::Blend::Alpha;
        };
        for (WidgetPart* part : node->parts) {
            // Set again for each part, because the one before may have left the list in another
            // state.
            prepare();
            part->Paint(list, appearance);
        }
        if (const Ref<ParticleSystem> particles = node->object->GetComponent<ParticleSystem>();
            particles && particles->canvas) {
            prepare();
            particles->Draw(list);
        }
    }
    list.transform = Mat4(1);
    list.clip.reset();
}

namespace {

/// The object whose tree shows `object`: the outermost canvas above it, stopping at one in the world.
Object& RootOf(Object& object) {
    Object* root = &object;
    bool onCanvas = false;
    for (Object* above = &object; above; above = above->Parent().Get()) {
        const Ref<Canvas> canvas = above->GetComponent<Canvas>();
        // Until a canvas is met every ancestor becomes the root, and after that just further
        // canvases do. A plain object holding the outermost canvas is thus left out, and without
        // any canvas the topmost ancestor is taken.
        if (canvas || !onCanvas)
            root = above;
        onCanvas |= static_cast<bool>(canvas);
        if (canvas && canvas->inWorld)
            break;
    }
    return *root;
}

}  // namespace

Appearance WidgetTree::AppearanceOf(Object& object) {
    WidgetTree tree;
    tree.Add(RootOf(object), &object);
    // The object and all above it count as shown in this tree, so the search finds it. The
    // appearance is copied out before the tree goes.
    return std::ranges::find(tree.entries, &object, [](const Entry& entry) { return entry.node->object; })->appearance;
}

Appearance WidgetLooks::Of(Object& object) {
    // From the frame's layout to its painting the display is laid out once for all who look at it. What is listed
    // there is shown, and so are all above it.
    if (!App().IsServer())
        if (const Appearance* shown = Service<Interface>().InDisplay(object))
            return *shown;

    Object& root = RootOf(object);
    // Counting something as shown changes the tree only where it and all above it are not already.
    for (Object* above = &object; above != &root; above = above->Parent().Get())
        if (!WidgetNode::IsShownOnParent(*above, nullptr))
            return WidgetTree::AppearanceOf(object);

    // A tree is made at the first question about its root and then reused as it is, so later
    // answers do not show changes made in between.
    auto tree = std::ranges::find(trees, &root, [](const auto& known) { return known.first; });
    if (tree == trees.end()) {
        tree = trees.emplace(trees.end(), &root, WidgetTree());
        tree->second.Add(root);
    }
    const std::vector<WidgetTree::Entry>& entries = tree->second.Entries();
    return std::ranges::find(entries, &object, [](const WidgetTree::Entry& entry) { return entry.node->object; })
        ->appearance;
}

}  // namespace engine
