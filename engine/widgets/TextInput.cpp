/*
 * Edits one line of UTF-8 text through byte offsets that stand on caret stops, so that a letter
 * with its marks, or a picture tag, is passed and deleted as one. Keys, typing and the pointer
 * move `caret` and `selectionStart`; typing and deleting end in `ReplaceSelection`, which raises
 * `Changed`. For drawing and hit-testing, `CurrentLine` keeps a shaped copy whose offsets differ
 * from the text's, and `SlideLine` scrolls it. `Paint` reads `line` directly, so `SlideLine` has
 * to run first and bring it up to date.
 */
#include "engine/widgets/TextInput.h"

#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Theme.h"
#include "engine/widgets/text/TextView.h"

namespace engine {

REGISTER_COMPONENT(TextInput);

namespace {

/// Bounds what can be typed or pasted even where there is no limit, or where marks pile up on one letter.
constexpr std::size_t MostBytes = 4096;

/// The byte positions where a caret may stand, from 0 to the size.
std::vector<std::size_t> CaretStops(std::string_view text) {
    std::vector<std::size_t> stops;
    std::size_t tagEnd = 0;
    for (const std::size_t at : CharacterBoundaries(text)) {
        // A picture tag is one character, so the boundaries inside it, those before `tagEnd`, give
        // no stop.
        if (at < tagEnd)
            continue;
        stops.push_back(at);
        tagEnd = at + PictureTagLength(text.substr(at));
    }
    return stops;
}

std::size_t CountCharacters(std::string_view text) {
    return CaretStops(text).size() - 1;
}

std::size_t StopBefore(std::string_view text, std::size_t at) {
    const auto stops = CaretStops(text);
    // The first stop is 0, so for an `at` above 0 the lower bound is never the first element and
    // stepping back stays in range.
    return at == 0 ? 0 : *(std::ranges::lower_bound(stops, at) - 1);
}

std::size_t StopAfter(std::string_view text, std::size_t at) {
    const auto stops = CaretStops(text);
    return at >= text.size() ? text.size() : *std::ranges::upper_bound(stops, at);
}

/// What is drawn for a text. `shownAt` gets the place there of each of the stops.
MarkedText Shown(std::string_view text, std::span<const std::size_t> stops, bool masked,
                 std::vector<std::size_t>& shownAt) {
    MarkedText shown;
    // Gets one entry per stop, in bytes of the drawn text: a masked "ab" gives 0, 3 and 6, as a
    // dot takes three bytes.
    shownAt = {0};
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const std::string_view character = text.substr(stops[i], stops[i + 1] - stops[i]);
        if (masked) {
            shown.plain += "•";
        } else if (PictureTagLength(character) > 0) {
            shown.pictures.push_back({shown.plain.size(), ParseMarkup(character).pictures.front().name});
            shown.plain += MarkedText::Placeholder;
        } else {
            shown.plain += character;
        }
        shownAt.push_back(shown.plain.size());
    }
    return shown;
}

}  // namespace

/// The text as it is drawn.
struct TextInput::Line {
    // Members are initialised in the order of their declaration. `view` reads `stops` and fills
    // `shownAt`, so both have to stay declared above it.
    Line(const TextInput& field, std::uint64_t from)
        : fingerprint(from),
          stops(CaretStops(field.text)),
          view(field.text.empty() ? ParseMarkup(field.placeholder)
                                  : Shown(field.text, stops, field.password, shownAt)) {
        const TextStyle& look = Theme::Current().Style(field.style);
        size = view.Shape({look.font, look.size});
    }

    float XOf(std::size_t byte) const {
        const auto index = static_cast<std::size_t>(std::ranges::lower_bound(stops, byte) - stops.begin());
        return view.Block().PositionOf(shownAt[std::min(index, shownAt.size() - 1)]).x;
    }

    std::uint64_t fingerprint;
    std::vector<std::size_t> stops;
    std::vector<std::size_t> shownAt{0};
    TextView view;
    Vec2 size;
};

// Defined here, where `Line` is complete, because the `unique_ptr` needs that to delete it.
TextInput::TextInput() = default;
TextInput::~TextInput() = default;

void TextInput::SetText(std::string_view value) {
    // Compared with the stored result, since cleaning may turn a different input into the text
    // already there. Handlers get a copy, which stays the same if one of them sets the text again.
    const std::string before = text;
    SetTextSilently(value);
    if (text != before)
        Changed.Raise(std::string(text));
}

