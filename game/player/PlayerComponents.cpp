#include "game/player/PlayerComponents.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/DateTime.h"
#include "engine/content/Layers.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkAnimator.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/RemoteCallBody.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/CharacterNPC.h"
#include "game/creatures/client/ambient/Player_Interaction.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/player/AttachPoint.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerNetworkComponents.h"
#include "game/player/PlayerRate.h"
#include "game/player/PlayerSpawnManager.h"
#include "game/player/PlayerSyncVar.h"
#include "game/player/client/PlayerAppearance.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/PlayerStamina.h"
#include "game/player/client/PlayerVision.h"
#include "game/player/client/WeaponManager.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/player/client/input/PlayerInput.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/player/server/MovementBound.h"
#include "game/quests/client/map/CheckAreaTrigger.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/social/PlayerChat.h"
#include "game/social/PlayerPartyController.h"
#include "game/ui/PlayerUIDisplay.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/HpBarIndicator.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/sound/PlayerCombatSound.h"

REGISTER_COMPONENT(PlayerComponents);

namespace {

/// The roll, and a margin for a late report of its end.
constexpr float LongestDodge = 1.2f;
constexpr const char* EndDodgeCall = "EndDodge";

}  // namespace

Ref<PlayerCombatManagers> PlayerComponents::PlayerCombat() const {
    return HUB->Combat;
}

Ref<PlayerBuffs> PlayerComponents::PlayerBuff() const {
    return HUB->Buff;
}

Ref<PlayerOutfits> PlayerComponents::PlayerOutfit() const {
    return HUB->Outfits;
}

Ref<PlayerElemental> PlayerComponents::Elemental() const {
    return HUB->Element;
}

Ref<PlayerInteractedManagers> PlayerComponents::PlayerInteract() const {
    return HUD_Managers::Instance()->InteractedManagers;
}

void PlayerComponents::Face(Vec3 point) {
    if (const Vec3 towards = Flattened(point - Position()); Length(towards) > 0.01f)
        GetObject().SetRotation(LookRotation(towards));
}

void PlayerComponents::FindSharedParts() {
    RPC = GetComponent<PlayerRPCManager>();
    CharacterData = GetComponent<::CharacterData>();
    HUB = GetComponent<PlayerNetworkComponents>();
    Animator = GetComponent<engine::Animator>();
    PlayerAttachpoint = GetComponent<AttachPoint>();
    CharacterController = GetComponent<engine::CharacterController>();
    PlayerSyncVar = GetComponent<::PlayerSyncVar>();
    PartyController = GetComponent<PlayerPartyController>();
    PlayerUIDisplay = GetComponent<::PlayerUIDisplay>();
}

void PlayerComponents::InitPlayerBaseComponent() {
    FindSharedParts();
    PlayerNetwork = GetNetworkObject();
    NetworkAnimator = GetComponent<engine::NetworkAnimator>();
    CharacterData->InitializedCharacterContents(this);
    PlayerUIDisplay->Initialize();
}

void PlayerComponents::OnStartServer() {
    InitPlayerBaseComponent();
    // Before the owner hears of its player, so that its first sample is judged too.
    MovementBound = AddComponent<::MovementBound>();
    MovementBound->Begin();
    // The server's copy weighs what the owner sends to the chat.
    PlayerChat = AddComponent<::PlayerChat>();
}

void PlayerComponents::InitClientComponents() {
    if (IsOwner())
        return;
    FindSharedParts();
    PlayerAppearance = AddComponent<::PlayerAppearance>();
    PlayerCombatSound = GetComponent<::PlayerCombatSound>();
    GetObject().SetTag("PlayerBody");
    CharacterController->SetEnabled(false);
    // What a long press on another player hits.
    GetComponent<CapsuleCollider>()->SetEnabled(true);
    Animator->SetEnabled(true);

    HUB->ObserverInitialized();
    PlayerUIDisplay->Initialize();
    DestroyCameraRigs();
    PlayerAttachpoint->ClientInitAttackLayer();
    if (const auto areaTrigger = GetComponentInChildren<CheckAreaTrigger>(Inactive::Include))
        areaTrigger->GetObject().Destroy();
}

void PlayerComponents::InitOwnerComponents() {
    InitPlayerBaseComponent();
    PlayerCombatSound = GetComponent<::PlayerCombatSound>();

    PlayerInput = AddComponent<::PlayerInput>();
    PlayerInputManager = AddComponent<::PlayerInputManager>();
    MovementStateMachine = AddComponent<PlayerMovementStateMachine>();
    AnimationStateMachine = AddComponent<PlayerAnimationStateMachine>();
    PlayerStamina = AddComponent<::PlayerStamina>();
    TavrinStateMachine = AddComponent<PlayerTavrinStateMachine>();
    HpBarIndicator = AddComponent<::HpBarIndicator>();
    PlayerAppearance = AddComponent<::PlayerAppearance>();
    WeaponManager = AddComponent<::WeaponManager>();
    PlayerCamera = AddComponent<::PlayerCamera>();
    PlayerVision = AddComponent<::PlayerVision>();
    // The ears turn with the view, not with the body.
    Listener = PlayerAttachpoint->LookAtPosition->AddComponent<AudioListener>();
    PlayerChat = AddComponent<::PlayerChat>();
    AddComponent<Player_Interaction>();
    HUB->PrepareComponents();

    const Ref<PlayerSpawnManager> spawner = TavrinsSystem::Instance()->Network->playerSpawnManager;
    spawner->LocalPlayer = this;
    spawner->CreateClientsUI(this);
}

