/*
 * Declares the remote calls of a player, each as one macro line with a number, the right that a
 * server call requires, a method name and its parameters. Requests go to the server through
 * SERVER_CALL, results go back to the owning client through TARGET_CALL, and two notices go out
 * through OBSERVERS_CALL. In many families the call that answers a request stands close after it.
 * The numbers run from 0 to 157 without a gap or a repeat. Both ends build on this list, so a
 * changed number or parameter has to reach client and server together.
 */
#pragma once

#include "engine/netcode/RemoteCall.h"
#include "game/combat/CombatState.h"
#include "game/combat/WeaponType.h"
#include "game/items/ItemIdentifier.h"
#include "game/items/ItemStruct.h"
#include "game/items/SwapWeaponState.h"
#include "game/player/PlayerElements.h"
#include "game/progression/Proficiency.h"
#include "game/quests/CollectionZone.h"

// Forward declarations are enough here because the signatures name these types only by reference,
// inside a List or behind a shared_ptr. A source file that reads their fields needs the full
// definition. Types passed by value, such as Proficiency, WeaponType and CollectionZone, come from
// the includes instead, so a new parameter taken by value calls for an include here.
class BaseProficiency;
class CombatProficiency;
class ProficiencyCombatScriptable;
class ProficiencyScriptable;
class Quest;
class QuestScriptable;
class SkillScriptable;
class StatBase;
struct CharacterStruct;
struct CombatProficiencyRewards;
struct DamagedStruct;
struct HitTargets;
struct MarketplaceItem;
struct MarketplaceItemPack;
struct PinnedData;
struct SkillDamageModifier;
struct SpecialReward;

/// Nearly all that a player's client and the server say to each other in the world. It holds no state:
/// each family's bodies live in the area that they serve, in its `...Calls.cpp`, and take the player from
/// this object, never from the arguments.
class PlayerRPCManager : public PlayerElements {
public:
    // Character record to the owner
    TARGET_CALL(0, TargetReceiveCharacterDatafromServerData, const CharacterStruct& characterdata);

    // Inventory: items, lock, durability, coins
    SERVER_CALL(1, Owner, AddItem, const ItemStruct& item);
    // A batch travels as one call, and it has its own number because an overloaded name alone
    // cannot tell the two forms apart. Code that takes the address of an overloaded method has to
    // spell out the parameter types.
    SERVER_CALL(2, Owner, AddItem, const List<ItemStruct>& items);
    TARGET_CALL(3, TargetUpdateItem, const List<ItemPtr>& items, float weight);
    TARGET_CALL(4, TargetUpdateDurable, float currentDurable, const Text& key);
    TARGET_CALL(5, TargetUpdateDurable, const List<ItemPtr>& idens);
    SERVER_CALL(6, Owner, RemoveItem, const ItemStruct& item);
    SERVER_CALL(7, Owner, RemoveItem, const List<ItemStruct>& items);
    SERVER_CALL(8, Owner, CmdLockedItem, bool locked, const Text& guid);
    TARGET_CALL(9, TargetLoadItems, const List<ItemPtr>& identifiers);
    SERVER_CALL(10, Admin, CmdAddCoin, int coin);
    // Carries the gain beside the balance, so the client can show both without subtracting an
    // older balance that it may not hold. Number 12 carries the balance alone.
    TARGET_CALL(11, TargetUpdateCoinWithpanel, int currentcoin, int earnCoin);
    TARGET_CALL(12, TargetUpdateCoin, int currentcoin);
    SERVER_CALL(13, Owner, CmdRemoveCoin, int coin);

