/*
 * Checks that ParseMarkup splits tagged text into plain characters and colour runs, and that a
 * label given malformed or oversized text still draws close to its place.
 */
#include "engine/widgets/text/Markup.h"
#include "tests/engine/widgets/WidgetTest.h"

using namespace engine;

namespace {

using MarkupTest = WidgetTest;

TEST_F(MarkupTest, ColoursNestAndWhatIsBrokenStaysText) {
    // The outer tag is never closed, so its colour runs on to the end. Begin and end index the
    // plain text, half-open: b is 1-2, c is 2-3 and d is 3-4.
    const MarkedText nested = ParseMarkup("a<color=#10203040>b<color=\"white\">c</color>d");
    EXPECT_EQ(nested.plain, "abcd");
    std::string runs;
    for (const auto& [begin, end, color] : nested.colors)
        runs += fmt::format("{}-{} {} ", begin, end, color.ToHex(true));
    EXPECT_EQ(runs, "1-2 10203040 2-3 FFFFFFFF 3-4 10203040 ");

    for (const char* text : {"<color=#12345>x", "<color=>", "<color=#-1-1-1>", "1 < 2 > 0", "<sprite", "<b>x</b>",
                             "<sprite name=\"../Theme/Window\">"})
        EXPECT_EQ(ParseMarkup(text).Readable(), text);
}

TEST_F(MarkupTest, HostileTextDrawsWithoutAWordInTheLog) {
    Show("  Words: {Widget: {size: [300, 80]}, Label: {}}");
    std::string piledUp = "a";
    for (int i = 0; i < 300; ++i)
        piledUp += "\u0301";
    for (const std::string& text : {std::string("\xff\xc3(\0x", 5), std::string(3000, 'W'), std::string(500, '\n'),
                                    piledUp, std::string("</color></color><sprite name=\"nothing\">\u202Eabc")}) {
        Get<Label>("Words")->text = text;
        DrawList list;
        Service<Interface>().PaintScreen(list);
        // A corner of the 300 by 80 widget is about 155 pixels from its middle, so 200 allows only
        // a small overhang.
        for (const DrawVertex& vertex : list.Vertices())
            ASSERT_LT(Length(Vec2(vertex.position) - Vec2(960, 540)), 200) << "it spills over: " << text.substr(0, 9);
    }
}

}  // namespace
