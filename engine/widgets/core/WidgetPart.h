#pragma once

#include <cstring>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/widgets/Widget.h"

namespace engine {

struct WidgetNode;

/// A digest of everything that a layout depends on. Every widget shown is digested each time the interface is looked
/// at, so it takes eight bytes a step, inline; each step changes the digest for any change of those bytes.
class Fingerprint {
public:
    template <class... Values>
    void Add(const Values&... values) {
        (AddValue(values), ...);
    }
    void AddBytes(std::string_view bytes) {
        Mix(bytes.size());
        std::size_t done = 0;
        for (; done + sizeof(std::uint64_t) <= bytes.size(); done += sizeof(std::uint64_t))
            Mix(Word(bytes.data() + done, sizeof(std::uint64_t)));
        if (done < bytes.size())
            Mix(Word(bytes.data() + done, bytes.size() - done));
    }

    std::uint64_t value = 1;

private:
    template <class Value>
    void AddValue(const Value& one) {
        if constexpr (sizeof one <= sizeof(std::uint64_t))
            Mix(Word(reinterpret_cast<const char*>(&one), sizeof one));
        else
            AddBytes({reinterpret_cast<const char*>(&one), sizeof one});
    }
    static std::uint64_t Word(const char* bytes, std::size_t count) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, count);
        return word;
    }
    void Mix(std::uint64_t word) {
        value = (value ^ word) * 0x9E3779B97F4A7C15u;
        value ^= value >> 32;
    }
};

/// Where and how a widget appears. Children start from their parent's.
struct Appearance {
    /// From units about the widget's centre to screen pixels, or to the world.
    Mat4 frame{1.0f};
    Vec2 size{0};
    /// How finely text is painted.
    float pixelsPerUnit = 1;
    bool inWorld = false;
    float alpha = 1;
    /// Below 1 inside a pressed or disabled control.
    float brightness = 1;
    std::optional<DrawList::Clip> clip;
    /// Half the size of a rectangle, about the centre, that the children are clipped to.
    std::optional<Vec2> childClip;
    bool takesPointer = true;
    bool interactable = true;
    int order = 0;

    Color Tint(Color color) const;
    Vec2 ToScreen(Vec2 local) const;
    Vec2 ToLocal(Vec2 pixel) const;
    /// Narrows `clip` to a rectangle about the widget's centre.
    void ClipTo(Vec2 min, Vec2 max);
};

/// A component that gives a widget a look, a layout or a behaviour. Its hooks are called only when the
/// interface is drawn, pointed at or asked about, so a side that does none of that pays nothing.
class WidgetPart : public Component {
public:
    Widget& GetWidget() const { return WidgetOf(GetObject()); }

    /// Adds the fields that the three hooks below read.
    virtual void Describe(Fingerprint&) const {}
    virtual float ContentWidth(WidgetNode&) { return 0; }
    virtual float ContentHeight(WidgetNode&, float /*width*/) { return 0; }
    /// True for a part that places the children without an anchor, in `Arrange`.
    virtual bool IsLayout() const { return false; }
    virtual void Arrange(WidgetNode&, Vec2 /*size*/) {}

    /// Adds the fields that `Style` and `Paint` read beyond those of `Describe`: the display is painted again only when
    /// the digest of these, of `Describe`'s and of the objects' poses differs from the one it was painted from.
    virtual void DescribeLook(Fingerprint&) const {}
    /// Changes how the widget and its children appear.
    virtual void Style(Appearance&) const {}
    virtual void Paint(DrawList&, const Appearance&) {}
    /// True when a pointer stops at this widget.
    virtual bool BlocksPointer() const { return false; }
    /// What a person reads here.
    virtual std::string ShownText() { return {}; }
};

}  // namespace engine