    // Equipment and weapon swap
    SERVER_CALL(14, Owner, ClientEquipEquipments, const Text& guid, int slot);
    TARGET_CALL(15, TargetEquipEquipment, const Text& guid, int slot);
    // Names both pieces of the exchange, the one that takes the slot and the one that leaves it,
    // so a change in a filled slot needs one message instead of an unequip followed by an equip.
    TARGET_CALL(16, TargetReplaceEquipment, const Text& guid, const Text& PriorGUID, int slot);
    SERVER_CALL(17, Owner, ClientUnequipEquipments, const Text& guid);
    TARGET_CALL(18, TargetUnequipEquipment, const Text& RemoveGUID, int slot);
    SERVER_CALL(19, Owner, SwapWeapon);
    // The request above has no argument, so this answer states the result outright. A client that
    // applies the given state ends up right even if its own idea of the held weapon had drifted,
    // which a mere order to toggle would not achieve.
    TARGET_CALL(20, TargetSwapWeapon, SwapWeaponState state, const Text& modelId);

    // Shop purchase
    SERVER_CALL(21, Owner, SendBillToServer, const ItemStruct& item);

    // Consumables and quick slots
    SERVER_CALL(22, Owner, ServerUseConsumeable, const ItemPtr& consumeIden);
    SERVER_CALL(23, Owner, CmdAddConsumableToSlot, int targetSlot, const Text& consumId);
    TARGET_CALL(24, TargetAddConsumableToSlot, int targetSlot, const Text& consumId, const ItemPtr& consume_iden);
    SERVER_CALL(25, Owner, CmdRemoveConsumableInSlot, int targetSlot);
    TARGET_CALL(26, TargetRemoveConsumableInSlot, int targetSlot);
    // Names the slots to empty and the slot to fill in one request. Sent as separate remove and
    // add calls, the same change would pass through states in which the consumable sits in no slot
    // or in two.
    SERVER_CALL(27, Owner, CmdForceEquipConsumable, const List<int>& removeslot, int targetAddSlot,
                const Text& consumId);

    // Shop sale and buy-back
    SERVER_CALL(28, Owner, SendSellSliptToServer, const List<ItemStruct>& soldItem);
    SERVER_CALL(29, Owner, SendBuybackitemBillToServer, const ItemStruct& item);
    SERVER_CALL(30, Owner, RequestBuybackItems);
    TARGET_CALL(31, ClientsReceivebuybackItems, const List<ItemPtr>& items);
    SERVER_CALL(32, Owner, ServerResetBuybackItem);

    // Blacksmith repair and crafting
    SERVER_CALL(33, Owner, ClientSendRepairItem, const ItemPtr& item);
    TARGET_CALL(34, TargetUpdateRepairItem, const ItemPtr& item);
    SERVER_CALL(35, Owner, RequestRepairItemData, const ItemPtr& iden);
    TARGET_CALL(36, TargetReceiveRepairMaterial, const List<ItemStruct>& itemCost, int coinCost);
    SERVER_CALL(37, Owner, SendCraftBillToServer, const List<ItemStruct>& materials, const ItemStruct& craftitem,
                bool IsOnPlayer);
    // Carries a coin number and no item, so a client cannot learn from this message what was
    // crafted.
    TARGET_CALL(38, TarGetReceiveCraftingItem, int coin);

    // Marketplace
    SERVER_CALL(39, Owner, RegisterItemOnMarket, const ItemPtr& iden, int price);
    SERVER_CALL(40, Owner, RequestMarketPlaceItem);
    TARGET_CALL(41, ReceiveMarketplaceItemList, const List<MarketplaceItemPack>& items);
    SERVER_CALL(42, Owner, RequestMarketPlaceSellItemList);
    TARGET_CALL(43, ReceiveMarketplaceSellItemList, const List<MarketplaceItem>& items);

