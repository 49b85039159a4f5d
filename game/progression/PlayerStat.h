#pragma once

#include "engine/netcode/Connection.h"
#include "game/progression/StatBase.h"

class PlayerComponents;

/// A player's table of stats. The server alone changes it; the owner holds a mirror that copies keep in step.
/// Health and mana are not in the table, but are reached through it. It must not be moved once subscribed.
class PlayerStat {
public:
    explicit PlayerStat(Ref<PlayerComponents> player);

    /// On the server: the owner has been sent the whole character record.
    bool IsInitialized = false;
    OrderedMap<Stat, StatPtr> _characterStats;
    /// The stats that the server's present operation has changed.
    std::vector<Stat> _modifyStatReference;
    /// Unspent attribute points.
    int _attributePoint = 0;
    Ref<PlayerComponents> Player;

    Connection Owner() const;
    int AttributePoint() const { return _attributePoint; }

    // The synchronised pools of the character record.

    float HP() const;
    float MP() const;
    float MAX_HP() const;
    float MAX_MP() const;
    void SetHP(float value);
    void SetMP(float value);
    void SetMaxHP(float value);
    void SetMaxMP(float value);
    bool IsFullHP() const { return HP() == MAX_HP(); }
    bool IsFullMP() const { return MP() == MAX_MP(); }
    bool IsHealthy() const { return IsFullHP() && IsFullMP(); }

    /// The final value. This and the two look-ups by kind throw for a stat that is not in the table.
    float Get(Stat statname) const;
    std::shared_ptr<PrimaryStat> GetPrimaryStat(Stat statname) const;
    std::shared_ptr<DerivedStat> GetDerivedStat(Stat statname) const;
    /// What spent points have added; 0 for a stat that is not in the table.
    float GetStatAttribute(Stat statname) const;
    /// The entries of those stats, each once and in the table's order.
    List<StatPtr> GetStatBase(const std::vector<Stat>& stats) const;
    List<StatPtr> GetAllStatBase() const { return _characterStats.Values(); }

    void SubscribeDerivedStatAction(Stat statName, std::function<void()> callback);
    /// Keeps the synchronised maxima equal to their stats from now on.
    void ServerSubscribeOnValueChange();
    /// Keeps the bag's weight bar in step with its stat from now on.
    void ClientSubscribeOnValueChange(bool invoke);
    void RegisteredModifyStatReference(Stat statName);

private:
    void OnMaxHPChange() { SetMaxHP(Get(Stat::MAX_HP)); }
    void OnMaxMPChange() { SetMaxMP(Get(Stat::MAX_MP)); }
    static void OnMaxBagWeightChange();
};