void TextInput::SetTextSilently(std::string_view value) {
    if (value == text)
        return;
    text = ToValidUtf8(value);
    // The old offsets may lie past the end of the new text, or inside one of its characters.
    MoveCaret(text.size(), false);
}

bool TextInput::HasFocus() const {
    return Service<Interface>().Focused() == this;
}

void TextInput::Focus() {
    if (HasFocus() || !IsActiveAndEnabled() || !CanBeUsed())
        return;
    // The other field ends its editing first, so its actions and events run before this one holds
    // the focus.
    if (const Ref<TextInput> other = Service<Interface>().Focused())
        other->Blur();
    Service<Interface>().SetFocused(this);
    MoveCaret(text.size(), false);
    FocusChanged.Raise(true);
}

void TextInput::Blur() {
    if (!HasFocus())
        return;
    // The focus goes before any callback runs: an action that disables this field or calls `Blur`
    // again stops at the check above, and editing ends once.
    Service<Interface>().SetFocused({});
    for (const ConfiguredAction& action : actions)
        Guarded("a text field's action", [&] { action.Invoke(); });
    EditEnded.Raise(std::string(text));
    FocusChanged.Raise(false);
}

void TextInput::OnDisable() {
    Pressable::OnDisable();
    if (!App().IsShuttingDown())
        Blur();
}

void TextInput::MoveCaret(std::size_t to, bool selecting) {
    caret = to;
    if (!selecting)
        selectionStart = to;
    caretMovedAt = Time().now;
}

void TextInput::Type(std::string_view typed) {
    // `from` and `to` refer to the members themselves, so they are used only before
    // `ReplaceSelection` moves the caret.
    const auto [from, to] = std::minmax(caret, selectionStart);
    const std::string before = text.substr(0, from);
    const std::string after = text.substr(to);
    // The cut may split a character, so the cleaning comes after it.
    const std::string valid = ToValidUtf8(typed.substr(0, MostBytes));
    const auto stops = CaretStops(valid);

    std::string taken;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const std::string character = valid.substr(stops[i], stops[i + 1] - stops[i]);
        const auto first = static_cast<unsigned char>(character[0]);
        const bool atStart = before.empty() && taken.empty();
        // A minus fits only at the very start, and nothing fits in front of one. Typing "1-2" into
        // an empty field leaves "12".
        const bool fitsNumber =
            character.size() == 1 && !after.starts_with('-') && (std::isdigit(first) || (first == '-' && atStart));
        if (first < ' ' || first == 0x7f || (integer && !fitsNumber))
            continue;
        // The whole text is counted anew, because a character may join its neighbours, as an
        // accent or the end of a picture tag does. With a limit of 5, pasting "xyz" after "abc"
        // takes "xy".
        std::string whole = before;
        whole.append(taken).append(character).append(after);
        if (whole.size() > MostBytes || (limit > 0 && CountCharacters(whole) > static_cast<std::size_t>(limit)))
            break;
        taken += character;
    }
    // If nothing was taken, the selection stays instead of being deleted.
    if (!taken.empty())
        ReplaceSelection(taken);
}

void TextInput::ReplaceSelection(const std::string& with) {
    const std::string before = text;
    const std::size_t from = std::min(caret, selectionStart);
    text.replace(from, std::max(caret, selectionStart) - from, with);
    MoveCaret(from + with.size(), false);
    if (text != before)
        Changed.Raise(std::string(text));
}

void TextInput::Press(const KeyStroke& stroke) {
    using enum Control;
    const std::size_t from = std::min(caret, selectionStart);
    const std::size_t to = std::max(caret, selectionStart);
    const bool collapses = from != to && !stroke.shift;
    const Control key = stroke.key;

    if (key == LeftArrow) {
        MoveCaret(collapses ? from : StopBefore(text, caret), stroke.shift);
    } else if (key == RightArrow) {
        MoveCaret(collapses ? to : StopAfter(text, caret), stroke.shift);
    } else if (key == Home || key == End) {
        MoveCaret(key == Home ? 0 : text.size(), stroke.shift);
    } else if (key == Backspace || key == Delete) {
        // Only `caret` moves, so the selection now spans one character for `ReplaceSelection` to
        // remove. Backspace at the start and Delete at the end leave it empty, and nothing
        // changes.
        if (from == to)
            caret = key == Backspace ? StopBefore(text, caret) : StopAfter(text, caret);
        ReplaceSelection("");
    } else if (key == Enter || key == Escape) {
        // Raised before `Blur`, so its handlers run ahead of the actions and `EditEnded`.
        if (key == Enter)
            Submitted.Raise(std::string(text));
        Blur();
    } else if (stroke.ctrl && key == A) {
        selectionStart = 0;
        MoveCaret(text.size(), true);
    } else if (stroke.ctrl && key == V) {
        Type(Service<Input>().Clipboard());
    } else if (stroke.ctrl && (key == C || key == X) && from != to && !password) {
        Service<Input>().SetClipboard(text.substr(from, to - from));
        if (key == X)
            ReplaceSelection("");
    }
}

