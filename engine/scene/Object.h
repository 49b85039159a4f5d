#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/ShortList.h"

namespace engine {

class Component;
class DataNode;
class Scene;
struct OperationArgument;

/// Which pose an object keeps when it changes its parent.
enum class KeepPose { World, Local };
/// Whether a search also looks at inactive objects below the one it starts from.
enum class Inactive { Skip, Include };

/// A node of a scene: a name, a transform, ordered children and the components that give it behaviour.
/// Its parent or scene owns it; everyone else holds a `Ref`.
class Object final : public Referent {
public:
    /// An empty object under `parent`, or else in the active scene.
    static Ref<Object> Create(std::string name, Ref<Object> parent = {});
    ~Object() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    /// The names from the root down, for messages.
    std::string Path() const;
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    int Layer() const { return layer; }
    /// Asks the caches for what a pass over many objects' layers reads, ahead of reading it.
    void PrefetchLayer() const { __builtin_prefetch(&layer); }
    void SetLayer(int value);
    void SetLayerRecursively(int value);

    bool IsActiveSelf() const { return activeSelf; }
    /// Whether it and all its parents are active.
    bool IsActive() const { return activeInHierarchy; }
    void SetActive(bool value);

    /// Destroys it with its children at the end of this frame, or of the frame in which `delay` ends.
    void Destroy(float delay = 0);
    bool IsBeingDestroyed() const { return doomed; }

    Scene& GetScene() const { return *scene; }
    /// Makes it a root of `target`, keeping its pose in the world.
    void MoveToScene(Scene& target);
    /// Makes it a root that outlives scene changes.
    void MakePersistent();

    // Hierarchy

    Ref<Object> Parent() const { return parent; }
    Ref<Object> Root();
    /// Becomes the last child of `newParent`, at once; none makes it a root of its scene.
    void SetParent(Ref<Object> newParent, KeepPose keep = KeepPose::World);
    /// Whether it is `ancestor` or lies below it.
    bool IsWithin(const Object& ancestor) const;
    int ChildCount() const { return static_cast<int>(children.size()); }
    /// Empty if there is no such child.
    Ref<Object> Child(int index) const;
    /// A copy, so the loop over it may change the hierarchy.
    std::vector<Ref<Object>> Children() const;
    /// The child of that name; "A/B" goes down two levels.
    Ref<Object> Find(std::string_view path) const;
    /// Changes whenever a component or an object is added to or taken from this one or any below it, so that
    /// what was found by a search below can be kept until then.
    std::uint32_t Structure() const { return structure; }
    /// The nearest object of that name at any depth below.
    Ref<Object> FindDescendant(std::string_view wanted) const;
    int SiblingIndex() const;
    /// An index beyond the ends means first or last.
    void SetSiblingIndex(int index);

    // Transform

    Vec3 LocalPosition() const { return localPosition; }
    Quat LocalRotation() const { return localRotation; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vec3 value);
    void SetLocalRotation(Quat value);
    void SetLocalScale(Vec3 value);

    Vec3 Position() const;
    Quat Rotation() const;
    /// The product of its own and its parents' scales.
    Vec3 WorldScale() const;
    const Mat4& WorldMatrix() const;
    void SetPosition(Vec3 value);
    void SetRotation(Quat value);
    void SetPose(Vec3 position, Quat rotation);

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    void LookAt(Vec3 point);
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Components. `T` may be a base class or an interface.

    /// Adds a component. On an active object its creation hook runs before this returns.
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... arguments) {
        T* component = new T(std::forward<Args>(arguments)...);
        const Ref<T> added(component);
        Attach(component);
        return added;
    }
    /// Takes ownership of a component made elsewhere.
    void Attach(Component* component);

    template <class T>
    Ref<T> GetComponent() const {
        return First<T>(Reach::Self);
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> existing = GetComponent<T>();
        return existing ? existing : AddComponent<T>();
    }
    /// Looks at this object first, then at its parents.
    template <class T>
    Ref<T> GetComponentInParents() const {
        return First<T>(Reach::Parents);
    }
    /// Looks at this object first, then at its children, depth first.
    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return First<T>(Below(inactive));
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return All<T>(Reach::Self);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return All<T>(Below(inactive));
    }

    /// Hands each component of this object that is a `T` to `visit`, in order, without making a list of them. The
    /// visitor must neither add nor remove components.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const {
        for (const Match& match : Matches(&CastTo<T>))
            visit(*static_cast<T*>(match.component));
    }

    /// Calls a named operation on every component that has it; false if none does.
    bool Perform(std::string_view operation, const OperationArgument& argument);
    bool HasOperation(std::string_view operation) const;

    /// The description that this object was built from, if any.
    std::shared_ptr<const DataNode> source;
    /// On the root of a template's copy, that template's resource path.
    std::string templatePath;