void PlayerComponents::InitializedOwnerComponents() {
    MovementStateMachine->Init();
    AnimationStateMachine->Init();
    PlayerStamina->InitializeStamina();
    TavrinStateMachine->InitializeCharacterData();
    PlayerInput->actions = Service<Resources>().Require<InputActionAsset>(PlayerInputAction::AssetPath);
    CharacterNPC->Init();
    PlayerVision->fov = 10;
    PlayerVision->masks = Layers::Mask({"Player"});
    EnableThridPersonCamera();
    Animator->SetEnabled(true);
    CharacterController->SetEnabled(true);
    InitializeCamera();
}

void PlayerComponents::EnableThridPersonCamera() {
    GetObject().Child(0)->SetActive(true);
}

void PlayerComponents::InitializeCamera() {
    PlayerAttachpoint->ThirdPersonCam->SetActive(true);
    PlayerAttachpoint->CombatCam->SetActive(true);
    PlayerCamera->Init();
    const Ref<Camera> camera = PlayerCamera->Camera;
    camera->depth = 1;
    camera->stack.push_back(UI_Manager::Instance()->HUD_Popup->ParticleCam);
    camera->stack.push_back(Map_Manager::MapCam());
}

void PlayerComponents::DestroyCameraRigs() {
    PlayerAttachpoint->ThirdPersonCam->Destroy();
    PlayerAttachpoint->CombatCam->Destroy();
}

Task<void> PlayerComponents::InitializedServerComponents() {
    try {
        co_await SetUpOnServer();
    } catch (const std::exception& error) {
        // Otherwise the client would wait behind its loading screen for ever.
        LogError("The set-up of the player of connection {} failed: {}", Owner().Id(), error.what());
        Owner().Disconnect();
    }
}

Task<void> PlayerComponents::SetUpOnServer() {
    GetComponent<CapsuleCollider>()->SetEnabled(true);
    // They tell the owner's map and swimming what the player enters, and would only cost the server a search at
    // every step.
    for (const char* detector : {"AreaDetector", "WaterDetector"})
        if (const Ref<Object> found = GetObject().Find(detector))
            found->Destroy();
    HUB->PrepareComponents();
    HUB->ServerInitialized();
    co_await CharacterData->ServerInitialized();
    LogInfo("[{0}][Server] Character : {1}[{2}] initialize success!!", DateTime::Now().ToString(),
            CharacterData->Character_ID(), CharacterData->characterName);
    PlayerGO = GetObject();
    PlayerSyncVar->InitStat();
    DestroyCameraRigs();
    // Here the animator only follows the owner's, and no rule hangs on its states or clips: it is read for a new
    // observer and briefly after each state that the owner reports, so it runs only then, over the time owed.
    Animator->SetRunsWhenRead(true);
    Animator->SetEnabled(true);
}

/// The owner only reports its dodges, so how long and how often they protect is decided here.
void PlayerComponents::SetDodging(bool dodging) {
    if (dodging && !dodgeLimit.Spend(Time().now))
        return;
    CancelCall(EndDodgeCall);
    PlayerCombat()->SetImmortal(dodging);
    if (dodging)
        CallAfter(EndDodgeCall, LongestDodge, [this] { PlayerCombat()->SetImmortal(false); });
}

/// Each goes to everyone nearby. A dodge, a guard or the end of a death sets a few at once: ten at once, then five a
/// second. A change of crowd control, which the game's own client never reports, takes from the same.
constexpr CallPace AttributeChanges{
    10, 5, "[Server] Refused the changes of state of {} that came faster than any move makes them."};

SERVER_BODY(PlayerComponents, CmdSetCCState, PlayerCrownControlState state) {
    if (PlayerSyncVar->CanCC && IsDefined(state) &&
        PlayerCallRate<AttributeChanges>::Allows(GetObject(), CharacterData->characterName))
        PlayerSyncVar->SetCrownControlState(state);
}

SERVER_BODY(PlayerComponents, CmdSetPlayerBoolAttribute, PlayerAttributeBoolType type, bool newValue) {
    if (!PlayerCallRate<AttributeChanges>::Allows(GetObject(), CharacterData->characterName))
        return;
    switch (type) {
    case PlayerAttributeBoolType::GODMODE:
        if (Service<NetworkServer>().isAdmin(caller))
            PlayerCombat()->SetGod(newValue);
        else
            LogWarning("Refused god mode for connection {}: its account is no administrator", caller.Id());
        break;
    case PlayerAttributeBoolType::IMMORTAL:
        SetDodging(newValue);
        break;
    case PlayerAttributeBoolType::WEAPON_ACTION:
        PlayerSyncVar->OnWeaponAction = newValue;
        break;
    case PlayerAttributeBoolType::COUNTER:
        PlayerSyncVar->IsCounter = newValue;
        break;
    default:
        break;
    }
}

SERVER_BODY(PlayerComponents, DecreaseEquipmentDurability) {
    Server().Inventory->DecreasePlayerEquipmentsDurability(caller);
}
