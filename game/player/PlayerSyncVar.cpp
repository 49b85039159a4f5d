/*
 * Writes the linked fields of a player's synced state and reacts when synced values change. The
 * setters fill fields that belong together, while the change hooks pass new values to the
 * billboard, the avatar and the animator. Each hook first filters out the sides or the changes
 * that it has nothing to do for.
 */
#include "game/player/PlayerSyncVar.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/netcode/RemoteCallBody.h"
#include "game/account/CharacterScriptable.h"
#include "game/account/server/ServerCharacterManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/PlayerAppearance.h"
#include "game/player/client/WeaponManager.h"
#include "game/ui/PlayerUIDisplay.h"
#include "game/ui/client/BillboardUIWorldSpace.h"

REGISTER_COMPONENT(PlayerSyncVar);

void PlayerSyncVar::SetCharacterID(const Text& id) {
    const auto character = ServerCharacterManager::ServerLoadCharacterDBByCharacterID(id);
    // Checked before either field is written, so a failure leaves the id and the appearance as
    // they were.
    if (!character)
        throw std::invalid_argument(fmt::format("the character {} is not in the cache", id));
    CharacterID = id;
    playerAppearance = std::make_shared<PlayerAppearanceData>(character->gender, character->appearance);
}

void PlayerSyncVar::SetCrownControlState(PlayerCrownControlState state) {
    CrownControlState = state;
    // NONE gives false and any other state gives true.
    OnCC = state != PlayerCrownControlState::NONE;
}

void PlayerSyncVar::InitStat() {
    CanCC = true;
    OnCC = false;
    OnWeaponAction = false;
}

void PlayerSyncVar::OnPlayerChangeName(const Text&, const Text& now, bool asServer) {
    // Nothing is drawn for the server side, and the owner's own billboard is left alone.
    if (!asServer && !IsOwner())
        Player()->PlayerUIDisplay->Profile_Canvas->SetUpName(now);
}

void PlayerSyncVar::OnPlayerChangeLevel(int, int now, bool asServer) {
    if (!asServer && !IsOwner())
        Player()->PlayerUIDisplay->Profile_Canvas->SetUpLevel(now);
}

void PlayerSyncVar::OnPlayerAppearanceChange(const std::shared_ptr<PlayerAppearanceData>&,
                                             const std::shared_ptr<PlayerAppearanceData>& now, bool asServer) {
    // The value starts as null, and SetAppearance reads through it without a check.
    if (!asServer && now)
        Player()->PlayerAppearance->SetAppearance();
}

void PlayerSyncVar::OnChangeWeaponAction(bool before, bool now, bool) {
    // An unchanged value would start the fade again. With a bow, neither the flag nor the fade is
    // touched.
    if (!IsOwner() || before == now || Player()->WeaponManager->currentWeaponType == WeaponType::Bow)
        return;
    Player()->Animator->SetBool("IsOnWeaponAction", now);
    if (now)
        Player()->Animator->CrossFade("weapon_action", 0.1f);
}

TARGET_BODY(PlayerSyncVar, RpcSetCounter) {
    Player()->Animator->SetBool("isHit", true);
}
