#pragma once

#include "game/core/Singleton.h"

class SkillScriptable;

/// The skills that the testing menu's slots can be set to by number.
class TestingSkillDB : public SingletonPersistent<TestingSkillDB> {
public:
    std::vector<std::shared_ptr<SkillScriptable>> SkillScriptables;
    FIELDS(SkillScriptables)
};
