#pragma once

#include "engine/netcode/SyncDictionary.h"
#include "game/player/PlayerElements.h"

class AttachPoint;

/// The values of the animator's "SwapWeaponOP": what happens when the switching hand reaches the back.
enum class SwapAnimationOperation { None, Hang, Hold, EmptyToMain, MainToEmpty, Swap, HangPickAxe };

/// Shows what a player wears and holds: armour, the two weapons, the held weapon's effect and skill effects.
/// Showing a thing twice is harmless, so the dictionary and the calls may both report one change.
class PlayerOutfits : public PlayerElements {
public:
    /// Slot to model id, for those who come to see the player later.
    SyncDictionary<int, Text> equipments{this};

    /// Pooled models, named by their model ids.
    Ref<Object> currentMainWeaponObject;
    Ref<Object> currentSubWeaponObject;
    Ref<Object> currentHoldVFX;
    int currentVFXType = 0;

    OPERATIONS(HandleSwapWeaponOperation)

    /// On the server: makes `equipments` equal to what the character wears. Call it after every change of
    /// equipment, and after the observers call that reports the change.
    void CopyEquipment();

    OBSERVERS_CALL(0, ObserverEquipOutfits, const Text& modelId, int slot);
    OBSERVERS_CALL(1, ObserverUnequipOutfits, const Text& modelId, int slot);
    OBSERVERS_CALL(2, ObserverReplaceOutfits, const Text& modelId, const Text& priorModelId, int slot);
    SERVER_CALL(3, Owner, CastVFXonServer, const Text& skillName);
    SERVER_CALL(4, Owner, ReturnVFXonServer);
    OBSERVERS_CALL(5, PlayerClientCastVFX, const Text& skillName);
    OBSERVERS_CALL(6, PlayerClientReturnCastVFX);
    OBSERVERS_CALL(7, ObserverSwapHangingWeapon, const Text& priorMainId, const Text& priorSubId);
    OBSERVERS_CALL(8, ObserverSwapHangeWeaponWithEmpty, int hangSlot, const Text& modelId);

    // On a client

    void LocalInitialized();
    void EquipWeapon(int slot, const Text& modelId, bool forceHolding);
    void EquipOutfits(const Text& modelId) { ChangeEquipmentMesh(modelId); }

    bool IsHoldingWeapon() const;
    void PlaySwitchWeapon(SwapAnimationOperation op);
    void ForceHangMainWeapon();
    /// There is one wait at a time: a newer one drops the older with its callback.
    void StartWaitHoldWeapon(std::function<void()> onComplete);
    void StartWaitHangWeapon(std::function<void()> onComplete);
    /// The switch clip's event, at the moment the weapon changes place.
    void HandleSwapWeaponOperation();

    void CastVFX(const Text& skillName) { CastVFXonServer(skillName); }
    void ReturnCastVFX() { ReturnVFXonServer(); }

private:
    void OnStartClient() override;
    void OnStopClient() override;

    Routine DressWhenReady();
    bool CanShow() const;
    AttachPoint& Rig() const;
    bool IsInCombat() const;
    void BuildEquipment(int slot, const Text& modelId);

    Ref<Object>& WeaponIn(int slot);
    Ref<Object> Hanger(int slot, const std::string& modelId) const;
    void ShowWeapon(int slot, const Text& modelId, Ref<Object> holder);
    void HangWeapon(int slot, const Text& modelId);
    void ForceHoldWeapon(const Text& modelId);
    void UnequipWeapon(int slot);
    void ReplaceWeapon(int slot, const Text& modelId);
    void HideWeapon(int slot);
    void MoveToHanger(int slot);
    void MoveMainToHand();
    void FinishSwap(SwapAnimationOperation op, const Text& mainId);
    void ProcessSwapOperation();
    void StartWait(bool holding, std::function<void()> onComplete);
    Routine WaitForWeapon(bool holding, std::function<void()> onComplete);

    void ChangeEquipmentMesh(const Text& modelId);
    void UnequipEquipmentMesh(const Text& modelId);

    void EquipNewVFX(const std::string& modelId);
    void UnEquipCurrentVFX();
    void HandleUnequipWeaponVFX() { EquipNewVFX(""); }

    Routine weaponWait;
    /// On another player's object: `equipments` has been shown once.
    bool dressed = false;
};
