// Draws a screen's template to a PNG file, without the game behind it.

#include "engine/base/MainLoop.h"
#include "engine/base/Strings.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Registry.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Widgets.h"

using namespace engine;

namespace {

constexpr const char* Usage = R"(usage: tavrin-preview TEMPLATE FILE.png [CHANGE...]
  2400x1080          the screen's size (default 1280x720)
  +Name  -Name       shows an object with its parents, or hides it
  Name=some text     sets a label's text
  Name:Template*12   adds copies of a template under an object)";

/// Takes out the game's components, and the actions that would call them.
void KeepEngineParts(DataNode& object) {
    if (!object.IsMap())
        return;
    // A key that starts with a capital is taken as a component type, without what follows a '~':
    // "Image~2" is looked up as "Image". The lookup throws DataError for a type it does not
    // accept, and that drops the entry. Other keys stay.
    std::erase_if(object.EditEntries(), [](const DataNode::Entry& entry) {
        try {
            if (std::isupper(static_cast<unsigned char>(entry.key[0])))
                ComponentTypeNamed(entry.key.substr(0, entry.key.find('~')), entry.value);
            return false;
        } catch (const DataError&) {
            return true;
        }
    });
    for (auto& [key, value] : object.EditEntries()) {
        if (key == "children" && value.IsMap())
            for (DataNode::Entry& child : value.EditEntries())
                KeepEngineParts(child.value);
        else if (value.Find("actions"))
            value.Erase("actions");
    }
}

void Build(const std::string& path, Ref<Object> parent) {
    const TemplatePtr original = Service<Resources>().Require<Template>(path);
    // The edits go into a copy, because the template's own description is shared with whoever else
    // requires it.
    const auto description = std::make_shared<DataNode>(*original->Description());
    KeepEngineParts(*description);
    BuildInactive(description, original->Name(), parent)->SetActive(true);
}

void Apply(const std::string& change, Object& root) {
    // Throws on an unknown name, so a misspelt change ends the run instead of being skipped.
    const auto find = [&](const std::string& name) {
        const Ref<Object> found = root.FindDescendant(name);
        return found ? found : throw std::runtime_error(fmt::format("there is no object \"{}\"", name));
    };
    // Only the first mark splits the change: "Title=Time: 5" sets the text "Time: 5" on Title.
    const std::size_t mark = change.find_first_of("=:");
    int width = 0;
    int height = 0;
    // The size is tried first, so a name that begins like "12x5" is read as a size.
    if (std::sscanf(change.c_str(), "%dx%d", &width, &height) == 2) {
        Service<Screen>().SetSize(width, height);
    } else if (change.starts_with('+')) {
        for (Ref<Object> shown = find(change.substr(1)); shown; shown = shown->Parent())
            shown->SetActive(true);
    } else if (change.starts_with('-')) {
        find(change.substr(1))->SetActive(false);
    } else if (mark == std::string::npos) {
        throw std::runtime_error(Usage);
    } else if (change[mark] == '=') {
        // Hidden labels are included, so a text can be set before a later change shows the object.
        find(change.substr(0, mark))->GetComponentInChildren<Label>(Inactive::Include)->text = change.substr(mark + 1);
    } else {
        // "List:Row*12" gives "Row" and "12" and builds twelve copies under List; without a '*' it
        // builds one, and a count of zero or less builds none.
        const std::vector<std::string> copies = Split(change.substr(mark + 1), '*');
        for (int left = copies.size() > 1 ? std::stoi(copies[1]) : 1; left > 0; --left)
            Build(copies.at(0), find(change.substr(0, mark)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    return RunProgram([&] {
        if (argc < 3)
            throw std::runtime_error(Usage);

        Application application({.devices = Devices::Offscreen});
        const Application::Scope scope(application);
        const Ref<Object> root = Object::Create("Preview");
        root->AddComponent<Canvas>();
        root->AddComponent<Image>()->color = Color::FromBytes(84, 112, 92);
        Build(argv[1], root);
        // Changes run in the order given, after the template is built, so a later one can name an
        // object that an earlier one added.
        for (const std::string change : std::span(argv + 3, argv + argc))
            Apply(change, *root);

        // The screenshot shows what this frame drew, so every change has to come before it.
        application.RunFrame(0.02f);
        if (!Service<Graphics>().Screenshot().SavePng(argv[2]))
            throw std::runtime_error(fmt::format("cannot write {}", argv[2]));
    });
}
