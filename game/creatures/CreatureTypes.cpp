// Makes known to content the assets and components of this area that have no code of their own.

#include "engine/content/Registry.h"
#include "game/combat/SkillScriptable.h"
#include "game/creatures/AnimationHash.h"
#include "game/creatures/companions/NPCScriptable.h"
#include "game/creatures/companions/NPCSkillScriptable.h"
#include "game/creatures/townsfolk/NPCEmotionData.h"
#include "game/creatures/townsfolk/NPCScriptableData.h"

/// Silent: a monster's sounds go through its `CreatureSound`.
class AudioPlayer : public Component {
public:
    FIELDS()
    OPERATIONS(playSound)

    void playSound(int) {}
};

REGISTER_COMPONENT(AnimationHash);
REGISTER_COMPONENT(AudioPlayer);
REGISTER_ASSET(NPCScriptable);
REGISTER_ASSET(NPCSkillScriptable);
REGISTER_ASSET(NPCEmotionData);
REGISTER_ASSET(NPCScriptableData);
