#pragma once

#include "engine/netcode/SyncDictionary.h"
#include "engine/netcode/SyncVar.h"
#include "game/account/Gender.h"
#include "game/backend/CharacterRecords.h"
#include "game/player/PlayerCrownControlState.h"
#include "game/player/PlayerElements.h"

struct PlayerAppearanceData {
    Gender gender = Gender::Male;
    /// Face, hair, eyebrows, beard, ears, skin.
    AppearanceList appearance;
    FIELDS(gender, appearance)
};

/// What every client knows of every player that it sees. The server writes it; a write on a client stays there.
class PlayerSyncVar : public PlayerElements {
public:
    /// Written by `SetCharacterID`.
    SyncVar<Text> CharacterID{this};
    SyncVar<Text> CharacterName{this, {}, &PlayerSyncVar::OnPlayerChangeName};
    SyncVar<int> CharacterLevel{this, 0, &PlayerSyncVar::OnPlayerChangeLevel};
    SyncVar<bool> CanCC{this};
    SyncVar<bool> IsCounter{this};
    // No rule reads these four. God mode and immortality belong to `PlayerCombatManagers`.
    SyncVar<bool> IsGod{this};
    SyncVar<bool> IsImmortal{this};
    SyncVar<bool> isRegenHP{this};
    SyncVar<bool> IsRiding{this};
    SyncVar<bool> OnCC{this};
    SyncVar<bool> OnWeaponAction{this, false, &PlayerSyncVar::OnChangeWeaponAction};
    /// Written by `SetCrownControlState`.
    SyncVar<PlayerCrownControlState> CrownControlState{this, PlayerCrownControlState::NONE};
    SyncVar<float> farmingPoint{this, 100};
    SyncDictionary<int, Text> OnEquippedItem{this};
    SyncVar<std::shared_ptr<PlayerAppearanceData>> playerAppearance{this, nullptr,
                                                                    &PlayerSyncVar::OnPlayerAppearanceChange};

    /// Also publishes that cached character's appearance.
    void SetCharacterID(const Text& id);
    void SetCrownControlState(PlayerCrownControlState state);
    void InitStat();

    // Farming points never limit a reward.
    bool CheckFPEnough() const { return true; }
    void DrainPoint([[maybe_unused]] auto monsterType) {}

    TARGET_CALL(0, RpcSetCounter);

private:
    void OnPlayerChangeName(const Text& before, const Text& now, bool asServer);
    void OnPlayerChangeLevel(int before, int now, bool asServer);
    void OnChangeWeaponAction(bool before, bool now, bool asServer);
    void OnPlayerAppearanceChange(const std::shared_ptr<PlayerAppearanceData>& before,
                                  const std::shared_ptr<PlayerAppearanceData>& now, bool asServer);
};
