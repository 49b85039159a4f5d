/*
 * Keeps a tree in which a parent's `children` or a scene's `roots` owns each node, while the raw
 * `parent` pointer only looks back up. World poses are lazy: a setter marks them stale through
 * MarkMoved, and the next read works them out through RefreshWorld. An object whose pose is fresh
 * has a fresh parent that lists it in `freshChildren`. Changes of parent or scene go through
 * Relink, which calls hooks once the tree is whole again. Component searches share the answers
 * kept by Matches. Destroy only marks and queues; World takes the tree apart later.
 */
#include "engine/scene/Object.h"

#include <algorithm>
#include <array>
#include <deque>

#include "engine/base/Strings.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

Task<void> DestroyAfter(Object& object, float seconds) {
    co_await Delay(seconds);
    object.Destroy();
}

/// Divides where it can, so that a parent scaled to nothing leaves its children finite.
Vec3 Unscale(Vec3 value, Vec3 scale) {
    // (6, 5, 4) by a scale of (2, 0, 4) gives (3, 5, 1): the axis without scale passes through.
    for (int axis = 0; axis < 3; ++axis)
        value[axis] = scale[axis] == 0 ? value[axis] : value[axis] / scale[axis];
    return value;
}

}  // namespace

Ref<Object> Object::Create(std::string name, Ref<Object> parent) {
    Scene& scene = parent ? parent->GetScene() : Service<World>().ActiveScene();
    auto* object = new Object(std::move(name), scene);
    object->parent = parent.Get();
    // Siblings() chooses the owning list by `parent`, so that must be set first.
    object->Siblings().emplace_back(object);
    if (parent) {
        parent->Restructure();
        // Copied without RefreshActive, since a new object has no components whose hooks would
        // need to run.
        object->activeInHierarchy = parent->activeInHierarchy;
        object->doomed = parent->doomed;
        parent->Notify(&Component::OnChildrenChanged, Reach::Self);
    }
    return object;
}

// Defined here, where Component is a complete type, as deleting the owned components requires.
Object::~Object() = default;

void Object::Restructure() {
    // The counter may wrap around, so a kept value is to be compared for equality, not for order.
    for (Object* changed = this; changed; changed = changed->parent)
        ++changed->structure;
}

std::string Object::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

void Object::SetLayer(int value) {
    if (value < 0 || value > 31)
        throw std::out_of_range("a layer is a number from 0 to 31");
    // The exchange stores the new layer and yields the old one, so the hooks run only on a real
    // change and already see the new value.
    if (std::exchange(layer, value) != value)
        Notify(&Component::OnLayerChanged, Reach::Self);
}

// A number out of range throws at the first object, before any layer has changed.
void Object::SetLayerRecursively(int value) {
    SetLayer(value);
    for (const auto& child : children)
        child->SetLayerRecursively(value);
}

void Object::SetActive(bool value) {
    if (std::exchange(activeSelf, value) == value)
        return;
    RefreshActive();
    // The parent hears of it even if it is inactive itself, when RefreshActive finds nothing to
    // change.
    if (parent)
        parent->Notify(&Component::OnChildrenChanged, Reach::Self);
}

void Object::RefreshActive() {
    // All flags change before any hook runs, so that hooks see a consistent tree.
    std::vector<Ref<Component>> affected;
    PropagateActive(affected);
    // A hook may do away with a component further down the list, so each reference is tested when
    // its turn comes.
    for (const Ref<Component>& component : affected)
        if (component)
            component->RefreshLifeCycle();
}

// Stops where the flag stays as it was, because what lies below depends on the rest of the tree
// only through it. Under a parent switched off, a child that was already off by itself is passed
// over with its whole subtree. Components are gathered parents first.
void Object::PropagateActive(std::vector<Ref<Component>>& affected) {
    const bool active = activeSelf && !ending && (!parent || parent->activeInHierarchy);
    if (std::exchange(activeInHierarchy, active) == active)
        return;
    for (const auto& component : components)
        affected.emplace_back(*component);
    for (const auto& child : children)
        child->PropagateActive(affected);
}

void Object::Notify(void (Component::*hook)(), Reach reach) {
    // All() makes a list before the first hook runs, so a hook may add components or children
    // without disturbing the loop.
    for (const Ref<Component>& component : All<Component>(reach))
        if (component && component->created)
            component->RunHook(hook);
}

// A delay of zero or less queues the object at once. It stays in the tree, with its components,
// until World::DestroyDoomed gets to it.
void Object::Destroy(float delay) {
    if (delay > 0) {
        DestroyAfter(*this, delay).Forget();
        return;
    }
    MarkDoomed();
    Service<World>().doomedObjects.emplace_back(this);
}

