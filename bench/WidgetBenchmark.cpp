/*
 * Times how long a window with a scrolling grid of items takes to turn into a draw list. Run
 * builds the window under a canvas, fills the grid, and paints the screen into one list again and
 * again. The first paint is reported apart from the median of 200 more, between which nothing
 * changes.
 */
#include "bench/Benchmark.h"
#include "engine/content/Template.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Widgets.h"

using namespace engine;

namespace {

void Run(const bench::Arguments& arguments) {
    Application application;
    const Application::Scope scope(application);
    const Ref<Object> canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    const Ref<ScrollView> bag = Instantiate<ScrollView>("UI/ScrollGrid", {Instantiate("UI/FullWindow", {canvas})});
    const int items = bench::Option(arguments, "--items", 200);
    // Each item gets a different text, its own number, so no two labels are alike.
    for (int i = 0; i < items; ++i)
        Instantiate("UI/ItemFrame", {bag->Content()})->GetComponentInChildren<Label>()->text = std::to_string(i);

    DrawList list;
    const auto paint = [&] {
        // The same list is emptied and filled again, so each paint starts from nothing while the
        // list object is reused.
        list.Clear();
        Service<Interface>().PaintScreen(list);
    };
    // The first paint meets widgets that were never painted before, so it is no part of the
    // median.
    const double first = bench::Milliseconds(paint);
    std::vector<double> still(200);
    std::ranges::generate(still, [&] { return bench::Milliseconds(paint); });
    fmt::print("a bag of {} items: first frame {:.1f} ms, a still frame {:.2f} ms\n", items, first,
               bench::Percentile(still, 0.5));
}

REGISTER_BENCHMARK("widgets", "the cost of turning a full window into triangles [--items N]", Run);

}  // namespace
