#pragma once

#include "game/core/Engine.h"

class TavrinsAccountManager;
class TavrinsDatabaseManager;
class TavrinsSystem;
class TavrinsUIManager;

// Bases that find their hub on first use and keep it. A hub that does not exist yet gives an empty
// reference and is looked for again next time.

/// A manager on or under the persistent root.
class SystemElement : public Component {
public:
    Ref<TavrinsSystem> System() const;

private:
    mutable Ref<TavrinsSystem> systemManager;
};

/// A system screen, wherever it lies.
class UIElements : public Component {
public:
    Ref<TavrinsUIManager> UI() const;

private:
    mutable Ref<TavrinsUIManager> uiManager;
};

class DatabaseElements : public Component {
public:
    Ref<TavrinsDatabaseManager> Database() const;

private:
    mutable Ref<TavrinsDatabaseManager> databaseManager;
};

class AccountElements : public Component {
public:
    Ref<TavrinsAccountManager> Account() const;

private:
    mutable Ref<TavrinsAccountManager> accountManager;
};
