#pragma once

#include <memory>

#include "engine/content/ConfiguredAction.h"
#include "engine/widgets/PointerEvents.h"

namespace engine {

struct KeyStroke;

/// One line of text that a person edits, with a caret, a selection and the clipboard. It shows no markup
/// but inline pictures, each of which is edited, and counted, as one character.
class TextInput : public Pressable {
public:
    TextInput();
    ~TextInput() override;

    /// Shown, faintly, while it is empty.
    std::string placeholder;
    /// The most characters that can be typed; 0 for no limit. `SetText` is not bound by it.
    int limit = 0;
    /// Shows dots, and lets nothing be copied.
    bool password = false;
    /// Takes only digits, after an optional minus.
    bool integer = false;
    bool centered = false;
    std::string style = "Body";
    Edges padding{20, 0, 20, 0};
    /// Run when editing ends, before `EditEnded`.
    std::vector<ConfiguredAction> actions;

    FIELDS_WITH_BASE(Pressable, text, placeholder, limit, password, integer, centered, style, padding, actions)

    /// Raised for typing and for `SetText` alike, if the text changed.
    Event<const std::string&> Changed;
    /// Enter was pressed; the focus is then given up.
    Event<const std::string&> Submitted;
    /// The focus was lost, for whatever reason.
    Event<const std::string&> EditEnded;
    Event<bool> FocusChanged;

    const std::string& GetText() const { return text; }
    void SetText(std::string_view value);
    void SetTextSilently(std::string_view value);

    bool HasFocus() const;
    void Focus();
    void Blur();

    void DescribeLook(Fingerprint& fingerprint) const override;
    void Paint(DrawList& list, const Appearance& appearance) override;
    std::string ShownText() override;
    void OnPointerDown(const PointerEvent& event) override;
    bool TakesDrags() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

private:
    friend class Interface;
    struct Line;

    void OnDisable() override;
    void Type(std::string_view typed);
    void Press(const KeyStroke& stroke);
    void MoveCaret(std::size_t to, bool selecting);
    void ReplaceSelection(const std::string& with);
    Line& CurrentLine();
    /// Returns where the line starts, from the widget's centre.
    float SlideLine(Vec2 size);
    std::size_t PositionAt(Vec2 pixel);

    std::string text;
    /// Bytes into the text; the selection lies between them.
    std::size_t caret = 0, selectionStart = 0;
    double caretMovedAt = 0;
    float lineLeft = 0;
    std::unique_ptr<Line> line;
};

}  // namespace engine
