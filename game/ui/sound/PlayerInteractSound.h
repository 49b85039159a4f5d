/*
 * Gives each kind of work a method without arguments, which hands the role of its event to one
 * shared Play. That method replaces whatever this component was playing, so starting to mine cuts
 * off the sound of farming.
 */
#pragma once

#include "engine/audio/SoundInstance.h"
#include "game/ui/sound/SoundEventReference.h"

/// The sounds of a player's work, one at a time.
class PlayerInteractSound : public Component {
public:
    void Interact_Cutting() { Play(&SoundEventReference::soundPathPlayerCutting); }
    void Interact_CuttingComplate() { Play(&SoundEventReference::soundPathPlayerCutting_complete); }
    void Interact_Farming() { Play(&SoundEventReference::soundPathPlayerFarming); }
    void Interact_Harvest() { Play(&SoundEventReference::soundPathPlayerHarvest); }
    void Interact_Mining() { Play(&SoundEventReference::soundPathPlayerMining); }
    void Interact_Mining_complete() { Play(&SoundEventReference::soundPathPlayerMining_complete); }
    void Interact_OpenChest() { Play(&SoundEventReference::soundPathPlayerOpenChest); }
    void Interact_Planting() { Play(&SoundEventReference::soundPathPlayerPlanting); }
    void Interact_Watering() { Play(&SoundEventReference::soundPathPlayerWatering); }
    void StopCurrentPlayingSound() { currentSound.Stop(StopMode::Immediate); }

    OPERATIONS(Interact_Cutting, Interact_CuttingComplate, Interact_Farming, Interact_Harvest, Interact_Mining,
               Interact_Mining_complete, Interact_OpenChest, Interact_Planting, Interact_Watering,
               StopCurrentPlayingSound)

private:
    // Takes a role and not an event, since the event asset is looked up only when the sound is
    // made.
    void Play(SoundEventReference::Role role);

    // Still empty at the first Play, which stops and releases it all the same.
    SoundInstance currentSound;
};