void Object::MarkDoomed() {
    doomed = true;
    for (const auto& child : children)
        child->MarkDoomed();
}

void Object::MoveToScene(Scene& target) {
    // Even a root that is already in `target` is taken out and put back, and so becomes the last
    // one there.
    Relink(nullptr, target, KeepPose::World);
}

void Object::MakePersistent() {
    MoveToScene(Service<World>().PersistentScene());
}

Ref<Object> Object::Root() {
    return parent ? parent->Root() : Ref<Object>(this);
}

void Object::SetParent(Ref<Object> newParent, KeepPose keep) {
    // Returning here also keeps its place among its siblings, which Relink would change to the
    // last.
    if (newParent.Get() == parent)
        return;
    // IsWithin counts the object itself too. Without this test a cycle would own itself, out of
    // reach of every scene.
    if (newParent && newParent->IsWithin(*this))
        throw std::logic_error(Path() + " cannot become its own descendant");
    Relink(newParent.Get(), newParent ? *newParent->scene : *scene, keep);
}

void Object::Relink(Object* newParent, Scene& newScene, KeepPose keep) {
    if (ending)
        return;
    // The world pose is read while the old parent still stands, since it can't be worked out from
    // the new one.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    const Ref<Object> oldParent = parent;

    // Detach and the first Restructure need the old `parent`: the one to find the owning list, the
    // other to reach the old ancestors. The second Restructure below reaches the new ones.
    std::unique_ptr<Object> self = Detach();
    if (parent)
        parent->Restructure();
    parent = newParent;
    SetSceneRecursively(newScene);
    Siblings().push_back(std::move(self));
    Restructure();
    if (keep == KeepPose::World) {
        // Under an unrotated parent at x = 10 with scale 2, a world x of 14 becomes a local x of
        // 2, and a world scale of 3 becomes 1.5.
        localPosition = parent ? parent->InverseTransformPoint(position) : position;
        localRotation = parent ? glm::conjugate(parent->Rotation()) * rotation : rotation;
        localScale = parent ? Unscale(scale, parent->WorldScale()) : scale;
        localStale = true;
    }
    // Needed even if the world pose is kept: reading it above made it fresh, but Detach took it
    // off the old parent's list. Left fresh and unlisted, it would miss the new parent's moves.
    MarkMoved();

    RefreshActive();
    Notify(&Component::OnParentChanged, Reach::AllChildren);
    for (const Ref<Object>& changed : {oldParent, Ref<Object>(newParent)})
        if (changed)
            changed->Notify(&Component::OnChildrenChanged, Reach::Self);
}

// `parent` must already be the new one. The flag is settled from the top down, since each child
// looks at its parent's.
void Object::SetSceneRecursively(Scene& value) {
    scene = &value;
    // What is taken out from under a doomed parent lives on, unless it was itself asked to go.
    if (doomed)
        doomed = (parent && parent->doomed) || std::ranges::count(Service<World>().doomedObjects, Ref<Object>(this));
    for (const auto& child : children)
        child->SetSceneRecursively(value);
}

std::vector<std::unique_ptr<Object>>& Object::Siblings() const {
    return parent ? parent->children : scene->roots;
}

// Leaves `parent` and `scene` as they were. The result is the sole owner, so dropping it deletes
// the object with its subtree.
std::unique_ptr<Object> Object::Detach() {
    if (std::exchange(listedFresh, false))
        std::erase(parent->freshChildren, this);
    const auto place = Siblings().begin() + SiblingIndex();
    std::unique_ptr<Object> self = std::move(*place);
    Siblings().erase(place);
    return self;
}

// Climbs from the object, so the cost grows with its depth and not with the size of the ancestor's
// tree.
bool Object::IsWithin(const Object& ancestor) const {
    return this == &ancestor || (parent && parent->IsWithin(ancestor));
}

Ref<Object> Object::Child(int index) const {
    return index >= 0 && index < ChildCount() ? children[index].get() : nullptr;
}

std::vector<Ref<Object>> Object::Children() const {
    std::vector<Ref<Object>> refs;
    refs.reserve(children.size());
    for (const auto& child : children)
        refs.emplace_back(*child);
    return refs;
}

// For "A/B" the slash is at 1: "A" is sought here and "B" below it. Only the first child named "A"
// is followed; if a second one holds the "B", the result is empty.
Ref<Object> Object::Find(std::string_view path) const {
    const auto slash = path.find('/');
    for (const auto& child : children)
        if (child->name == path.substr(0, slash))
            return slash == path.npos ? Ref<Object>(*child) : child->Find(path.substr(slash + 1));
    return {};
}