TextInput::Line& TextInput::CurrentLine() {
    // The line is shaped again only when something it is built from has changed. Whether the text
    // is empty counts too, so that a text equal to the placeholder gets a line of its own.
    Fingerprint now;
    now.AddBytes(text.empty() ? placeholder : text);
    now.AddBytes(style);
    now.Add(password, text.empty());
    if (!line || line->fingerprint != now.value)
        line = std::make_unique<Line>(*this, now.value);
    return *line;
}

float TextInput::SlideLine(Vec2 size) {
    const Line& shown = CurrentLine();
    const float left = padding.left - size.x / 2;
    const float right = size.x / 2 - padding.right;
    if (shown.size.x <= right - left)
        return lineLeft = centered ? (left + right - shown.size.x) / 2 : left;

    // As little as keeps the caret in view.
    const float caretX = HasFocus() ? shown.XOf(caret) : 0;
    lineLeft = std::max(std::min(lineLeft, right - caretX), left - caretX);
    return lineLeft = std::max(std::min(lineLeft, left), right - shown.size.x);
}

std::size_t TextInput::PositionAt(Vec2 pixel) {
    const float x = GetWidget().ScreenToLocal(pixel).x - SlideLine(GetWidget().Size());
    const Line& shown = CurrentLine();
    return std::ranges::min(shown.stops, {}, [&](std::size_t stop) { return std::abs(shown.XOf(stop) - x); });
}

void TextInput::OnPointerDown(const PointerEvent& event) {
    // Read before `Focus` changes it: the first press only gives the focus, with the caret at the
    // end, and later presses place the caret.
    const bool hadFocus = HasFocus();
    Focus();
    if (hadFocus)
        MoveCaret(PositionAt(event.position), false);
}

void TextInput::OnDrag(const PointerEvent& event) {
    if (HasFocus())
        MoveCaret(PositionAt(event.position), true);
}

// The blink goes in as on or off, so it does not alter the fingerprint every frame. Its 0.6 has to
// match the one in `Paint`.
void TextInput::DescribeLook(Fingerprint& fingerprint) const {
    Pressable::DescribeLook(fingerprint);
    fingerprint.AddBytes(text);
    fingerprint.AddBytes(placeholder);
    fingerprint.AddBytes(style);
    fingerprint.Add(password, centered, padding, caret, selectionStart, lineLeft, HasFocus());
    // The caret blinks while the field has the focus.
    if (HasFocus())
        fingerprint.Add(std::fmod(Time().now - caretMovedAt, 1.0) < 0.6);
}

void TextInput::Paint(DrawList& list, const Appearance& appearance) {
    constexpr float CaretWidth = 2.5f;
    Appearance inside = appearance;
    const Vec2 half = appearance.size / 2.0f;
    // Wider than the padding by the caret's width on both sides, so that a caret at the very end
    // of the line is not cut off.
    inside.ClipTo(-half + Vec2(padding.left - CaretWidth, 0), half - Vec2(padding.right - CaretWidth, 0));
    list.clip = inside.clip;

    const float left = SlideLine(appearance.size);
    const Line& shown = *line;
    const float top = shown.size.y / 2;
    if (HasFocus()) {
        const Color accent = Theme::Current().accent;
        const float x = left + shown.XOf(caret);
        const float start = left + shown.XOf(selectionStart);
        if (caret != selectionStart)
            list.AddQuad(nullptr, {std::min(x, start), -top}, {std::max(x, start), top},
                         appearance.Tint(accent.WithAlpha(0.35f)));
        else if (std::fmod(Time().now - caretMovedAt, 1.0) < 0.6)
            list.AddQuad(nullptr, {x, -top}, {x + CaretWidth, top}, appearance.Tint(accent));
    }
    const Color color = Theme::Current().Style(style).color;
    line->view.Paint(list, appearance, {left, top}, text.empty() ? color.WithAlpha(0.4f) : color, 0);
}

std::string TextInput::ShownText() {
    return CurrentLine().view.Block().Marked().Readable();
}

}  // namespace engine
