#pragma once

#include "game/core/Singleton.h"
#include "game/progression/StatStruct.h"

class AttributeDisplayBox;

struct AttributeBox {
    Stat StatName = Stat::STR;
    Ref<AttributeDisplayBox> Display;
    FIELDS(StatName, Display)
};

/// Drives the status panel, where attribute points are placed, previewed and then sent in one request.
class PlayerStatusManager : public Singleton<PlayerStatusManager> {
public:
    std::vector<AttributeBox> _AttributeBoxs;
    FIELDS(_AttributeBoxs)

    void InitializedLocalStatusManager();
    /// Asks for the unspent points; the panel appears with the answer.
    void OpenStatusPanel();
    /// Discards the points that were not confirmed.
    void CloseStatusPanel();

    void NoticeAttribuetRequest(int point);
    void NoticeUpdateStatusUI(const std::vector<StatStruct>& datas);
    void NoticeBaseStatAttibute(const std::vector<StatStruct>& Datas, int attributePoint);

    // Both give the empty text for a value without a name.
    static std::string GetStatReadableText(Stat stat);
    static std::string GetEffectReadableText(int effect);
    template <ScopedEnum Effect>
    static std::string GetEffectReadableText(Effect effect) {
        return GetEffectReadableText(static_cast<int>(effect));
    }
    static bool IsPercentage(Stat stat) { return stat == Stat::CRIT_RATE; }

private:
    void AddPoint(Stat stat);
    void RemovePoint(Stat stat);
    void OnclickedConfirmUpAttribute();
    void OnclickedResetButton();
    void OnclickedCloseButton();

    /// Takes the unspent points, with none of them placed.
    void StartFrom(int points);
    void Place(Stat stat, int points);
    void SetDummyAttributePoint(int points);
    void EmptyPendingList();
    void DisplayDummyAddValue();
    void ShowRow(Stat stat, std::string value);

    /// Unspent points as the server last told them, and those of them that are not placed yet.
    int _attributePoint = 0;
    int _dummyAttibute = 0;
    OrderedMap<Stat, Ref<AttributeDisplayBox>> _attributeBoxes;
    /// The placed points, in the order in which each attribute got its first.
    OrderedMap<Stat, int> _attributeUpdateList;
};