Ref<Object> Object::FindDescendant(std::string_view wanted) const {
    // Goes level by level, so a child is found before a grandchild of the same name. The object
    // itself is not compared.
    for (std::deque<const Object*> open{this}; !open.empty(); open.pop_front()) {
        for (const auto& child : open.front()->children) {
            if (child->name == wanted)
                return *child;
            open.push_back(child.get());
        }
    }
    return {};
}

int Object::SiblingIndex() const {
    const auto& siblings = Siblings();
    // From the back, where whatever comes and goes often is found.
    int index = static_cast<int>(siblings.size()) - 1;
    // Has no lower bound: the object must be in its list, which is not so between Detach and
    // putting it back.
    while (siblings[index].get() != this)
        --index;
    return index;
}

void Object::SetSiblingIndex(int index) {
    std::unique_ptr<Object> self = Detach();
    auto& siblings = Siblings();
    // The size is taken after Detach. With A, B, C, D, moving A to 9 clamps to 3 and gives B, C,
    // D, A; moving it to 1 gives B, A, C, D.
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), std::move(self));
    // Its pose is the same, so it is still fresh if it was.
    if (parent && !worldStale && !std::exchange(listedFresh, true))
        parent->freshChildren.push_back(this);
    if (parent)
        parent->Notify(&Component::OnChildrenChanged, Reach::Self);
}

void Object::MarkMoved() {
    // If it was stale already, so is everything below, and its watchers have been told; they hear
    // of the next move only after the pose has been read again.
    if (std::exchange(worldStale, true))
        return;
    // A figure that moves in every frame pays only for those of its parts whose poses were read since.
    for (std::size_t i = 0; i < freshChildren.size(); ++i) {
        Object* child = freshChildren[i];
        // A child going stale leaves the list, and RefreshWorld enters it again when its pose is
        // next read.
        child->listedFresh = false;
        child->MarkMoved();
    }
    freshChildren.clear();
    for (std::size_t i = 0; i < watchers.size(); ++i)
        watchers[i]->OnMoved();
}

Mat4 Object::LocalMatrix() const {
    return PoseMatrix(localPosition, localRotation, localScale);
}

void Object::RefreshWorld() const {
    if (!std::exchange(worldStale, false))
        return;
    worldRotation = localRotation;
    worldScale = localScale;
    // A root leaves `localStale` alone, so its `localMatrix` is worked out only once it has a
    // parent.
    if (!parent) {
        worldMatrix = LocalMatrix();
        return;
    }
    if (std::exchange(localStale, false))
        localMatrix = LocalMatrix();
    // This call also brings the parent's rotation and scale up to date, which are read directly
    // below. With the parent at x = 10 and scale 2, a local x of 3 lands at 16.
    worldMatrix = parent->WorldMatrix() * localMatrix;
    if (!std::exchange(listedFresh, true))
        parent->freshChildren.push_back(const_cast<Object*>(this));
    worldRotation = parent->worldRotation * worldRotation;
    // Multiplied axis by axis, so the shear that a rotated child gets from an unevenly scaled
    // parent shows only in the matrix.
    worldScale *= parent->worldScale;
}

void Object::SetLocalPosition(Vec3 value) {
    if (std::exchange(localPosition, value) == value)
        return;
    localStale = true;
    MarkMoved();
}

void Object::SetLocalRotation(Quat value) {
    if (value == localRotation)
        return;
    // Kept at unit length, because the conjugate serves as the inverse wherever a rotation is
    // undone.
    localRotation = glm::normalize(value);
    localStale = true;
    MarkMoved();
}

void Object::SetLocalScale(Vec3 value) {
    if (std::exchange(localScale, value) == value)
        return;
    localStale = true;
    MarkMoved();
}

// Poses are read far more often than they change: the test is made here, and the call only when it is due.
const Mat4& Object::WorldMatrix() const {
    if (worldStale)
        RefreshWorld();
    return worldMatrix;
}

Vec3 Object::Position() const {
    // The fourth column of the matrix holds the translation.
    return WorldMatrix()[3];
}

Quat Object::Rotation() const {
    if (worldStale)
        RefreshWorld();
    return worldRotation;
}

Vec3 Object::WorldScale() const {
    if (worldStale)
        RefreshWorld();
    return worldScale;
}

void Object::SetPosition(Vec3 value) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

void Object::SetRotation(Quat value) {
    SetLocalRotation(parent ? glm::conjugate(parent->Rotation()) * value : value);
}

