/*
 * Puts a pooled line back to full opacity, with its text at x 30.
 */
#include "game/ui/client/ObtainedObject.h"

#include "engine/content/Registry.h"

REGISTER_COMPONENT(ObtainedObject);

void ObtainedObject::ResetLook() {
    ObtainedObjectGroup->alpha = 1;
    itemText->GetObject().SetLocalPosition({30, 0, 0});
}
