/*
 * Joins a button on the client to a spawn on the server. At start the server subscribes to the
 * request message, while a client makes its button send one. Both sides then take their name from
 * the template and hide the button, which crossing the trigger shows and hides again.
 */
#include "game/creatures/TestSpawner.h"

#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/widgets/Widgets.h"
#include "game/net/Messages.h"
#include "game/player/PlayerComponents.h"

void TestSpawner::OnStart() {
    if (App().IsServer())
        Service<NetworkServer>().On<SpawnMonsterMessage>().Add(
            this, [this](Connection conn, const SpawnMonsterMessage&) { OnRequest(conn); });
    else
        spawnButton->Clicked.Add(this, [] { Service<NetworkClient>().Send(SpawnMonsterMessage{}); });
    GetObject().SetName("Spawner : " + Original()->Name());
    spawnName->text = GetObject().Name();
    ShowButton(false);
}

Ref<Object> TestSpawner::Spawn() const {
    const Ref<Object> copy = Instantiate(Original(), {.position = Position(), .rotation = GetObject().Rotation()});
    Service<NetworkServer>().Spawn(*copy);
    return copy;
}

void TestSpawner::Cross(const Collider& other, bool inside) {
    // Other players' colliders cross the trigger too, and must not switch this player's button.
    if (const auto player = other.GetComponent<PlayerComponents>(); player && player->IsOwner())
        ShowButton(inside);
}

void TestSpawner::ShowButton(bool shown) {
    spawnButton->SetActive(shown);
    spawnButton->interactable = shown;
}