    // Quests and quest board
    TARGET_CALL(44, TargetLoadQuestComplete, const List<Text>& questID);
    SERVER_CALL(45, Owner, CmdPinAndTrackQuest, const Text& questID, bool pin, bool track);
    SERVER_CALL(46, Owner, CmdTriggerZone, bool is_enter, const Text& name);
    TARGET_CALL(47, TargetTriggerZone, CollectionZone zone);
    SERVER_CALL(48, Owner, CmdLoadQuest, const Text& questID);
    // A pointer means nothing on another machine, so the quest's contents have to travel and the
    // client ends up with an object of its own. A later change to the server's quest does not show
    // up there by itself, which is why progress has its own calls, such as numbers 53 and 55.
    TARGET_CALL(49, TargetLoadQuest, const std::shared_ptr<Quest>& quest);
    SERVER_CALL(50, Owner, CMDQlockCollectionProgress, const Text& collectionID);
    SERVER_CALL(51, Owner, CmdLoadQuestBoard, const Text& questBoardID);
    TARGET_CALL(52, TargetLoadQuestBoard, const std::shared_ptr<Quest>& questData);
    TARGET_CALL(53, TargetIncreasedCurrent, const Text& questID, const List<int>& collection, bool nextObjective);
    SERVER_CALL(54, Owner, CmdInvestigationProgress, const Text& questID, const Text& inventigationID);
    TARGET_CALL(55, TargetInvestigationProgress, const Text& questID);
    SERVER_CALL(56, Owner, CmdFetchComplete, const Text& choieceID);
    TARGET_CALL(57, TargetFetchQuestProgress, const List<ItemPtr>& items);
    TARGET_CALL(58, TargetSetQuestComplete, const Text& questID, const Text& object_holder_id);
    SERVER_CALL(59, Owner, CmdChoiceInvestigation, const Text& questID, int listNumber);
    // Repeats the quest id and the list number of the request, so the client can match the text to
    // the choice that it belongs to, even when two requests are under way.
    TARGET_CALL(60, TargetChoiceInvestigation, const Text& questID, int listNumber, const Text& quest_title,
                const List<Text>& sentence);
    TARGET_CALL(61, TargetIsEnterDialogue, const Text& questID, const List<Text>& sentence);
    TARGET_CALL(62, TargetReturnQuest, const Text& questID);
    TARGET_CALL(63, TargetGetchiceQuestBoard, const List<std::shared_ptr<QuestScriptable>>& questData);
    SERVER_CALL(64, Owner, CMDGetChoiceQuestBoardServer);

    // Dialogue sentence unlock
    SERVER_CALL(65, Owner, CmdUnlockNomalSentence, const Text& npcID, int number);
    TARGET_CALL(66, TargetUnlockNomalSentence, const Text& npcID, int number);

    // Chests
    SERVER_CALL(67, Owner, CMDChestObjectActive);
    TARGET_CALL(68, TargetChestObjectActive, const List<Text>& listChestActiveID);
    SERVER_CALL(69, Owner, CMDGlobalChestOpen, const Text& chestID);
    TARGET_CALL(70, TargetGlobalChestOpen, const Text& chestID, const List<ItemStruct>& itemChest);
    SERVER_CALL(71, Owner, CMDChestClose);
    TARGET_CALL(72, TargetChestClose);
    SERVER_CALL(73, Owner, CMDPickupItemChest, const Text& chestID, int chestOrder);
    // The answer names the place in the chest but not the chest itself, so the client has to take
    // it for the chest that it has open.
    TARGET_CALL(74, TargetReturnDisplayItemInChest, int chestOrder);
    // Has the same list as number 68 but goes to the observers of this object rather than to the
    // owner alone. The one other call sent that way is number 113, whose name does not show it.
    OBSERVERS_CALL(75, ObserversChestObjectActive, const List<Text>& listChestActiveID);

    // Combat
    SERVER_CALL(76, Owner, ChangeCombatState, CombatState state);
    SERVER_CALL(77, Owner, DoCombatDamage, const List<HitTargets>& target_data);
    SERVER_CALL(78, Owner, DoSkillDamage, const HitTargets& target_data,
                const SkillDamageModifier& skillDamageModified);
    SERVER_CALL(79, Owner, Drown);
    TARGET_CALL(80, TargetShowPopUpDamage, float damageAmount, bool isCrit, Vec3 posHit, Color color);
    TARGET_CALL(81, TargetShowPopUpDamage, const List<DamagedStruct>& datas);
    SERVER_CALL(82, Owner, RequestActiveInvisibleMode);
    SERVER_CALL(83, Owner, RequestInactiveInvisibleMode);

