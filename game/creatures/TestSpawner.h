#pragma once

#include "engine/netcode/Connection.h"
#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// A developer's spawner. It shows a button to the local player who stands in its trigger. The request names no
/// spawner, so all of them answer it, and the server takes it from administrators only.
class TestSpawner : public Component, public TriggerListener {
public:
    Ref<Button> spawnButton;
    Ref<Label> spawnName;
    FIELDS(spawnButton, spawnName)

protected:
    virtual const TemplatePtr& Original() const = 0;
    /// On the server, for each request.
    virtual void OnRequest(const Connection& conn) = 0;
    /// Spawns a copy where the spawner stands, without an owner.
    Ref<Object> Spawn() const;

private:
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override { Cross(other, true); }
    void OnTriggerExit(Collider& other) override { Cross(other, false); }

    void Cross(const Collider& other, bool inside);
    void ShowButton(bool shown);
};