void Object::SetPose(Vec3 position, Quat rotation) {
    // The order is free, as both are converted by the parent's pose alone. The second finds the
    // pose stale already and tells nobody again, unless it was read in between.
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Object::Forward() const {
    return Rotation() * Axis::Forward;
}

Vec3 Object::Right() const {
    return Rotation() * Axis::Right;
}

Vec3 Object::Up() const {
    return Rotation() * Axis::Up;
}

void Object::LookAt(Vec3 point) {
    // From its own position there is no direction to look in, so the rotation stays.
    if (point != Position())
        SetRotation(LookRotation(point - Position()));
}

Vec3 Object::TransformPoint(Vec3 local) const {
    return WorldMatrix() * Vec4(local, 1);
}

// Undoes one pose after another from the root down, using local values only. No matrix is
// inverted, so a zero scale does no harm: with a parent at x = 10 and scale 2, a world x of 16
// gives 12 - 6 = 3 in the parent's space.
Vec3 Object::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return Unscale(glm::conjugate(localRotation) * (inParent - localPosition), localScale);
}

void Object::Attach(Component* component) {
    components.emplace_back(component);
    Restructure();
    // Kept answers lack the new component. They must go before RefreshLifeCycle, whose hooks may
    // search for it.
    matched.clear();
    component->object = this;
    component->RefreshLifeCycle();
}

// With `all`, the calls on children return an empty match, which keeps the loop going through the
// whole subtree. The starting object is searched even if it is inactive; only those below are
// tested.
Object::Match Object::Search(Cast cast, Reach reach, std::vector<Match>* all) const {
    const std::vector<Match>& here = Matches(cast);
    if (!all && !here.empty())
        return here.front();
    if (all)
        all->insert(all->end(), here.begin(), here.end());
    if (reach == Reach::Parents && parent)
        return parent->Search(cast, reach, all);
    if (reach == Reach::ActiveChildren || reach == Reach::AllChildren)
        for (const auto& child : children)
            if (child->activeSelf || reach == Reach::AllChildren)
                if (const Match match = child->Search(cast, reach, all); match.component)
                    return match;
    return {};
}

// The reference holds until a component comes or goes or a new cast is added to `matched`, which
// may move the entries.
const std::vector<Object::Match>& Object::Matches(Cast cast) const {
    const auto address = reinterpret_cast<std::uintptr_t>(cast);
    // An address of 0x1230 gives 291 ^ 36 = 263, and so place 7 of 8. Casts that share a place
    // push each other out, and the loop below finds them again.
    std::uint8_t& place = matchedAt[((address >> 4) ^ (address >> 7)) % matchedAt.size()];
    if (place < matched.size() && matched[place].first == cast)
        return matched[place].second;
    const auto remember = [&](std::size_t index) -> const std::vector<Match>& {
        // An index beyond 255 does not fit the byte; such an entry is found by the loop each time.
        if (index <= UINT8_MAX)
            place = static_cast<std::uint8_t>(index);
        return matched[index].second;
    };
    for (std::size_t index = 0; index < matched.size(); ++index)
        if (matched[index].first == cast)
            return remember(index);
    std::vector<Match> matches;
    for (const auto& component : components)
        if (void* found = cast(component.get()))
            matches.push_back({found, component->GetLifetime()});
    matched.emplace_back(cast, std::move(matches));
    return remember(matched.size() - 1);
}

bool Object::Perform(std::string_view operation, const OperationArgument& argument) {
    // Those that answer are found before any is called, since a call may add or destroy components. Clip events
    // come in every frame and seldom reach more than a few, who are listed without taking memory.
    constexpr std::size_t fewAnswering = 8;
    std::array<Ref<Component>, fewAnswering> few;
    std::vector<Ref<Component>> more;
    std::size_t count = 0;
    // A null argument only asks whether the operation exists and calls nothing.
    for (const auto& component : components)
        if (component->Perform(operation, nullptr)) {
            if (count < fewAnswering)
                few[count] = Ref<Component>(component.get());
            else
                more.emplace_back(component.get());
            ++count;
        }
    bool performed = false;
    for (std::size_t i = 0; i < count; ++i) {
        // With ten that answer, numbers 8 and 9 are the first two of `more`.
        const Ref<Component>& component = i < fewAnswering ? few[i] : more[i - fewAnswering];
        // `|=` does not stop at the first success, so each one still alive is called.
        performed |= component && component->Perform(operation, &argument);
    }
    return performed;
}

bool Object::HasOperation(std::string_view operation) const {
    return std::ranges::any_of(components,
                               [&](const auto& component) { return component->Perform(operation, nullptr); });
}

}  // namespace engine