    // Skill use and cooldowns
    SERVER_CALL(84, Owner, OnCmdUseSkill, const Text& skillId);
    TARGET_CALL(85, NoticeTargetCooldownSkill, const Text& skillId, float cdTime);
    TARGET_CALL(86, NoticeTargetStopCooldownSkill, const Text& skillId);
    TARGET_CALL(87, TargetUnlockSkill, const Text& skillId);

    // Developer skill unlock
    SERVER_CALL(88, Admin, UnlockSkill);
    // The presence of an id selects this form over number 88. The answer in number 90 takes a list
    // of ids, so it fits one unlocked skill as well as many.
    SERVER_CALL(89, Admin, UnlockSkill, const Text& id);
    TARGET_CALL(90, UpdateSKill, const List<Text>& ids);

    // Attributes and stats
    SERVER_CALL(91, Owner, RequestAttributePoint);
    TARGET_CALL(92, TargetNoticeAttributeRequest, int point);
    SERVER_CALL(93, Owner, UpdateAttribute, const List<StatStruct>& baseStat);
    TARGET_CALL(94, NoticeTargetCopyStat, const List<std::shared_ptr<StatBase>>& copyStat);
    TARGET_CALL(95, NoticeTargetCopyStat, const List<std::shared_ptr<StatBase>>& changedStat, int point);

    // Level and experience
    TARGET_CALL(96, TargetUpdateLevelContents, int level, float leftexp, float requireXp);
    TARGET_CALL(97, TargetUpdateEXP, float expvalue);

    // Bonfire rest and buffs
    SERVER_CALL(98, Owner, CmdRestoreOnBonfire);
    TARGET_CALL(99, TargetActiveBuff, const std::shared_ptr<SkillScriptable>& skill);
    TARGET_CALL(100, TargetDisactiveBuff, const Text& key);
    TARGET_CALL(101, TargetActiveBonfireBuff, float hp, float mp);

    // Proficiencies
    SERVER_CALL(102, Owner, ClientRequestGeneralProficiencyData, Proficiency profName);
    SERVER_CALL(103, Owner, ClientRequestCombatProficiencyData, Proficiency profName);
    SERVER_CALL(104, Owner, UpgradeNormalNode, Proficiency profName);
    SERVER_CALL(105, Owner, UpgradeSpecialNode, Proficiency profName, const Text& nodeId);
    TARGET_CALL(106, NoticeTargetRequestGeneralProfData, const std::shared_ptr<ProficiencyScriptable>& serverData);
    TARGET_CALL(107, NoticeTargetCopyProficiencyData, const std::shared_ptr<BaseProficiency>& data);
    TARGET_CALL(108, NoticetargetEquipProficiency, Proficiency profName);
    TARGET_CALL(109, NoticetargetUnEquipProficiency);
    TARGET_CALL(110, NoticeTargetRequestCombatProfData, const std::shared_ptr<ProficiencyCombatScriptable>& profData);
    TARGET_CALL(111, NoticeTargetUpgradeNormalNode, const std::shared_ptr<CombatProficiency>& serverProf,
                const CombatProficiencyRewards& lastreward);
    // As in the call above, the whole proficiency comes with the reward of this step. The first
    // lets the client replace its copy, the second tells it what is new without a comparison of
    // the two.
    TARGET_CALL(112, NoticeTargetUpgradeSpecialNode, const std::shared_ptr<CombatProficiency>& serverProf,
                const SpecialReward& rewards);

    // Elemental area effect
    OBSERVERS_CALL(113, GetParticleEffect, Element element, float delay, const List<Vec3>& monsters);

    // Online players list
    SERVER_CALL(114, Owner, CmdRequestOnlineUsers);
    TARGET_CALL(115, NoticeTargetreceiveOnlineUsers, const List<Text>& users);

    // Landmark unlock
    SERVER_CALL(116, Owner, CmdSendUnlockThisLandMark, const List<Text>& ids);
    TARGET_CALL(117, TargetUnlockLandMark, const Text& id);