private:
    friend class Component;
    friend class Scene;
    friend class World;

    enum class Reach { Self, Parents, ActiveChildren, AllChildren };
    using Cast = void* (*)(Component*);
    struct Match {
        void* component;
        Lifetime lifetime;
    };

    Object(std::string objectName, Scene& home) : name(std::move(objectName)), scene(&home) {}

    static Reach Below(Inactive inactive) {
        return inactive == Inactive::Include ? Reach::AllChildren : Reach::ActiveChildren;
    }
    template <class T, class From = Component>
    static void* CastTo(From* component) {
        return dynamic_cast<T*>(component);
    }
    template <class T>
    Ref<T> First(Reach reach) const {
        const Match match = Search(&CastTo<T>, reach, nullptr);
        return Ref<T>(static_cast<T*>(match.component), match.lifetime);
    }
    template <class T>
    std::vector<Ref<T>> All(Reach reach) const {
        std::vector<Match> matches;
        Search(&CastTo<T>, reach, &matches);
        std::vector<Ref<T>> found;
        for (const Match& match : matches)
            found.emplace_back(static_cast<T*>(match.component), match.lifetime);
        return found;
    }
    /// Returns the first match, or with `all` collects every one.
    Match Search(Cast cast, Reach reach, std::vector<Match>* all) const;
    /// The components of this object alone that the cast takes, in order. The answer is kept until a component
    /// comes or goes, since a cast that fails asks every class above the component's own whether it is the one.
    const std::vector<Match>& Matches(Cast cast) const;

    std::vector<std::unique_ptr<Object>>& Siblings() const;
    std::unique_ptr<Object> Detach();
    void Relink(Object* newParent, Scene& newScene, KeepPose keep);
    void SetSceneRecursively(Scene& value);
    void RefreshActive();
    void PropagateActive(std::vector<Ref<Component>>& affected);
    void Notify(void (Component::*hook)(), Reach reach);
    void MarkDoomed();
    void MarkMoved();
    /// Changes the structure of this object and of every one above it.
    void Restructure();
    void RefreshWorld() const;
    Mat4 LocalMatrix() const;

    std::string name;
    std::string tag;
    int layer = 0;
    Scene* scene;
    Object* parent = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::vector<std::unique_ptr<Component>> components;
    mutable std::vector<std::pair<Cast, std::vector<Match>>> matched;
    /// Where in `matched` a cast was last found, by a few bits of its address: the widgets ask each of their objects
    /// for several kinds every frame, and a long list would be read through for each. A place that no longer holds
    /// its cast is only a miss.
    mutable std::array<std::uint8_t, 8> matchedAt{};
    /// Those of its components that want to hear of each move.
    ShortList<Component*, 2> watchers;
    // The structure and the move's flags share a word, and so a cache line: a networked object that takes a sample
    // through its judge reads the one just before it moves.
    alignas(8) std::uint32_t structure = 0;
    // Beside the local pose, which a move has just written.
    mutable bool worldStale = true;
    /// Whether `localMatrix` lags behind the local pose. A child whose own pose stands while its parent moves, such
    /// as a sensor or a carried part, then needs only its parent's matrix to be brought up to date.
    mutable bool localStale = true;
    /// Whether it is among its parent's `freshChildren`.
    mutable bool listedFresh = false;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool doomed = false;
    bool ending = false;
    /// The children whose world poses have been worked out since this object last moved: only they need to hear
    /// of its next move, since the others are stale already and so is all below them.
    mutable ShortList<Object*, 2> freshChildren;

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1};
    mutable Mat4 worldMatrix;
    /// The local pose as a matrix; kept only for a child, since a root's is its world matrix.
    mutable Mat4 localMatrix;
    mutable Quat worldRotation;
    mutable Vec3 worldScale{1};
};

}  // namespace engine
