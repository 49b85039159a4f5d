#include "engine/widgets/Interface.h"

#include <optional>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/core/WidgetTree.h"

namespace engine {
namespace {

/// A pointer that strays less than this share of the screen's height is not dragging.
constexpr float DragThreshold = 0.012f;

using Takes = bool (PointerHandler::*)() const;
using Hook = void (PointerHandler::*)(const PointerEvent&);

/// The nearest object, from `object` upwards, with a handler that says yes.
Ref<Object> FindTarget(Ref<Object> object, const std::function<bool(PointerHandler&)>& takes) {
    for (; object; object = object->Parent())
        for (const Ref<PointerHandler>& handler : object->GetComponents<PointerHandler>())
            if (handler->IsActiveAndEnabled() && takes(*handler))
                return object;
    return {};
}

bool DragsAtOnce(const Ref<Object>& target) {
    return std::ranges::any_of(target->GetComponents<PointerHandler>(), [](const Ref<PointerHandler>& handler) {
        return handler->IsActiveAndEnabled() && handler->TakesDrags() && handler->DragsAtOnce();
    });
}

void Send(const Ref<Object>& target, Takes takes, Hook hook, const PointerEvent& event, bool evenIfHidden = false) {
    if (!target)
        return;
    for (const Ref<PointerHandler>& handler : target->GetComponents<PointerHandler>())
        if (handler && (evenIfHidden || handler->IsActiveAndEnabled()) && (handler.Get()->*takes)())
            Guarded("a pointer handler", [&] { (handler.Get()->*hook)(event); });
}

Ref<Object> Foremost(const std::vector<Ref<Object>>& objects) {
    return objects.empty() ? Ref<Object>() : objects.front();
}

/// The part of the screen where a widget shows, cut to its parents' clips; nothing for a widget in the world.
std::optional<DrawList::Clip> ShownArea(Appearance appearance) {
    appearance.ClipTo(-appearance.size / 2.0f, appearance.size / 2.0f);
    return appearance.clip;
}

std::string TextOf(const WidgetNode& node) {
    std::string text;
    for (WidgetPart* part : node.parts)
        text += part->ShownText();
    return text;
}

/// Whether `canvas` names `seenPast`, whom the camera looks through, and who is so left out of the picture: it hangs
/// within them, or beside their body under one who holds nothing else that is drawn, as a townsperson's name or quest
/// mark.
bool Names(const Object& canvas, const Object& seenPast) {
    if (canvas.IsWithin(seenPast))
        return true;
    const Ref<Object> holder = seenPast.Parent();
    if (!holder || !canvas.IsWithin(*holder))
        return false;
    return std::ranges::all_of(holder->GetComponentsInChildren<Renderer>(),
                               [&](const Ref<Renderer>& drawn) { return drawn->GetObject().IsWithin(seenPast); });
}

}  // namespace

bool NamesOneSeenPast(const Camera& camera, const Object& canvas) {
    return (camera.seenPast && Names(canvas, *camera.seenPast)) ||
           std::ranges::any_of(camera.alsoSeenPast,
                               [&](const Ref<Object>& other) { return other && Names(canvas, *other); });
}

Interface::Interface() {
    Input& input = Service<Input>();
    input.PointerChanged.Add(this, &Interface::OnPointer);
    input.KeyTyped.Add(this, [this](const KeyStroke& stroke) {
        if (focused)
            focused->Press(stroke);
    });
    input.TextTyped.Add(this, [this](const std::string& text) {
        if (focused)
            focused->Type(text);
    });
    Service<Graphics>().drawScreen.Add(this, &Interface::PaintScreen);
    Service<Graphics>().drawWorldUnder.Add(
        this, [this](const Camera& camera, DrawList& list) { PaintWorld(camera, list, true); });
    Service<Graphics>().drawWorld.Add(
        this, [this](const Camera& camera, DrawList& list) { PaintWorld(camera, list, false); });
    App().AddSystem(Phase::Input, [this] { Update(); }, "interface");
}

Interface::~Interface() = default;

const WidgetTree* Interface::Display() {
    const Clock& clock = Time();
    if (clock.phase < Phase::Layout || clock.phase > Phase::Present)
        return nullptr;
    const bool fresh = !display || (displayFrame != clock.frame && !DisplayStillHolds());
    displayFrame = clock.frame;
    if (fresh) {
        display = std::make_unique<WidgetTree>(ScreenTree());
        ++work.displaysListed;
        displayPainted = false;
        displayDigest = DescribeDisplay();
        displayDigestStale = false;
    } else if (displayMoved) {
        // Nothing that a layout reads has changed, so each widget keeps its size and only appears elsewhere.
        display->Refit(nullptr);
        display->SortByOrder();
    }
    if (fresh || displayMoved) {
        // The display is laid out anew every frame, nearly always listing the same objects in the same order, so
        // where each stands is worked out again only when that changes.
        const std::vector<WidgetTree::Entry>& entries = display->Entries();
        const auto objectOf = [](const WidgetTree::Entry& entry) -> const Object* { return entry.node->object; };
        if (!std::ranges::equal(entries, displayedObjects, {}, objectOf)) {
            displayed.clear();
            displayedObjects.clear();
            for (std::size_t index = 0; index < entries.size(); ++index) {
                displayed.emplace(objectOf(entries[index]), index);
                displayedObjects.push_back(objectOf(entries[index]));
            }
        }
    }
    displayMoved = false;
    return display.get();
}

const Appearance* Interface::InDisplay(const Object& object) {
    const WidgetTree* shown = Display();
    if (!shown)
        return nullptr;
    const auto found = displayed.find(&object);
    return found == displayed.end() ? nullptr : &shown->Entries()[found->second].appearance;
}

void Interface::DisplayChanged() {
    display.reset();
    displayMoved = false;
}

void Interface::DisplayMoved(Object& moved) {
    // Outside the span the kept display is not read until it has been checked again.
    const Clock& clock = Time();
    if (!display || displayFrame != clock.frame || clock.phase < Phase::Layout || clock.phase > Phase::Present)
        return;
    displayPainted = false;
    displayDigestStale = true;
    // One not listed is not drawn, nor is anything under it.
    const auto at = displayed.find(&moved);
    if (at == displayed.end())
        return;
    const Ref<Object> parent = moved.Parent();
    const auto above = parent ? displayed.find(parent.Get()) : displayed.end();
    if (above == displayed.end()) {
        displayMoved = true;
        return;
    }
    const Appearance parentLook = display->Entries()[above->second].appearance;
    display->Refit(at->second, parentLook, [this](const Object& object) { return displayed.at(&object); });
}

namespace {

/// Whether a canvas is one of those whose trees make up the display: shown on the screen and inside no other.
bool IsDisplayRoot(const Ref<Canvas>& canvas) {
    if (!canvas || !canvas->IsActiveAndEnabled() || canvas->inWorld)
        return false;
    const Ref<Object> parent = canvas->GetObject().Parent();
    return !parent || !parent->GetComponentInParents<Canvas>();
}

}  // namespace

WidgetTree Interface::ScreenTree() {
    WidgetTree tree;
    for (const Ref<Canvas>& canvas : canvases)
        if (IsDisplayRoot(canvas))
            tree.Add(canvas->GetObject());
    tree.SortByOrder();
    return tree;
}

void Interface::DescribeDisplayRoots(Fingerprint& fingerprint) {
    fingerprint.Add(Service<Screen>().Size());
    for (const Ref<Canvas>& canvas : canvases)
        if (IsDisplayRoot(canvas))
            fingerprint.Add(&canvas->GetObject(), canvas->GetObject().Structure());
}

std::uint64_t Interface::DescribeDisplay() {
    Fingerprint roots;
    DescribeDisplayRoots(roots);
    displayRoots = roots.value;
    Fingerprint all;
    display->DescribeShown(all);
    return all.value;
}

bool Interface::DisplayStillHolds() {
    if (displayDigestStale)
        return false;
    // Nothing under the roots was added, removed or destroyed, so every object and part that the kept trees name is
    // still there to be read.
    Fingerprint roots;
    DescribeDisplayRoots(roots);
    if (roots.value != displayRoots)
        return false;
    Fingerprint all;
    display->DescribeShown(all);
    return all.value == displayDigest;
}

WidgetTree Interface::ScreenTreeFrom(int fromOrder) {
    // A widget's order is the sum of its canvas's and of those around it, so only a tree that holds a shown canvas
    // whose sum reaches the order, with a control under it, can list a control at or above it. Laying out only those
    // trees keeps a check made while no window is open from laying out the whole display.
    std::vector<Object*> roots;
    for (const Ref<Canvas>& canvas : canvases) {
        if (!canvas || !canvas->IsActiveAndEnabled() || canvas->inWorld)
            continue;
        int order = 0;
        Object* root = nullptr;
        bool inWorld = false;
        for (Object* object = &canvas->GetObject(); object; object = object->Parent().Get())
            if (const Ref<Canvas> around = object->GetComponent<Canvas>()) {
                order += around->order;
                root = object;
                inWorld |= around->inWorld;
            }
        if (order < fromOrder || inWorld || std::ranges::find(roots, root) != roots.end())
            continue;
        // A window kept ready with its contents hidden has no control to show.
        const auto takesPresses = [](const Ref<PointerHandler>& handler) {
            return handler->IsEnabled() && handler->TakesPresses();
        };
        if (std::ranges::any_of(canvas->GetObject().GetComponentsInChildren<PointerHandler>(), takesPresses))
            roots.push_back(root);
    }
    WidgetTree tree;
    for (const Ref<Canvas>& canvas : canvases)
        if (canvas && std::ranges::find(roots, &canvas->GetObject()) != roots.end() && canvas->IsActiveAndEnabled())
            tree.Add(canvas->GetObject());
    tree.SortByOrder();
    return tree;
}

std::vector<Ref<Canvas>> Interface::WorldCanvases(const Camera& camera) {
    const Vec3 forward = camera.GetObject().Forward();
    const auto depth = [&](const Ref<Canvas>& canvas) {
        return glm::dot(canvas->Position() - camera.Position(), forward);
    };

    // One at or before the near plane would be drawn larger than the screen, or beside the eye, and cut.
    const float nearest = camera.orthographic ? 0 : camera.nearClip;
    std::vector<Ref<Canvas>> seen;
    for (const Ref<Canvas>& canvas : canvases)
        if (canvas && canvas->inWorld && canvas->IsActiveAndEnabled() && camera.Sees(canvas->GetObject().Layer()) &&
            depth(canvas) > nearest && canvas->WithinDrawDistance(camera) &&
            !NamesOneSeenPast(camera, canvas->GetObject()))
            seen.push_back(canvas);
    std::ranges::sort(seen, {}, [&](const Ref<Canvas>& canvas) { return std::pair(canvas->order, -depth(canvas)); });
    return seen;
}

void Interface::PaintScreen(DrawList& list) {
    const WidgetTree* shown = Display();
    if (!shown)
        return ScreenTree().Paint(list);
    if (!std::exchange(displayPainted, true)) {
        displayPaint.Clear();
        shown->Paint(displayPaint);
        ++work.displaysPainted;
        if (std::exchange(displayDigestStale, false))
            displayDigest = DescribeDisplay();
    }
    list.Append(displayPaint);
    list.transform = Mat4(1);
    list.clip.reset();
    if (!displayPaint.Batches().empty())
        list.blend = DrawList::Blend::Alpha;
}

void Interface::PaintWorld(const Camera& camera, DrawList& list, bool underSprites) {
    // A view paints under its sprites and then over them, each from the same canvases.
    const bool keptForThisView =
        !underSprites && seenUnderSprites.camera == &camera && seenUnderSprites.frame == Time().frame;
    std::vector<Ref<Canvas>> seen = keptForThisView ? std::move(seenUnderSprites.canvases) : WorldCanvases(camera);
    seenUnderSprites.camera = nullptr;
    seenUnderSprites.canvases.clear();
    for (const Ref<Canvas>& canvas : seen) {
        if ((canvas->order < 0) != underSprites)
            continue;
        std::optional<WidgetTree> fresh;
        const WidgetTree* tree = CanvasSpacing::TakeLaidOut(canvas->GetObject(), camera);
        if (!tree) {
            fresh.emplace().Add(canvas->GetObject(), nullptr, &camera);
            tree = &*fresh;
        }
        list.onTop = canvas->onTop;
        tree->Paint(list);
    }
    list.onTop = false;
    if (underSprites)
        seenUnderSprites = {&camera, Time().frame, std::move(seen)};
}

std::vector<Ref<Object>> Interface::ObjectsAt(Vec2 pixel) {
    const WidgetTree tree = ScreenTree();
    std::vector<Ref<Object>> objects;
    for (const WidgetTree::Entry* entry : tree.At(pixel))
        objects.emplace_back(entry->node->object);
    return objects;
}

bool Interface::IsPointerOverInterface() {
    return IsOverInterface(Service<Input>().PointerPosition());
}

bool Interface::ShowsControls(int fromOrder) {
    const Vec2 screen(Service<Screen>().Size());
    const auto takesPresses = [](WidgetPart* part) {
        const auto* handler = dynamic_cast<PointerHandler*>(part);
        return handler && handler->TakesPresses();
    };
    const WidgetTree tree = ScreenTreeFrom(fromOrder);
    return std::ranges::any_of(tree.Entries(), [&](const WidgetTree::Entry& entry) {
        const Appearance& shown = entry.appearance;
        if (shown.order < fromOrder || !shown.takesPointer || shown.alpha <= 0)
            return false;
        const std::optional<DrawList::Clip> area = ShownArea(shown);
        if (!area)
            return false;
        const Vec2 seen = glm::min(area->max, screen) - glm::max(area->min, Vec2(0));
        return seen.x > 0 && seen.y > 0 && std::ranges::any_of(entry.node->parts, takesPresses);
    });
}

Ref<Object> Interface::PressTargetAt(Vec2 pixel) {
    return FindTarget(Foremost(ObjectsAt(pixel)), &PointerHandler::TakesPresses);
}

std::vector<Interface::Visible> Interface::VisibleWidgets() {
    const Vec2 screen(Service<Screen>().Size());
    std::vector<Visible> visible;
    if (const Ref<Camera> camera = Camera::Main()) {
        for (const Ref<Canvas>& canvas : WorldCanvases(*camera)) {
            const Vec2 pixel(camera->WorldToScreen(canvas->Position()));
            if (glm::clamp(pixel, Vec2(0), screen) != pixel)
                continue;
            WidgetTree tree;
            tree.Add(canvas->GetObject());
            for (const auto& [node, appearance] : tree.Entries())
                if (appearance.alpha > 0)
                    visible.push_back({node->object, TextOf(*node), pixel, pixel, appearance.alpha});
        }
    }

    const WidgetTree tree = ScreenTree();
    for (const auto& [node, appearance] : tree.Entries()) {
        const std::optional<DrawList::Clip> area = ShownArea(appearance);
        if (!area)
            continue;
        const Vec2 min = glm::max(area->min, Vec2(0));
        const Vec2 max = glm::min(area->max, screen);
        if (appearance.alpha > 0 && min.x < max.x && min.y < max.y)
            visible.push_back({node->object, TextOf(*node), min, max, appearance.alpha});
    }
    return visible;
}

void Interface::SetFocused(Ref<TextInput> field) {
    focused = field;
    Service<Input>().SetTyping(static_cast<bool>(field));
}

void Interface::Update() {
    std::erase_if(canvases, [](const Ref<Canvas>& canvas) { return !canvas; });
    if (focused && !focused->CanBeUsed())
        focused->Blur();

    Input& input = Service<Input>();
    input.mouseCaptured = Service<Screen>().cursorLocked;
    if (const float notches = input.Value(Control::MouseScroll).x; notches != 0 && !input.mouseCaptured)
        FindTarget(Foremost(ObjectsAt(input.PointerPosition())),
                   [notches](PointerHandler& handler) { return handler.OnWheel(notches); });
}

void Interface::OnPointer(const Touch& touch) {
    if (touch.phase == TouchPhase::Began)
        return BeginPress(touch);

    const auto found = presses.find(touch.id);
    if (found == presses.end())
        return;
    Press& press = found->second;
    press.event.position = touch.position;
    press.event.delta = touch.delta;
    if (touch.delta != Vec2(0))
        MovePress(press);
    if (touch.phase == TouchPhase::Ended)
        EndPress(presses.extract(found).mapped());
}

bool Interface::HoldsPressWithin(const Object& widget) const {
    return std::ranges::any_of(presses, [&](const auto& held) {
        const Ref<Object>& pressed = held.second.pressed;
        return pressed && pressed->IsWithin(widget);
    });
}

void Interface::BeginPress(const Touch& touch) {
    const Ref<Object> hit = Foremost(ObjectsAt(touch.position));
    const Press press{{touch.id, touch.position, Vec2(0), touch.position},
                      FindTarget(hit, &PointerHandler::TakesPresses),
                      FindTarget(hit, &PointerHandler::TakesDrags)};
    if (focused && press.pressed != &focused->GetObject())
        focused->Blur();

    // One finger at a time to a widget, or two would click it twice.
    for (const auto& [id, other] : presses)
        if (press.pressed && other.pressed == press.pressed)
            return;
    presses[touch.id] = press;
    Send(press.pressed, &PointerHandler::TakesPresses, &PointerHandler::OnPointerDown, press.event);
}

void Interface::MovePress(Press& press) {
    if (!press.dragged)
        return;
    if (!press.dragging) {
        const float threshold = DragThreshold * static_cast<float>(Service<Screen>().Height());
        if (Length(press.event.position - press.event.pressPosition) < threshold && !DragsAtOnce(press.dragged))
            return;
        press.dragging = true;
        if (press.pressed != press.dragged)
            Send(std::exchange(press.pressed, {}), &PointerHandler::TakesPresses, &PointerHandler::OnPointerUp,
                 press.event);
        Send(press.dragged, &PointerHandler::TakesDrags, &PointerHandler::OnBeginDrag, press.event);
    }
    Send(press.dragged, &PointerHandler::TakesDrags, &PointerHandler::OnDrag, press.event);
}

void Interface::EndPress(const Press& press) {
    if (press.pressed && !press.dragging && PressTargetAt(press.event.position) == press.pressed)
        Send(press.pressed, &PointerHandler::TakesPresses, &PointerHandler::OnClick, press.event);
    // The release is owed even to what its click has just hidden.
    Send(press.pressed, &PointerHandler::TakesPresses, &PointerHandler::OnPointerUp, press.event, true);
    if (press.dragging)
        Send(press.dragged, &PointerHandler::TakesDrags, &PointerHandler::OnEndDrag, press.event);
}

}  // namespace engine
