#include "game/core/TavrinsSystem.h"

void TavrinsSystem::OnCreate() {
    // UNBUILT
}

void TavrinsSystem::OnStart() {
    // UNBUILT
}
