#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "engine/input/Input.h"
#include "engine/widgets/PointerEvents.h"

namespace engine {

class Camera;
class Canvas;
class TextInput;
class WidgetTree;

/// Whether `canvas` names anyone whom `camera` looks through, and so leaves out of its picture: such a name is not
/// drawn either.
bool NamesOneSeenPast(const Camera& camera, const Object& canvas);

/// All the canvases of an application, `Service<Interface>()`: it draws them, and takes pointers and keys
/// to their widgets.
class Interface : public Referent {
public:
    Interface();
    ~Interface();

    /// The objects that stop a pointer at that pixel, the foremost first.
    std::vector<Ref<Object>> ObjectsAt(Vec2 pixel);
    bool IsOverInterface(Vec2 pixel) { return !ObjectsAt(pixel).empty(); }
    /// For the first finger, or the mouse.
    bool IsPointerOverInterface();
    /// Whether anything on the screen, from that canvas order up, is waiting to be pressed.
    bool ShowsControls(int fromOrder);
    /// The object that a press at that pixel would go to, if any.
    Ref<Object> PressTargetAt(Vec2 pixel);
    /// Whether a press that is still held went down on that widget or on one within it.
    bool HoldsPressWithin(const Object& widget) const;

    /// A widget of which something is within the screen and its masks, though perhaps covered.
    struct Visible {
        Ref<Object> object;
        /// Empty for a widget without text.
        std::string text;
        /// The pixels it takes.
        Vec2 min, max;
        float alpha = 1;
    };
    /// From back to front, those in the world first.
    std::vector<Visible> VisibleWidgets();

    Ref<TextInput> Focused() const { return focused; }

    /// Running totals, by which one can see that a still screen costs nothing.
    struct Work {
        int widgetsLaidOut = 0;
        int textsShaped = 0;
        /// Times the display was listed, and painted, anew rather than kept from the frame before.
        int displaysListed = 0;
        int displaysPainted = 0;
        bool operator==(const Work&) const = default;
    } work;

    void PaintScreen(DrawList& list);

    /// The display as it stands, laid out once a frame for all that looks at it from the frame's layout to its
    /// painting: what the plates keep clear of, what points at things in the world, and the painting itself. Null
    /// before the frame's layout and between frames, when game code may change any widget. It and its painting are
    /// kept from the frame before while nothing that they were made from differs (`WidgetNode::DescribeShown`).
    const WidgetTree* Display();
    /// How an object of the display appears in `Display()`, if it is listed there.
    const Appearance* InDisplay(const Object& object);
    /// What changes a widget of the display after the frame's layout says so here: `DisplayChanged` for what a layout
    /// reads (a text, a size, a widget shown or hidden), `DisplayMoved` for a widget only moved, turned or scaled,
    /// which is placed again, with those under it, where it now stands without being laid out.
    void DisplayChanged();
    void DisplayMoved(Object& moved);

private:
    friend class Canvas;
    friend class TextInput;

    struct Press {
        PointerEvent event;
        Ref<Object> pressed, dragged;
        bool dragging = false;
    };

    void AddCanvas(Ref<Canvas> canvas) { canvases.push_back(canvas); }
    void SetFocused(Ref<TextInput> field);
    WidgetTree ScreenTree();
    /// Adds the canvases that the display is made of, and what their trees hold (`Object::Structure`).
    void DescribeDisplayRoots(Fingerprint& fingerprint);
    /// Whether the display kept from an earlier frame still shows all as it stands.
    bool DisplayStillHolds();
    std::uint64_t DescribeDisplay();
    /// As much of the screen's tree as can hold widgets of that order or above.
    WidgetTree ScreenTreeFrom(int fromOrder);
    std::vector<Ref<Canvas>> WorldCanvases(const Camera& camera);
    void PaintWorld(const Camera& camera, DrawList& list, bool underSprites);

    void Update();
    void OnPointer(const Touch& touch);
    void BeginPress(const Touch& touch);
    void MovePress(Press& press);
    void EndPress(const Press& press);

    std::vector<Ref<Canvas>> canvases;
    std::unique_ptr<WidgetTree> display;
    /// What the display was made from, the digest of its roots first, since they tell whether the rest can be read.
    std::uint64_t displayRoots = 0, displayDigest = 0;
    /// Moved since the digest was taken, and so to be described again once painted.
    bool displayDigestStale = false;
    /// The display's painting, kept with it.
    DrawList displayPaint;
    bool displayPainted = false;
    /// Where each object listed in `display` stands in its entries.
    std::unordered_map<const Object*, std::size_t> displayed;
    /// The objects that `displayed` was made for, in their order; kept while there is no display too.
    std::vector<const Object*> displayedObjects;
    std::uint64_t displayFrame = 0;
    bool displayMoved = false;
    /// The world canvases that a view's painting under its sprites found, for its painting over them: nothing that
    /// runs between the two changes a canvas.
    struct SeenCanvases {
        const Camera* camera = nullptr;
        std::uint64_t frame = 0;
        std::vector<Ref<Canvas>> canvases;
    } seenUnderSprites;
    std::map<int, Press> presses;
    Ref<TextInput> focused;
};

}  // namespace engine
