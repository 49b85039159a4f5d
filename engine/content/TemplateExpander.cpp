/*
 * Flattens a template document into one tree with no includes, parameters or repeats left to
 * resolve. Include copies a document, fills in its parameters and passes it to Expand, which
 * starts from the included template, if there is one, and lays the object's own keys over it with
 * Override. Children go through OverrideChild, which calls back into Override or Expand, so
 * nesting is resolved by recursion. The Expander's stack of open includes is what stops templates
 * that include each other.
 */
#include "engine/content/TemplateExpander.h"

#include <algorithm>

#include "engine/base/Decode.h"
#include "engine/base/Strings.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {

// Matches only a scalar that is a reference as a whole. An unknown name gives null, and so does
// `${name}`, which is looked up with its braces and left to the text replacement.
const DataNode* ValueFor(const DataNode& node, const DataNode& values) {
    return node.IsScalar() && node.Scalar().starts_with('$') ? values.Find(node.Scalar().substr(1)) : nullptr;
}

/// Replaces "$name" by that value, and "${name}" inside a text. A key whose value turns out null is dropped.
void Substitute(DataNode& node, const DataNode& values) {
    if (const DataNode* value = ValueFor(node, values)) {
        // The whole node is replaced, so a parameter can supply a map or a list as well as text.
        node = *value;
    } else if (node.IsScalar() && Contains(node.Scalar(), "${")) {
        for (const auto& [name, text] : values.Entries())
            if (text.IsScalar())
                node = node.WithScalar(ReplaceAll(node.Scalar(), "${" + name + "}", text.Scalar()));
    } else if (node.IsSequence()) {
        for (DataNode& item : node.EditItems())
            Substitute(item, values);
    } else if (node.IsMap()) {
        // This must precede the substitution, while the reference is still visible: with `tint`
        // null, `color: $tint` disappears as if it had never been written.
        std::erase_if(node.EditEntries(), [&](const DataNode::Entry& entry) {
            const DataNode* given = ValueFor(entry.value, values);
            return given && given->IsNull();
        });
        for (DataNode::Entry& entry : node.EditEntries()) {
            // Keys take parameters too. The key is wrapped in a scalar node so that the same
            // function can fill it.
            DataNode key = entry.value.WithScalar(entry.key);
            Substitute(key, values);
            entry.key = key.Scalar();
            Substitute(entry.value, values);
        }
    }
}

bool IsRemoval(const DataNode& node) {
    return node.IsScalar() && node.Scalar() == "remove";
}

DataNode& ChildrenOf(DataNode& object) {
    DataNode* children = object.Find("children");
    return children ? *children : object.Set("children", {});
}

/// The descendant at "A/B", or null.
DataNode* Descend(DataNode& object, std::string_view path) {
    // Once a step finds nothing, `found` stays null for the remaining names.
    DataNode* found = &object;
    for (const std::string& name : Split(path, '/')) {
        DataNode* children = found ? found->Find("children") : nullptr;
        found = children ? children->Find(name) : nullptr;
    }
    return found;
}

class Expander {
public:
    explicit Expander(Resources& source) : resources(source) {}

    DataNode Include(const DataNode& reference, const DataNode* arguments) {
        const std::string& path = reference.Scalar();
        const DataNode* document = resources.Document(path);
        if (!document)
            reference.Fail(fmt::format("there is no template \"{}\"", path));
        // If A includes B and B includes A, the stack holds A and B when A comes up again. Using a
        // template twice side by side is fine, as each is popped when done.
        if (std::ranges::count(including, path))
            reference.Fail(fmt::format("templates include each other: {} -> {}", Join(including, " -> "), path));

        // A copy, because the document is shared by everyone who asks Resources for it.
        DataNode body = *document;
        DataNode values = body.Find("parameters") ? body["parameters"] : DataNode();
        body.Erase("parameters");
        body.Erase("fragment");
        if (arguments) {
            // Arguments replace the defaults, and only declared parameters are accepted. Passing
            // null overrides a default and so drops the keys that refer to it.
            for (const auto& [name, value] : arguments->Entries()) {
                if (!values.Find(name))
                    value.Fail(fmt::format("\"{}\" has no such parameter", path));
                values.Set(name, value);
            }
        }
        // Done before Expand, so the `with` of a nested include already carries this template's
        // values.
        Substitute(body, values);

        including.push_back(path);
        DataNode expanded = Expand(body);
        including.pop_back();
        return expanded;
    }

private:
    DataNode Expand(const DataNode& object) {
        const DataNode* reference = object.Find("template");
        DataNode result = reference ? Include(*reference, object.Find("with")) : DataNode();
        Override(result, object);
        return result;
    }