    // Developer commands
    SERVER_CALL(118, Admin, CmdDie);
    // The calls up to number 133 ask for Admin, as do numbers 10, 88 and 89; the rest of the
    // server calls ask for Owner. A new developer command belongs under Admin as well.
    SERVER_CALL(119, Admin, CmdImmortal);
    SERVER_CALL(120, Admin, CmdSpeedter);
    SERVER_CALL(121, Admin, CmdGod);
    SERVER_CALL(122, Admin, SpawnDummy);
    SERVER_CALL(123, Admin, SpawnBlackSmith);
    SERVER_CALL(124, Admin, ChippedHoldItem);
    SERVER_CALL(125, Admin, LevelUp);
    SERVER_CALL(126, Admin, BrokeWeapon);
    SERVER_CALL(127, Admin, AddExp, int exp);
    SERVER_CALL(128, Admin, GainProficiencyExp);
    SERVER_CALL(129, Admin, LevelUpProficiency, Proficiency profname, int level);
    SERVER_CALL(130, Admin, AddCoin);
    SERVER_CALL(131, Admin, AddItem, const Text& itemid, int qty);
    SERVER_CALL(132, Admin, TeleportToPlayer, const Text& target);
    SERVER_CALL(133, Admin, TestMode);

    // Chat relay
    SERVER_CALL(134, Owner, ServerReceiveMessage, const Connection& conn, const Text& message, const Text& target);
    TARGET_CALL(135, TargetReceiveMessage, const Text& sender, const Text& message);

    // Blacksmith refine
    SERVER_CALL(136, Owner, RefineItem, const Text& guid);
    SERVER_CALL(137, Owner, RequestRefineMaterialsRequire, const Text& guid);
    TARGET_CALL(138, NoticeTargetSuccessRefine, const ItemPtr& iden);
    TARGET_CALL(139, NoticeTargetFailedRefine, const Text& guid);
    TARGET_CALL(140, NoticeTargetReceiveMaterialsRequire, const List<ItemStruct>& matts, int cost, float successRate);

    // Storage
    SERVER_CALL(141, Owner, CmdDepositeItem, const List<ItemStruct>& items);
    TARGET_CALL(142, TargetDepositItem);
    SERVER_CALL(143, Owner, CmdLevelupStorage);
    TARGET_CALL(144, TargetLevelupStorage);

    // Map pins
    SERVER_CALL(145, Owner, CmdSendAddPinned, const PinnedData& pinData);
    // The four pin answers repeat the arguments of their requests exactly, so a client can change
    // its map when the answer arrives and needs nothing remembered from the request.
    TARGET_CALL(146, TargetReciveAddPinned, const PinnedData& pinData);
    SERVER_CALL(147, Owner, CmdSendRemovePinned, const Text& PinnedId);
    TARGET_CALL(148, TargetReciveRemovePinned, const Text& PinnedId);
    SERVER_CALL(149, Owner, CmdSendChangePinnedName, const Text& Id, const Text& name);
    TARGET_CALL(150, TargetSendChangePinnedName, const Text& Id, const Text& name);
    SERVER_CALL(151, Owner, CmdSendChangeThisIcon, const Text& Id, const Text& type);
    TARGET_CALL(152, TargetSendChangeThisIcon, const Text& Id, const Text& type);

    // Skill presets
    SERVER_CALL(153, Owner, CmdEquipSkill, int SelectedSlot, WeaponType preset, const Text& skillID);
    // A skill's place is given by two values, the weapon type of the preset and the slot within
    // it, so the same slot number can stand for a different skill with each weapon type.
    TARGET_CALL(154, TargetEquipSkill, int SelectedSlot, WeaponType preset, const Text& skillID);
    SERVER_CALL(155, Owner, CmdUnEquipSkill, int SelectedSlot, WeaponType preset, const Text& skillID);
    TARGET_CALL(156, TargetUnEquipSkill, int SelectedSlot, WeaponType preset, const Text& skillID);
    SERVER_CALL(157, Owner, ForceSwapSkill, int SelectSlot, WeaponType preset, const Text& currentSkillID,
                const Text& newSkillId);

    /// On the server: records each landmark once and tells the owner.
    void ServerUnlockLandMark(const List<Text>& ids);
    /// On the owner: asks for the first ten landmarks, which the server grants an administrator.
    void OpenAllTower();
};
