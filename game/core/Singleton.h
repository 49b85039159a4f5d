#pragma once

#include "engine/base/TypeName.h"
#include "engine/scene/World.h"
#include "game/core/Engine.h"

/// What the singleton bases share: one instance of `T` for each application, empty while there is none.
template <class T, class Base>
class SingletonBase : public Base {
public:
    static Ref<T> Instance() { return Service<Slot>().instance; }

protected:
    /// Becomes the instance unless there is one already.
    bool Claim() {
        if (Instance())
            return false;
        Service<Slot>().instance = static_cast<T*>(this);
        return true;
    }

private:
    struct Slot {
        Ref<T> instance;
    };
};

/// A manager that exists once in the loaded scenes. A second one removes itself and leaves its object alone.
/// An override of `OnCreate` calls this one first.
template <class T>
class Singleton : public SingletonBase<T, Component> {
protected:
    void OnCreate() override {
        if (!this->Claim())
            this->DestroyComponent();
    }
};

/// A manager that outlives scene changes. A second one destroys its whole object.
template <class T>
class SingletonPersistent : public SingletonBase<T, Component> {
protected:
    void OnCreate() override {
        if (this->Claim())
            this->GetObject().MakePersistent();
        else
            this->GetObject().Destroy();
    }
};

/// A manager that is made on first use, in the scene "Manager".
template <class T>
class SingletonAdditiveScene : public SingletonBase<T, Component> {
    using Shared = SingletonBase<T, Component>;

public:
    static Ref<T> Instance() {
        if (!Shared::Instance()) {
            World& world = Service<World>();
            const Ref<Scene> home = world.FindScene("Manager");
            const Ref<Object> object = Object::Create(TypeName(typeid(T)));
            object->MoveToScene(home ? *home : world.CreateScene("Manager"));
            object->AddComponent<T>()->Claim();
        }
        return Shared::Instance();
    }
};