    void Override(DataNode& object, const DataNode& changes) {
        // Read before the loop, since `changes` may bring a `slot` of its own. That one is meant
        // for whoever includes the result, not for the children added here.
        const DataNode* inheritedSlot = object.Find("slot");
        const std::string slot = inheritedSlot ? inheritedSlot->Scalar() : "";
        for (const auto& [key, value] : changes.Entries()) {
            if (key == "template" || (key == "with" && changes.Find("template")))
                continue;
            // A new key is copied as it stands. One already there is erased by `remove`, left
            // alone by null and merged with anything else.
            DataNode* existing = object.Find(key);
            if (key == "children")
                for (const auto& [name, child] : value.Entries())
                    OverrideChild(object, slot, name, child);
            else if (existing && IsRemoval(value))
                object.Erase(key);
            else if (!existing)
                object.Set(key, value);
            else if (!value.IsNull())
                existing->Merge(value);
        }
    }

    /// Changes the child that `name` leads to, or adds a new one, in the included template's slot if it has one.
    void OverrideChild(DataNode& object, const std::string& slot, const std::string& name, const DataNode& child) {
        // `Post` with a repeat of 3 becomes `Post1`, `Post2` and `Post3`. Numbered takes the
        // `repeat` key out, without which this would recurse for ever.
        if (const DataNode* count = child.Find("repeat")) {
            for (int n = 1; n <= Decode<int>(*count); ++n)
                OverrideChild(object, slot, name + std::to_string(n), Numbered(child, n));
            return;
        }

        const auto slash = name.rfind('/');
        const std::string leaf = name.substr(slash + 1);
        // `A/B` means B under A. A bare name goes to the object's own child if there is one, and
        // otherwise to the slot: with slot `Body/Shelf`, a new `Lamp` lands under `Body/Shelf`,
        // while `Body` itself is changed in place.
        const std::string home = slash != name.npos ? name.substr(0, slash) : Descend(object, name) ? "" : slot;
        DataNode* parent = home.empty() ? &object : Descend(object, home);
        if (!parent)
            child.Fail(fmt::format("there is no child \"{}\"", home));

        // An existing child is changed key by key, unless the new one names a template: then it is
        // replaced outright by the expanded child.
        DataNode* existing = Descend(*parent, leaf);
        if (existing && IsRemoval(child))
            ChildrenOf(*parent).Erase(leaf);
        else if (existing && !child.Find("template"))
            Override(*existing, child);
        else
            ChildrenOf(*parent).Set(leaf, Expand(child));
    }

    // `n` counts from 1 and `index` from 0. They fill the whole subtree, so in nested repeats the
    // outer numbers are put in first.
    static DataNode Numbered(DataNode child, int n) {
        DataNode values;
        values.Set("n", child.WithScalar(std::to_string(n)));
        values.Set("index", child.WithScalar(std::to_string(n - 1)));
        child.Erase("repeat");
        Substitute(child, values);
        return child;
    }

    Resources& resources;
    std::vector<std::string> including;
};

}  // namespace

DataNode ExpandTemplate(Resources& resources, const std::string& path) {
    // The document must exist, which Template::LoadResource checks beforehand. Its node is reused
    // as the reference so that failures have a node to point to.
    return Expander(resources).Include(resources.Document(path)->WithScalar(path), nullptr);
}

}  // namespace engine
