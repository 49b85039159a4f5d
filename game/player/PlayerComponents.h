#pragma once

#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/RemoteCall.h"
#include "engine/netcode/protocol/RateLimit.h"
#include "game/core/Engine.h"
#include "game/player/PlayerCrownControlState.h"

namespace engine {
class Animator;
class AudioListener;
class CharacterController;
class NetworkAnimator;
}  // namespace engine

class AttachPoint;
class CharacterChest;
class CharacterData;
class CharacterNPC;
class CharacterQuest;
class CharacterQuestBoard;
class HpBarIndicator;
class MovementBound;
class PlayerAnimationStateMachine;
class PlayerAppearance;
class PlayerBuffs;
class PlayerCamera;
class PlayerChat;
class PlayerCombatManagers;
class PlayerCombatSound;
class PlayerElemental;
class PlayerInput;
class PlayerInputManager;
class PlayerInteractedManagers;
class PlayerMovementStateMachine;
class PlayerNetworkComponents;
class PlayerOutfits;
class PlayerPartyController;
class PlayerRPCManager;
class PlayerStamina;
class PlayerSyncVar;
class PlayerTavrinStateMachine;
class PlayerUIDisplay;
class PlayerVision;
class WeaponManager;

enum class PlayerAttributeBoolType {
    DIE,
    GODMODE,
    IMMORTAL,
    CROWNEDCONTROL,
    NORMAL_ATTACK,
    ONSKILL,
    SKILL1,
    SKILL2,
    SKILL3,
    SKILL4,
    WEAPON_ACTION,
    HIT,
    COUNTER
};

/// The hub of a player object. It refers to each part, and sets up those that exist on this side:
/// the server, the owning client, or a client that only sees the player.
class PlayerComponents : public NetworkComponent {
public:
    Ref<PlayerRPCManager> RPC;
    Ref<::CharacterData> CharacterData;
    Ref<PlayerNetworkComponents> HUB;
    Ref<Object> PlayerGO;
    Ref<NetworkObject> PlayerNetwork;
    Ref<engine::NetworkAnimator> NetworkAnimator;
    Ref<::PlayerInput> PlayerInput;
    Ref<engine::Animator> Animator;
    Ref<AttachPoint> PlayerAttachpoint;
    Ref<engine::CharacterController> CharacterController;
    Ref<AudioListener> Listener;
    Ref<::HpBarIndicator> HpBarIndicator;
    Ref<::PlayerAppearance> PlayerAppearance;
    Ref<::PlayerCamera> PlayerCamera;
    Ref<::PlayerInputManager> PlayerInputManager;
    Ref<PlayerAnimationStateMachine> AnimationStateMachine;
    Ref<PlayerMovementStateMachine> MovementStateMachine;
    Ref<PlayerTavrinStateMachine> TavrinStateMachine;
    Ref<::PlayerCombatSound> PlayerCombatSound;
    Ref<::PlayerStamina> PlayerStamina;
    Ref<::PlayerSyncVar> PlayerSyncVar;
    Ref<::PlayerVision> PlayerVision;
    Ref<::WeaponManager> WeaponManager;
    Ref<::CharacterQuest> CharacterQuest;
    Ref<::CharacterNPC> CharacterNPC;
    Ref<::CharacterQuestBoard> CharacterQuestBoard;
    Ref<::CharacterChest> CharacterChest;
    Ref<PlayerPartyController> PartyController;
    Ref<::PlayerChat> PlayerChat;
    Ref<::PlayerUIDisplay> PlayerUIDisplay;
    /// On the server only.
    Ref<::MovementBound> MovementBound;

    Ref<PlayerCombatManagers> PlayerCombat() const;
    Ref<PlayerBuffs> PlayerBuff() const;
    Ref<PlayerOutfits> PlayerOutfit() const;
    Ref<PlayerElemental> Elemental() const;
    /// The interaction sensor, which the heads-up display holds.
    Ref<PlayerInteractedManagers> PlayerInteract() const;
    /// Turns the player at once to look at a point, upright.
    void Face(Vec3 point);

    /// The server's set-up once the player is registered. It ends by sending the owner the character record;
    /// if it fails, the owner is disconnected.
    Task<void> InitializedServerComponents();
    /// The owner's set-up once that record has arrived.
    void InitializedOwnerComponents();

    SERVER_CALL(0, Owner, CmdSetCCState, PlayerCrownControlState state);
    SERVER_CALL(1, Owner, CmdSetPlayerBoolAttribute, PlayerAttributeBoolType type, bool newValue);
    SERVER_CALL(2, Owner, DecreaseEquipmentDurability);

private:
    void OnStartServer() override;
    void OnStartClient() override { InitClientComponents(); }
    void OnStartOwner() override { InitOwnerComponents(); }

    void FindSharedParts();
    void InitPlayerBaseComponent();
    void InitClientComponents();
    void InitOwnerComponents();
    void EnableThridPersonCamera();
    void InitializeCamera();
    void DestroyCameraRigs();

    void SetDodging(bool dodging);
    Task<void> SetUpOnServer();

    /// A little more than stamina pays for.
    RateLimit dodgeLimit{7, 0.5};
};
