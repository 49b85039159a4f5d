#pragma once

#include "engine/netcode/NetworkComponent.h"
#include "game/core/Singleton.h"

/// A networked manager that exists once and outlives scene changes. A second one removes itself.
template <class T>
class NetworkSingleton : public SingletonBase<T, NetworkComponent> {
protected:
    void OnCreate() override {
        if (this->Claim())
            this->GetObject().Root()->MakePersistent();
        else
            this->DestroyComponent();
    }
};
