#pragma once

#include "game/core/client/TavrinsDataBase.h"
#include "game/items/client/ItemUIDisplayer.h"
#include "game/net/PlayerRPCManager.h"
#include "game/ui/sound/UISound.h"

class BaseItem;
class CharacterData;

/// What the shop, the blacksmith, the cooking pot and the marketplace do alike.
namespace TradeWindow {

/// Shows the window over that backdrop of `GetBgScene`; the player stands still until it closes.
void Open(Object& window, std::string_view backdrop);
void Close(Object& window);

CharacterData& Character();
PlayerRPCManager& RPC();
int PlayerCoin();
ItemModel ModelOf(const std::string& itemId);
/// What can be given up of a stackable model: its first stack, unless that is locked.
int UsableQty(const std::string& itemId);

// Pooled widgets. The `Return` ones empty a container.

Ref<LongItemUIDisplayer> TakeRow(Ref<Object> container);
Ref<NormalItemUIDisplayer> TakeTile(Ref<Object> container);
void ReturnRow(Object& row);
void ReturnTile(Object& tile);
void ReturnRows(const Object& container);
void ReturnTiles(const Object& container);
/// Scrolls the list that holds `content` back to its first row, which a list kept from another shop or tab hides.
void ScrollToTop(const Object& content);

/// In a well beside a list: its hint to choose from the list, or, where `nothing` is given, those words in the hint's
/// place, as the list offers nothing to choose.
void SayWhatTheListOffers(const Object& well, std::string_view nothing = {});

/// A tab shows that it is the open one by its picture.
void SetPicture(const Button& button, TexturePtr picture);
/// Moves the light from the filter button in `lit` to `chosen`; either may be empty.
void LightFilter(Ref<Button>& lit, Ref<Button> chosen);
/// The same for the highlight of a bag widget.
void MoveHighlight(Ref<BaseItem>& lit, Ref<BaseItem> chosen);

}  // namespace TradeWindow
