#include <functional>
#include <limits>
#include <map>
#include <set>

#include "engine/content/Layers.h"
#include "engine/content/Mesh.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/content/TerrainData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/creatures/client/ambient/InteractChatBubble.h"
#include "game/creatures/monsters/MonsterUI.h"
#include "game/items/Equipable_type.h"
#include "game/quests/client/QuestIcon.h"
#include "game/ui/client/BillboardUIWorldSpace.h"
#include "game/ui/client/ClearPlace.h"
#include "game/ui/client/CursorManager.h"
#include "game/ui/client/FlashingUI.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Game_PlayerHUD.h"
#include "game/ui/client/effects/DamagePopUp.h"
#include "game/ui/client/effects/DamagePopupManager.h"
#include "game/ui/client/effects/PlayerVFXManager.h"
#include "tests/game/support/DrawnFigure.h"
#include "tests/support/EngineTest.h"

using testing::ElementsAre;

/// Where the widget of a world canvas is drawn for `camera`, in pixels from the bottom left.
std::pair<Vec2, Vec2> AreaDrawn(const Camera& camera, Object& canvasObject);

namespace {

/// The corners of a widget as the screen shows it, lowest first.
std::pair<Vec2, Vec2> OnScreen(Object& widget) {
    const Appearance look = WidgetTree::AppearanceOf(widget);
    const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
    return {glm::min(a, b), glm::max(a, b)};
}

/// Where a world canvas is drawn for `camera` this frame, with words that say so for a fault.
struct DrawnArea {
    Vec2 low, high;
    std::string said;
};

class DisplayPartsTest : public EngineTest {
protected:
    /// The main camera, at the origin looking along +Z, on a screen of 1280 by 720.
    Ref<Camera> LookAhead() {
        Service<Screen>().SetSize(1280, 720);
        const Ref<Object> eye = Object::Create("Eye");
        eye->SetTag("MainCamera");
        return eye->AddComponent<Camera>();
    }

    /// A pinned quest's box in the display `hud`, as large as the tracked quest's stands, showing `title` and, under
    /// it, `step` when given.
    Ref<Object> PinnedQuestBox(Object& hud, const char* title = nullptr, const char* step = nullptr) {
        const Ref<Object> box = Instantiate("Quests/Pooled/questBox");
        box->SetParent(hud.FindDescendant("questBoxContent"), KeepPose::Local);
        WidgetOf(*box).size = Vec2(430, 220);
        if (title)
            box->FindDescendant("questHeaderText")->GetComponent<Label>()->text = title;
        if (step)
            box->FindDescendant("questConditionText")->GetComponent<Label>()->text = step;
        return box;
    }

    /// Where a pinned quest's box stands on the screen, and the middle of its side.
    struct BoxOnScreen {
        Vec2 low, high, middle;
    };

    /// Runs two frames at `rate` and finds where `box` stands, drawn as large as the tracked quest's.
    BoxOnScreen BoxFramedAt(float rate, Object& box) {
        RunFrames(2, 1 / rate);
        const auto [low, high] = OnScreen(box);
        EXPECT_GT(high.y - low.y, 40) << "the box is drawn small";
        return {low, high, (low + high) / 2.0f};
    }

    /// Whether the canvas is drawn this frame: listed among what the display shows, and not faded out.
    static bool Shown(Object& canvas) {
        return std::ranges::any_of(Service<Interface>().VisibleWidgets(),
                                   [&](const Interface::Visible& seen) { return seen.object.Get() == &canvas; }) &&
               WidgetTree::AppearanceOf(canvas).alpha > 0;
    }

    /// From the lowest to the highest pixel at which `figure` is drawn for `camera`, as far as it lies in the picture.
    static std::pair<Vec2, Vec2> DrawnOnTheScreen(const Camera& camera, const Object& figure) {
        Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        VisitDrawnVertices(figure, [&](Vec3 drawn) {
            const Vec2 seen(camera.WorldToScreen(drawn));
            low = glm::min(low, seen);
            high = glm::max(high, seen);
        });
        return {glm::max(low, Vec2(0)), glm::min(high, Vec2(Service<Screen>().Size()))};
    }

    /// Where `plate` is drawn this frame, if it is shown; each fault of it goes to `faults` under `who`: not shown
    /// where it should be (`named`), or cut by the screen's edge or touching it.
    static std::optional<DrawnArea> ShownWhole(const Camera& camera, Object& plate, const std::string& who, bool named,
                                               std::vector<std::string>& faults) {
        if (!Shown(plate)) {
            if (named)
                faults.push_back(who + " is not shown");
            return std::nullopt;
        }
        const auto [low, high] = AreaDrawn(camera, plate);
        const Vec2 screen(Service<Screen>().Size());
        std::string said = fmt::format("{} from {}, {} to {}, {}", who, low.x, low.y, high.x, high.y);
        if (std::min({low.x, low.y, screen.x - high.x, screen.y - high.y}) < 6)
            faults.push_back(said + " is cut by the edge or touches it");
        return DrawnArea{low, high, std::move(said)};
    }

    /// Writes two talkers to instantiate: "Smith", a plain Gorm, and "Maud", the elder as the town dresses her.
    /// Wren, Gorm, Bram and Sir Aldous as a newcomer meets them by the pinned quest's box, each dressed as in the
    /// world, with the top of the head as drawn.
    void WriteTheTownsfolkByTheBox() {
        WriteContent("Wren.yaml",
                     "template: Town/Talker\nwith: {caption: Wren, look: Hunter, over: 2.19, crown: 1.92}\n");
        WriteContent("Smith.yaml",
                     "template: Town/Talker\nwith: {caption: Gorm the Blacksmith, look: Blacksmith, over: "
                     "2.12, crown: 1.84}\n");
        WriteContent("Cook.yaml",
                     "template: Town/Talker\nwith: {caption: Bram the Cook, look: Chef, over: 2.34, crown: 2.05}\n");
        WriteContent("Knight.yaml",
                     "template: Town/Talker\nwith: {caption: Sir Aldous, look: Champion, over: 2.29, crown: 2.01}\n");
    }

    void WriteSmithAndMaud() {
        WriteContent("Smith.yaml", "template: Town/Talker\nwith: {caption: Gorm the Smith}\n");
        WriteContent("Maud.yaml",
                     "template: Town/Talker\nwith: {caption: Elder Maud, look: Crone, over: 2.16, crown: 1.88}\n");
    }

    /// A name plate over a new object called `who`, where the plate's template puts it. The object has no body, so
    /// the plate names none: what hides it and where it may stand go by the plate alone.
    Ref<Object> NamePlate(const char* who, const char* name, int level) {
        const auto plate = Instantiate<BillboardUIWorldSpace>("Hud/NamePlate", {.parent = Object::Create(who)});
        plate->SetUpName(name);
        plate->SetUpLevel(level);
        plate->GetComponent<CanvasSpacing>()->bodyMiddle = 0;
        return plate->GetObject();
    }

    /// Gorm, made from the townspeople's template, with his name where it rests and a quest's mark over it.
    struct MarkedWearer {
        Ref<Object> wearer, name;
        Vec3 nameRests;
        Ref<QuestIcon> quest;
    };
    MarkedWearer Marked() {
        WriteContent("Wearer.yaml", "template: Town/Talker\nwith: {caption: Gorm the Blacksmith}\n");
        const Ref<Object> wearer = Instantiate("Wearer");
        const Ref<Object> name = wearer->Find("Caption");
        const auto quest = Instantiate<QuestIcon>("Quests/Pooled/questIcon", {.parent = wearer});
        quest->questIconNPC->SetActive(true);
        quest->RideOver(*wearer);
        return {wearer, name, name->LocalPosition(), quest};
    }

    /// A panel of the display, made by `make` and found in what it makes at `shown`.
    struct CoveringPanel {
        const char* panel;
        std::function<Ref<Object>()> make;
        const char* shown;
    };
    /// Stands a name at the middle of each panel, at its left edge and a third past its top, in the wide screen and in
    /// the phone's shape, and expects it either not shown or shown clear of the panel.
    void ExpectNoNameCutBy(const std::vector<CoveringPanel>& panels) {
        const Ref<Camera> camera = LookAhead();
        const Ref<Object> plate = NamePlate("Gorm", "Gorm the Blacksmith", 5);
        const Vec3 resting = plate->LocalPosition();
        for (const Vec2& screen : {Vec2(1280, 720), Vec2(2400, 1080)})
            for (const CoveringPanel& row : panels) {
                SCOPED_TRACE(fmt::format("{} at {}x{}", row.panel, screen.x, screen.y));
                Service<Screen>().SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
                const Ref<Object> holder = row.make();
                Object& panel = *holder->Find(row.shown);
                for (Object* shown = &panel; shown && shown != holder.Get(); shown = shown->Parent().Get())
                    shown->SetActive(true);
                if (const auto fading = panel.GetComponent<CanvasGroup>())
                    fading->alpha = 1;
                RunFrames();
                const auto [low, high] = OnScreen(panel);
                ASSERT_GT(high.x - low.x, 10);
                for (const auto& [where, pixel] : {std::pair{"at its middle", (low + high) / 2.0f},
                                                   {"at its left edge", Vec2(low.x, (low.y + high.y) / 2)},
                                                   {"a third past its top", Vec2((low.x + high.x) / 2, high.y - 10)}}) {
                    plate->Parent()->SetPosition(camera->ScreenToWorld({pixel, 6}) - resting);
                    RunFrames(2);
                    if (WidgetTree::AppearanceOf(*plate).alpha <= 0)
                        continue;
                    for (const CanvasSpacing::Area& area : CanvasSpacing::ShownAreas())
                        EXPECT_FALSE(area.min.x < high.x && area.max.x > low.x && area.min.y < high.y &&
                                     area.max.y > low.y)
                            << where << ": the name from " << area.min.x << ", " << area.min.y << " to " << area.max.x
                            << ", " << area.max.y << " runs under it, from " << low.x << ", " << low.y << " to "
                            << high.x << ", " << high.y;
                }
                holder->Destroy();
                RunFrames();
            }
    }

    /// A panel of the display that covers world labels, its widget laid out as `widget` says, in `colour`.
    Ref<Object> DisplayPanel(const std::string& widget, const std::string& colour = "#14100C") {
        WriteContent("Panel.yaml", "Canvas: {}\nchildren:\n  Panel: {Widget: " + widget + ", Image: {color: \"" +
                                       colour + "\"}, CoversWorldLabels: {margin: 8}}\n");
        return Instantiate("Panel")->Find("Panel");
    }

    /// The island, with its ground laid as a collider, so that lines of sight meet the world's own ground and props.
    static std::shared_ptr<TerrainData> LayTheIslandsGround() {
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        const Ref<Object> ground = Object::Create("Ground");
        ground->SetLayer(Layers::Index("Ground"));
        ground->AddComponent<TerrainCollider>(island);
        return island;
    }
};

TEST_F(DisplayPartsTest, NumbersShowTheirAmountsForAMoment) {
    const auto numbers = Instantiate<DamagePopupManager>("Effects/Pools");
    numbers->GenerateDMGPopUp();
    numbers->ShowPopUpDamage(12.6f, true, {});
    numbers->ShowPopUpDamage(0, true, {});
    numbers->ShowPopUpDamage(999, false, {});
    numbers->ShowPopUpDamage(1000, false, {});
    numbers->ShopPlayerPopupDamage(-1, {});
    numbers->ShowPlayerhealingPopup(40, {}, Color::Green, 3);
    RunFor(0.2f);

    std::vector<std::string> shown;
    for (const Ref<DamagePopUp>& number : numbers->GetComponentsInChildren<DamagePopUp>())
        shown.push_back(fmt::format("{} {} y={:.1f} size={:.1f}", number->textMesh->text,
                                    number->textMesh->color.value().ToHex(), number->Position().y,
                                    5 * number->textMesh->GetObject().LocalScale().x));
    EXPECT_THAT(shown,
                ElementsAre("13 FFEB04 y=1.2 size=6.4", "MISS FFFFFF y=1.2 size=3.4", "999 FFFFFF y=1.2 size=6.4",
                            "MISS FF0000 y=-0.2 size=6.4", "+40 00FF00 y=1.3 size=4.4"));
    RunFor(0.25f);
    EXPECT_FALSE(numbers->GetComponentInChildren<DamagePopUp>());
}

TEST_F(DisplayPartsTest, PoolsGrowInABurstAndOnlyTheElementsStayGrown) {
    const auto numbers = Instantiate<DamagePopupManager>("Effects/Pools");
    const auto copies = [&] { return numbers->GetComponentsInChildren<DamagePopUp>(Inactive::Include).size(); };
    numbers->GenerateDMGPopUp();
    for (int hit = 0; hit < 16; ++hit)
        numbers->ShowPopUpDamage(5, false, {});
    RunFor(59, 0.1f);
    EXPECT_EQ(copies(), 30);
    RunFor(2, 0.1f);
    EXPECT_EQ(copies(), 15);

    PlayerVFXManager& effects = *PlayerVFXManager::Instance();
    effects.LocalInitialized();
    EXPECT_FALSE(effects.GetVFX(Equipable_type::Bow));
    EXPECT_FALSE(effects.GetCombatParticle(Element::NONE));
    const Ref<Object> bearer = Object::Create("Bearer");
    std::vector<std::pair<Ref<Object>, Ref<Object>>> lent(3);
    for (auto& [sword, fire] : lent) {
        sword = effects.GetVFX(Equipable_type::Sword, bearer);
        fire = effects.GetCombatParticle(Element::FIRE);
    }
    for (const auto& [sword, fire] : lent) {
        effects.ReturnVFXToPool(Equipable_type::Sword, sword);
        effects.ReturnParticletoPool(Element::FIRE, fire);
        effects.ReturnParticletoPool(Element::FIRE, fire);
    }
    RunFrames();
    EXPECT_EQ(effects.GetObject().Find("SwordPools")->ChildCount(), 2);
    EXPECT_EQ(effects.ElementPoolDatas.front().idle.size(), 4);
}

TEST_F(DisplayPartsTest, PackingLeavesToolsAndWaterWithThePlayer) {
    const Ref<Object> holder = Object::Create("Holder"), effect = Object::Create("Effect", holder);
    for (const std::string place : {"Tools", "Attack1", "Water"})
        Object::Create("From" + place, Object::Create(place, holder));
    Instantiate<PlayerVFXManager>("Effects/Pools")->PackVFX(holder, effect);
    ASSERT_EQ(effect->ChildCount(), 1);
    EXPECT_EQ(effect->Child(0)->Name(), "FromAttack1");
}

TEST_F(DisplayPartsTest, PopUpsTakeTurnsAndBarsEndAtTheLatestValue) {
    const auto bars = Instantiate<UI_Game_PlayerHUD>("Hud/Display");
    bars->DoSimpleCenterTextPopup("Level up", "2");
    bars->DoSimpleCenterTextPopup("Level up", "3");
    bars->DoSimplePotionCooldown();
    bars->DoSimpleHpBarAnim(0.2f);
    RunFor(0.1f);
    bars->DoSimpleHpBarAnim(0.7f);
    RunFor(0.3f);
    EXPECT_EQ(bars->Hp_Bar->fill, 0.7f);
    EXPECT_EQ(bars->CooldownPotionText->text, "0.6 s");

    for (const char* level : {"2", "3"}) {
        RunFor(1.6f);
        EXPECT_EQ(bars->LevelNumberTextPopup->text, level);
        EXPECT_EQ(bars->LevelNumberTextPopup->ShownColor().a, 1);
        RunFor(1.6f);
    }
    EXPECT_FALSE(bars->Level_Popup_UI->IsActiveSelf());
    EXPECT_EQ(bars->CooldownPotionText->text, "");
}

TEST_F(DisplayPartsTest, ButtonsStayApartAndInsideTheSafeAreaOfEveryScreen) {
    Instantiate("Hud/Display");
    Screen& screen = Service<Screen>();
    for (const auto& [size, notch] : {std::pair{Vec2(1280, 720), 0}, {{2400, 1080}, 110}, {{1024, 768}, 0}}) {
        screen.SetSize(RoundToInt(size.x), RoundToInt(size.y));
        screen.SetSafeArea({{notch, 0}, size});
        RunFrames();
        int buttons = 0;
        for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets()) {
            // The area that turns the camera lies under the buttons on purpose.
            if (!widget.object->GetComponent<PointerHandler>() || widget.object->Name() == "cameraRotate")
                continue;
            SCOPED_TRACE(fmt::format("{} at a width of {}", widget.object->Name(), size.x));
            ++buttons;
            EXPECT_GE(widget.min.x, notch + 39);
            EXPECT_GE(widget.min.y, 39);
            EXPECT_LE(widget.max.x, size.x - 39);
            for (const Vec2& share : {Vec2(0.1f, 0.5f), Vec2(0.9f, 0.5f), Vec2(0.5f, 0.1f), Vec2(0.5f, 0.9f)})
                EXPECT_TRUE(Service<Interface>().PressTargetAt(glm::mix(widget.min, widget.max, share)) ==
                            widget.object);
        }
        EXPECT_GT(buttons, 15);
    }
}

TEST_F(DisplayPartsTest, TheCursorFollowsItsStatesAndAFlashPulses) {
    const auto cursor = Object::Create("Cursor")->AddComponent<CursorManager>();
    const auto group = Object::Create("Hint")->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    group->AddComponent<FlashingUI>();
    RunFor(0.4f);
    EXPECT_TRUE(Service<Screen>().cursorVisible);
    EXPECT_NEAR(group->alpha, 0.1f, 0.03f);
    cursor->TurnOffUI();
    RunFor(1);
    EXPECT_TRUE(Service<Screen>().cursorLocked && !Service<Screen>().cursorVisible);
    EXPECT_NEAR(group->alpha, 0.9f, 0.05f);
}

TEST_F(DisplayPartsTest, TheCursorKeyFreesOnlyInPlayAndAWindowEndsWhatItDid) {
    const auto cursor = Object::Create("Cursor")->AddComponent<CursorManager>();
    RunFrames();
    cursor->TurnOffUI();
    const auto freed = [&] {
        RunFrames();
        return Service<Screen>().cursorVisible;
    };
    cursor->ToggleFreedByKey();
    EXPECT_TRUE(freed());
    cursor->ToggleFreedByKey();
    EXPECT_FALSE(freed());

    cursor->ToggleFreedByKey();
    cursor->SetWindowShown(true);
    cursor->SetWindowShown(false);
    EXPECT_FALSE(freed()) << "play resumes with the cursor held";

    // Pressed while the map has freed the cursor, the key leaves nothing behind once the map closes.
    cursor->uiStates["map"] = true;
    cursor->ToggleFreedByKey();
    cursor->uiStates["map"] = false;
    EXPECT_FALSE(freed());
}

/// The name over a townsperson, or the plate over a beast.
Object& PlateOf(Object& wearer) {
    if (const Ref<Object> caption = wearer.Find("Caption"))
        return *caption;
    return wearer.GetComponentInChildren<MonsterUI>()->GetObject();
}

/// The top of the head as drawn, or of a beast's back.
Vec3 TopOf(Object& wearer) {
    const CanvasSpacing& spacing = *PlateOf(wearer).GetComponent<CanvasSpacing>();
    Vec3 top = wearer.Position() + Axis::Up * (spacing.Crown() * wearer.WorldScale().y);
    if (spacing.crown <= 0) {
        top.y = std::numeric_limits<float>::lowest();
        for (const auto& piece : wearer.GetComponentsInChildren<SkinnedMeshRenderer>())
            top.y = std::max(top.y, piece->GetObject().TransformPoint(piece->GetMesh()->boundsMax).y);
    }
    return top;
}

/// Moves `wearer` so that the top of its head, or of its back, stands at `pixel` on the screen, `metres` from the eye.
void StandWithTheTopAt(const Camera& camera, Object& wearer, Vec2 pixel, float metres) {
    wearer.SetPosition(wearer.Position() + camera.ScreenToWorld({pixel, metres}) - TopOf(wearer));
}

}  // namespace

TEST_F(DisplayPartsTest, BannersCoverNoWordsOrButtonsOfTheDisplayNorThePartyNorEachOther) {
    const Ref<Object> hud = Instantiate("Hud/Display");
    for (int pinned = 0; pinned < 2; ++pinned)
        Instantiate("Quests/Pooled/questBox")->SetParent(hud->FindDescendant("questBoxContent"), KeepPose::Local);
    // A full party's rows, as the leader sees them.
    for (const Ref<Object>& row : hud->FindDescendant("PartyRows")->Children()) {
        row->SetActive(true);
        row->FindDescendant("textMesh")->GetComponent<Label>()->text = "Wilhelmina Ashdown";
        row->FindDescendant("kickButton")->SetActive(true);
    }
    const Ref<Object> popUps = Instantiate("PopUps/Common");
    const Ref<Object> messages = Instantiate("Account/System/Warning");
    Service<Screen>().SetSize(1280, 720);
    RunFrames();
    std::vector<Interface::Visible> display;
    for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
        if (!widget.text.empty() || widget.object->GetComponent<PointerHandler>())
            if (widget.object->Name() != "cameraRotate")
                display.push_back(widget);

    const auto show = [](const Ref<Object>& banner, const std::string& label, const std::string& text) {
        banner->SetActive(true);
        banner->GetComponent<CanvasGroup>()->alpha = 1;
        banner->FindDescendant(label)->GetComponent<Label>()->text = text;
        banner->SetLocalPosition({});
    };
    const auto overlap = [](const Interface::Visible& a, const Interface::Visible& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    for (const char* words :
         {"Saved", "The server closes in one minute for the evening's repairs, and every hero is kept"}) {
        SCOPED_TRACE(words);
        show(popUps->FindDescendant("Attention_Content"), "Attention_Text", "Webbed Hollow");
        show(messages->FindDescendant("AnnouncePanel"), "AnnounceText", words);
        show(messages->FindDescendant("NoticePanel"), "NoticeText", words);
        RunFrames();
        std::vector<Interface::Visible> banners;
        for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
            if (std::set<std::string>{"Attention_Content", "AnnouncePanel", "NoticePanel"}.contains(
                    widget.object->Name()))
                banners.push_back(widget);
        ASSERT_EQ(banners.size(), 3u);
        for (size_t one = 0; one < banners.size(); ++one) {
            for (const Interface::Visible& widget : display)
                EXPECT_FALSE(overlap(banners[one], widget))
                    << banners[one].object->Name() << " covers " << widget.object->Name();
            for (size_t other = one + 1; other < banners.size(); ++other)
                EXPECT_FALSE(overlap(banners[one], banners[other]))
                    << banners[one].object->Name() << " and " << banners[other].object->Name();
        }
    }
    log.Count("PopUP_Manager on");  // It wants the world's managers, and only its layout matters here.
}

/// Where a world canvas facing the camera shows, in pixels from the bottom left.
std::pair<Vec2, Vec2> AreaOnScreen(const Camera& camera, Object& canvasObject) {
    const Canvas& canvas = *canvasObject.GetComponent<Canvas>();
    const float growth = canvas.GrowthSeenFrom(camera.GetObject());
    const Vec2 half = WidgetOf(canvasObject).Size() * (growth / canvas.unitsPerMetre / 2);
    const Vec3 across = camera.GetObject().Right() * half.x + camera.GetObject().Up() * half.y;
    const Vec2 low(camera.WorldToScreen(canvasObject.Position() - across)),
        high(camera.WorldToScreen(canvasObject.Position() + across));
    return {glm::min(low, high), glm::max(low, high)};
}

bool WholeOnScreen(const std::pair<Vec2, Vec2>& area) {
    return glm::all(glm::greaterThanEqual(area.first, Vec2(-0.5f))) &&
           glm::all(glm::lessThanEqual(area.second, Vec2(Service<Screen>().Size()) + 0.5f));
}

TEST_F(DisplayPartsTest, PlatesStandingTogetherRiseApartAndSettleWhenTheyPart) {
    Service<Screen>().SetSize(1280, 720);
    const Ref<Object> eye = Object::Create("Eye");
    eye->SetTag("MainCamera");
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    // Whose plate stands at a place: a monster of that kind, or another player.
    const auto plateOf = [](const std::string& who, Vec3 place) {
        Ref<Object> plate;
        if (who == "Hana") {
            const auto name = Instantiate<BillboardUIWorldSpace>("Hud/NamePlate", {.parent = Object::Create(who)});
            name->SetUpName(who);
            name->SetUpLevel(3);
            plate = name->GetObject();
        } else {
            plate = Instantiate("Monster/Kinds/" + who)->GetComponentInChildren<MonsterUI>()->GetObject();
        }
        plate->Parent()->SetPosition(place - plate->LocalPosition());
        return plate;
    };
    const auto area = [&](const Ref<Object>& plate) { return AreaOnScreen(*camera, *plate); };
    // Apart across, or the farther above the nearer. A lifted plate is a little farther from the eye, and so, where it
    // grows with the distance, a little larger than where it was lifted: here by less than a pixel.
    const auto clear = [&](const Ref<Object>& nearer, const Ref<Object>& farther) {
        const auto [nearMin, nearMax] = area(nearer);
        const auto [farMin, farMax] = area(farther);
        return nearMax.x <= farMin.x + 1 || farMax.x <= nearMin.x + 1 || nearMax.y <= farMin.y + 1;
    };

    struct Stand {
        std::string who;
        Vec3 together;
        bool rises;
        Vec3 parted;
        /// Whether it would have to rise so far over those before it that it goes under them instead.
        bool under = false;
    };
    // From the nearest to the farthest. The nearest stays where it is, and so does one that covers no other; one
    // that would rise over two others goes under them; far off, one is small enough to show under the others.
    const std::vector<std::vector<Stand>> cases{
        {{"Boar", {0, 1.5f, 6}, false, {0, 1.5f, 6}},
         {"Boar", {4, 1.5f, 6}, false, {4, 1.5f, 6}},
         {"Boar", {0.3f, 1.5f, 6.5f}, true, {-4, 1.5f, 6.5f}},
         {"Boar", {-0.2f, 1.4f, 7}, false, {0, 1.5f, 20}, true}},
        {{"Hana", {0, 1.5f, 6}, false, {0, 1.5f, 6}}, {"Rabbit", {0.3f, 1.5f, 6.5f}, true, {3, 1.5f, 6.5f}}},
        {{"Rabbit", {0, 1.5f, 6}, false, {0, 1.5f, 6}}, {"Hana", {0.3f, 1.5f, 6.5f}, true, {-3, 1.5f, 6.5f}}},
    };
    for (const std::vector<Stand>& stands : cases) {
        std::vector<Ref<Object>> plates;
        std::vector<Vec3> resting;
        std::string names;
        for (const Stand& stand : stands) {
            plates.push_back(plateOf(stand.who, stand.together));
            resting.push_back(plates.back()->LocalPosition());
            names += " " + stand.who;
        }
        SCOPED_TRACE(names);
        RunFrames();
        size_t risen = 0;
        for (size_t one = 0; one < plates.size(); ++one) {
            if (stands[one].under) {
                EXPECT_EQ(WidgetTree::AppearanceOf(*plates[one]).alpha, 0) << one;
                EXPECT_EQ(plates[one]->Position(), stands[one].together) << one;
                continue;
            }
            if (stands[one].rises) {
                EXPECT_GT(plates[one]->Position().y, stands[one].together.y) << one;
                risen = one;
            } else {
                EXPECT_EQ(plates[one]->Position(), stands[one].together) << one;
            }
            for (size_t nearer = 0; nearer < one; ++nearer)
                if (!stands[nearer].under)
                    EXPECT_TRUE(clear(plates[nearer], plates[one])) << nearer << " and " << one;
        }
        plates[risen]->SetActive(false);
        EXPECT_EQ(plates[risen]->Position(), stands[risen].together) << "put away, it rests";
        plates[risen]->SetActive(true);

        for (size_t one = 0; one < plates.size(); ++one)
            plates[one]->Parent()->SetPosition(stands[one].parted - resting[one]);
        RunFrames();
        for (size_t one = 0; one < plates.size(); ++one) {
            EXPECT_EQ(plates[one]->Position(), stands[one].parted) << one;
            EXPECT_GT(WidgetTree::AppearanceOf(*plates[one]).alpha, 0) << one;
        }
        for (const Ref<Object>& plate : plates)
            plate->Parent()->Destroy();
        RunFrames();
    }
}

TEST_F(DisplayPartsTest, APlateAtTheScreensEdgeSlidesInWholeAndClearOfItAndGoesWhenItsPlaceIsOffTheScreen) {
    const Ref<Camera> camera = LookAhead();
    const Ref<Object> plate = NamePlate("Hana", "Hana of the Long Road", 3);
    const Vec3 resting = plate->LocalPosition();
    const auto shown = [&] { return WidgetTree::AppearanceOf(*plate).alpha > 0; };
    // Six metres ahead the screen reaches about 4.97 m to either side and 2.8 m up and down.
    struct Stand {
        const char* where;
        Vec3 place;
        bool shown;
    };
    for (const Stand& stand :
         {Stand{"at the right edge", {4.8f, 0, 6}, true}, Stand{"at the left edge", {-4.8f, 0, 6}, true},
          Stand{"at the top", {0, 2.7f, 6}, true}, Stand{"at the bottom", {0, -2.7f, 6}, true},
          Stand{"just past the right edge", {5.2f, 0, 6}, false},
          // Over someone whose feet stand in the picture, it keeps to the top; over someone above it, it goes.
          Stand{"above the top, its wearer in the picture", {0, 3, 6}, true},
          Stand{"above the top with its wearer", Vec3(0, 3, 6) + resting, false}}) {
        SCOPED_TRACE(stand.where);
        plate->Parent()->SetPosition(stand.place - resting);
        RunFrames();
        ASSERT_EQ(shown(), stand.shown);
        if (!stand.shown)
            continue;
        const auto [low, high] = AreaOnScreen(*camera, *plate);
        EXPECT_TRUE(WholeOnScreen({low, high}))
            << "cut by the edge: " << low.x << ", " << low.y << " to " << high.x << ", " << high.y;
        // Touching the edge, it would read as cut there.
        const Vec2 screen(Service<Screen>().Size());
        EXPECT_GE(std::min({low.x, low.y, screen.x - high.x, screen.y - high.y}), 6) << "pixels off the edge";
    }
    plate->Parent()->SetPosition(Vec3(0, 0, 6) - resting);
    RunFrames();
    EXPECT_EQ(plate->Position(), Vec3(0, 0, 6)) << "back in the middle, it rests";
    EXPECT_TRUE(shown());
}

// Looking steeply down over someone right under the eye, their name's place lies below the picture's foot, past their
// head, while they stand in it: it keeps to the bottom over them, whole, and off the panels along that edge. Once they
// are out of the picture with it, it goes.
TEST_F(DisplayPartsTest, ANameBelowThePictureOverItsWearerKeepsToTheBottomOffThePanelsThere) {
    const Ref<Camera> camera = LookAhead();
    camera->GetObject().SetRotation(AngleAxis(72, Axis::Right));
    const Ref<Object> panel = DisplayPanel("{anchor: BottomLeft, size: [500, 160]}");
    const Ref<Object> plate = NamePlate("Bram", "Bram the Cook", 4);
    const Vec3 resting = plate->LocalPosition();
    const float panelTop = WidgetTree::AppearanceOf(*panel).ToScreen(WidgetTree::AppearanceOf(*panel).size / 2.0f).y;
    struct Stand {
        const char* where;
        Vec2 pixel;
        float depth;
        bool wearerShows, shown;
    };
    for (const Stand& stand :
         {Stand{"below the bottom", {800, -30}, 1, true, true}, Stand{"cut by the bottom", {900, 4}, 1.5f, true, true},
          Stand{"below the bottom over the panel", {250, -30}, 1, true, true},
          Stand{"cut by the bottom over the panel", {300, 4}, 1.5f, true, true},
          Stand{"far below the bottom with its wearer", {800, -300}, 2, false, false}}) {
        SCOPED_TRACE(stand.where);
        plate->Parent()->SetPosition(camera->ScreenToWorld({stand.pixel, stand.depth}) - resting);
        const float feet = camera->WorldToScreen(plate->Parent()->Position()).y;
        ASSERT_EQ(feet > 0 && feet < 720, stand.wearerShows) << "the wearer's feet at " << feet;
        RunFrames();
        ASSERT_EQ(WidgetTree::AppearanceOf(*plate).alpha > 0, stand.shown);
        if (!stand.shown)
            continue;
        const auto [low, high] = AreaOnScreen(*camera, *plate);
        EXPECT_GE(low.y, 6) << "cut by the bottom, or against it";
        EXPECT_TRUE(WholeOnScreen({low, high})) << low.x << ", " << low.y << " to " << high.x << ", " << high.y;
        EXPECT_LE(std::abs((low.x + high.x) / 2 - stand.pixel.x), (high.x - low.x) / 2) << "off its wearer";
        if (stand.pixel.x < 500)
            EXPECT_GT(low.y, panelTop) << "under the panel";
        else
            EXPECT_LT(low.y, 60) << "away from the bottom";
    }
}

// Names that the top of the picture keeps over a crowd stand apart there, each still by its wearer, rather than one
// over the other: those whose places lie above the top, one that rose over a nearer one into it, and, where there is
// no room beside the others, one a row under them.
TEST_F(DisplayPartsTest, NamesKeptToTheTopOfThePictureOverACrowdStandApart) {
    const Ref<Camera> camera = LookAhead();
    std::vector<Ref<Object>> plates;
    for (const char* name : {"Bot8", "Bot26", "Bot3", "Bot41"})
        plates.push_back(NamePlate(name, name, 1));
    const Vec3 resting = plates[0]->LocalPosition();
    struct Stand {
        const char* where;
        /// From the nearest, each half a metre farther than the one before.
        std::vector<Vec2> places;
        /// How many of its widths a plate may stand off its wearer: in a corner the edge leaves it one side only.
        float widths;
    };
    for (const Stand& stand : {Stand{"two above the top", {{640, 760}, {660, 790}}, 1},
                               Stand{"the farther risen over the nearer at the top", {{640, 700}, {650, 705}}, 1},
                               Stand{"two at the top right corner", {{1230, 760}, {1250, 770}}, 2},
                               Stand{"four over one another", {{640, 760}, {640, 770}, {640, 780}, {640, 790}}, 2}}) {
        SCOPED_TRACE(stand.where);
        for (size_t one = 0; one < plates.size(); ++one)
            plates[one]->Parent()->SetPosition(
                one < stand.places.size()
                    ? camera->ScreenToWorld({stand.places[one], 4 + 0.5f * static_cast<float>(one)}) - resting
                    : Vec3(0, 0, -50));
        RunFrames();
        std::vector<std::pair<Vec2, Vec2>> areas;
        for (size_t one = 0; one < stand.places.size(); ++one) {
            ASSERT_GT(WidgetTree::AppearanceOf(*plates[one]).alpha, 0) << one;
            const auto [low, high] = areas.emplace_back(AreaOnScreen(*camera, *plates[one]));
            EXPECT_TRUE(WholeOnScreen({low, high})) << one;
            EXPECT_LE(std::abs((low.x + high.x) / 2 - stand.places[one].x), stand.widths * (high.x - low.x))
                << one << " off its wearer";
            for (size_t nearer = 0; nearer < one; ++nearer) {
                const auto [nearLow, nearHigh] = areas[nearer];
                EXPECT_TRUE(nearHigh.x <= low.x || high.x <= nearLow.x || nearHigh.y <= low.y || high.y <= nearLow.y)
                    << one << " at " << low.x << ", " << low.y << " on " << nearer << " at " << nearLow.x << ", "
                    << nearLow.y;
            }
        }
    }
}

// A name that stands over a nearer one, whether lifted there or resting there, keeps a clear gap of half a plate above
// it: two names one just over the other read as one name of two lines.
TEST_F(DisplayPartsTest, ANameOverANearerOneKeepsAGapThatTellsThemApart) {
    const Ref<Camera> camera = LookAhead();
    const Ref<Object> panel = DisplayPanel("{anchor: Center, size: [100, 200]}", "#14100C80");
    panel->SetActive(false);
    const Ref<Object> nearer = NamePlate("Bram", "Bram the Cook", 4), farther = NamePlate("Tilda", "Tilda", 2);
    // Where each plate stands on its owner, before any rise.
    const Vec3 onOwner = nearer->LocalPosition();
    const auto standAt = [&](const Ref<Object>& plate, Vec3 place) { plate->Parent()->SetPosition(place - onOwner); };
    standAt(nearer, {0, 0, 6});
    standAt(farther, {3, 0, 7});
    RunFrames();
    const auto [nearLow, nearHigh] = AreaOnScreen(*camera, *nearer);
    const auto [farLow, farHigh] = AreaOnScreen(*camera, *farther);
    const float farHeight = farHigh.y - farLow.y, gap = 0.5f * std::min(nearHigh.y - nearLow.y, farHeight);
    // On the screen, a place seven metres ahead rises by this many pixels a metre.
    const float perMetre = camera->WorldToScreen(Vec3(0.3f, 1, 7)).y - camera->WorldToScreen(Vec3(0.3f, 0, 7)).y;
    const float level = camera->WorldToScreen(Vec3(0.3f, 0, 7)).y;
    // Where the farther one rests: its bottom so many of its own heights over the nearer one's top.
    for (const float over : {-0.5f, 0.0f, 0.2f, 1.0f}) {
        SCOPED_TRACE(over);
        const float middle = nearHigh.y + over * farHeight + farHeight / 2;
        const Vec3 resting(0.3f, (middle - level) / perMetre, 7);
        standAt(farther, resting);
        RunFrames();
        EXPECT_GE(AreaOnScreen(*camera, *farther).first.y - AreaOnScreen(*camera, *nearer).second.y, gap - 1);
        EXPECT_EQ(nearer->Position(), Vec3(0, 0, 6)) << "the nearer one stays";
        if (over * farHeight >= gap)
            EXPECT_LT(Distance(farther->Position(), resting), 1e-4f) << "clear already, it rests";
    }

    // Level with it, Tilda's name stepped aside off Bram's lands with its far end on a panel and slides back off it
    // towards his: it keeps the gap beside his too, or goes, where "Tilda Bram the Cook" read as one name by the
    // pinned quests' box. Where the panel leaves room for the gap, it shows there.
    panel->SetActive(true);
    RunFrames();
    const Appearance look = WidgetTree::AppearanceOf(*panel);
    const float panelEdge = look.ToScreen(look.size / 2.0f).x + 8, height = 360;
    constexpr float SlideClearance = 4;
    for (const auto& [where, past, shows] :
         {std::tuple{"within the gap beside it", 0.5f, false}, {"with room for the gap", 1.2f, true}}) {
        SCOPED_TRACE(where);
        // Bram's name so far right of the panel that the slide off it would leave hers just clear of the panel and
        // so many gaps short of his; hers resting with its end on his. Each is as large as it shows where it stands,
        // so that is measured with the panel away, and his place is set again from it.
        panel->SetActive(false);
        float x = panelEdge + 300;
        std::pair<Vec2, Vec2> nearArea, farArea;
        for (int settle = 0; settle < 3; ++settle) {
            standAt(nearer, camera->ScreenToWorld({Vec2(x, height), 6}));
            RunFrames();
            nearArea = AreaOnScreen(*camera, *nearer);
            const float farHalf = (farArea.second.x - farArea.first.x) / 2;
            standAt(farther, camera->ScreenToWorld({Vec2(nearArea.first.x - farHalf + 6, height), 7}));
            RunFrames();
            farArea = AreaOnScreen(*camera, *farther);
            x += panelEdge + SlideClearance + (farArea.second.x - farArea.first.x) + past * gap - nearArea.first.x;
        }
        panel->SetActive(true);
        RunFrames();
        const auto [nearAt, nearTo] = AreaOnScreen(*camera, *nearer);
        const auto [farAt, farTo] = AreaOnScreen(*camera, *farther);
        const bool shown = WidgetTree::AppearanceOf(*farther).alpha > 0;
        EXPECT_EQ(shown, shows);
        if (!shown)
            continue;
        EXPECT_GE(std::max(nearAt.x - farTo.x, nearAt.y - farTo.y), gap - 1)
            << "Tilda's name from " << farAt.x << " to " << farTo.x << ", Bram's from " << nearAt.x;
        EXPECT_GE(farAt.x, panelEdge) << "on the panel";
    }
}

TEST_F(DisplayPartsTest, APlateGoesUnderASeeThroughPanelOfTheDisplayAndNeverTouchesIt) {
    const Ref<Camera> camera = LookAhead();
    const Ref<Object> panel = DisplayPanel("{anchor: Center, size: [400, 200]}", "#14100C80");
    const Ref<Object> plate = NamePlate("Hana", "Hana of the Long Road", 3);
    const Vec3 resting = plate->LocalPosition();
    const auto standAt = [&](Vec2 pixel) {
        plate->Parent()->SetPosition(camera->ScreenToWorld({pixel, 6}) - resting);
        RunFrames();
        return WidgetTree::AppearanceOf(*plate).alpha > 0;
    };
    // How wide it shows, where nothing covers it.
    ASSERT_TRUE(standAt({640, 600}));
    const std::vector<CanvasSpacing::Area> shown = CanvasSpacing::ShownAreas();
    ASSERT_EQ(shown.size(), 1u);
    const float half = (shown[0].max.x - shown[0].min.x) / 2;
    const Appearance look = WidgetTree::AppearanceOf(*panel);
    const float edge = look.ToScreen(look.size / 2.0f).x;
    EXPECT_FALSE(standAt({640, 360})) << "under it";
    EXPECT_FALSE(standAt({edge, 360})) << "half under its edge";
    EXPECT_FALSE(standAt({edge + half / 3, 360})) << "a third under its edge";
    // With only an end under it, or against it, it slides beside it, and still stands over where it rests.
    for (const auto& [where, x] :
         {std::pair{"its end under the edge", edge + half - 20}, {"against its edge", edge + half + 2}}) {
        EXPECT_TRUE(standAt({x, 360})) << where;
        const std::vector<CanvasSpacing::Area> beside = CanvasSpacing::ShownAreas();
        ASSERT_EQ(beside.size(), 1u);
        EXPECT_GE(beside[0].min.x, edge + 8) << where << ": it touches the panel";
        EXPECT_LE(std::abs((beside[0].min.x + beside[0].max.x) / 2 - x), half / 2) << where << ": off its place";
    }
    EXPECT_TRUE(standAt({edge + half + 20, 360})) << "clear of it";
    EXPECT_TRUE(standAt({640, 600})) << "above it";
    panel->SetActive(false);
    EXPECT_TRUE(standAt({640, 360})) << "with the panel gone";
}

// A name over a panel of the display that a player presses or reads, an interaction button as the smith's "Shop"
// among them, is not drawn cut by it: in the wide screen and in the phone's shape, stood at the panel's middle, at its
// edge and a third past it, it is either not shown or shown clear of the panel.
TEST_F(DisplayPartsTest, ANameIsNotDrawnCutByTheButtonsAndPanelsOfTheDisplay) {
    const auto panel = [this](int row, const std::string& content) -> std::function<Ref<Object>()> {
        const std::string name = fmt::format("Panel{}", row);
        WriteContent(name + ".yaml", "Canvas: {}\nchildren:\n  Panel: " + content + "\n");
        return [name] { return Instantiate(name); };
    };
    ExpectNoNameCutBy({
        {"an interaction button",
         panel(0,
               "{template: Quests/Pooled/interactedButton, Widget: {anchor: TopRight, size: [400, 80], margin: [0, "
               "300, 0, 0]}}"),
         "Panel"},
        {"the chat button", panel(1, "{template: Hud/Extras/Social}"), "Panel/openChatButton"},
        {"the drop-down menu", panel(2, "{template: Hud/TopRight}"), "Panel/HUD_Menu"},
        {"a skill slot", panel(3, "{template: Hud/Parts/SkillSlot, with: {at: [-398, 112, 0]}}"), "Panel"},
    });
}

// The same of every part of the talk's window: a monster's name that comes up while a hint is read is not drawn half
// over the box, its Skip or its chevron, nor over a choice of a talk or its close button, nor over a picture story.
TEST_F(DisplayPartsTest, ANameIsNotDrawnOverOrCutByThePartsOfTheTalksWindow) {
    const auto window = [] { return Instantiate("Quests/DialogueWindow"); };
    const auto withAChoice = [] {
        const Ref<Object> holder = Instantiate("Quests/DialogueWindow");
        const Ref<Object> choice = Instantiate("Quests/Pooled/choiceDialogue");
        choice->SetName("Choice");
        choice->SetParent(holder->FindDescendant("choiceContent"), KeepPose::Local);
        return holder;
    };
    ExpectNoNameCutBy({
        {"the box", window, "dialogue_UI/SafeArea/Speech"},
        {"the chevron", window, "dialogue_UI/SafeArea/Speech/nextSentenceImage"},
        {"the close button", window, "dialogue_UI/SafeArea/Speech/closeDialogueButton"},
        {"the skip button", window, "dialogue_UI/SafeArea/skipDialogueButton"},
        {"a choice", withAChoice, "dialogue_UI/SafeArea/choiceScroll/choiceContent/Choice"},
        {"a picture story's frame", window, "dialogue_UI/SafeArea/dialogueCutsceneBG"},
    });
}

// The pinned quest's box, which the world shows through dimmed, cuts a name as any panel would: one that cannot slide
// clear of it goes under it whole, like its wearer behind it, and is never drawn bright beside the box and dim in it.
TEST_F(DisplayPartsTest, ANameIsNotDrawnCutByThePinnedQuestsBox) {
    const Ref<Camera> camera = LookAhead();
    const Ref<Object> hud = Instantiate("Hud/Display");
    const Ref<Object> box = PinnedQuestBox(*hud, "Something for the Pot", "Talk with Bram");
    const Ref<Object> plate = NamePlate("Bram", "Bram the Cook", 4);
    const Vec3 resting = plate->LocalPosition();
    for (const Vec2& screen : {Vec2(1280, 720), Vec2(2400, 1080)}) {
        Service<Screen>().SetSize(RoundToInt(screen.x), RoundToInt(screen.y));
        RunFrames();
        const auto [low, high] = OnScreen(*box);
        const Vec2 middle = (low + high) / 2.0f;
        ASSERT_GT(high.y - low.y, 40);
        // How wide the name shows, where nothing covers it.
        plate->Parent()->SetPosition(camera->ScreenToWorld({screen * Vec2(0.6f, 0.55f), 6}) - resting);
        RunFrames(2);
        ASSERT_EQ(CanvasSpacing::ShownAreas().size(), 1u);
        const float half = (CanvasSpacing::ShownAreas()[0].max.x - CanvasSpacing::ShownAreas()[0].min.x) / 2;
        const struct {
            const char* where;
            Vec2 pixel;
            bool shown;
        } stands[] = {
            {"wholly under it", middle, false},
            {"across its right edge", {high.x, middle.y}, false},
            {"across its bottom edge", {middle.x, low.y}, false},
            {"with only its end under it", {high.x + half - 20, middle.y}, true},
        };
        for (const auto& stand : stands) {
            SCOPED_TRACE(fmt::format("{} at {}x{}", stand.where, screen.x, screen.y));
            plate->Parent()->SetPosition(camera->ScreenToWorld({stand.pixel, 6}) - resting);
            RunFrames(2);
            const bool shown = WidgetTree::AppearanceOf(*plate).alpha > 0;
            EXPECT_EQ(shown, stand.shown);
            if (!shown)
                continue;
            for (const CanvasSpacing::Area& area : CanvasSpacing::ShownAreas())
                EXPECT_FALSE(area.min.x < high.x && area.max.x > low.x && area.min.y < high.y && area.max.y > low.y)
                    << "the name from " << area.min.x << ", " << area.min.y << " to " << area.max.x << ", "
                    << area.max.y << " runs into the box, from " << low.x << ", " << low.y << " to " << high.x << ", "
                    << high.y;
        }
    }
}

TEST_F(DisplayPartsTest, PlatesAreDrawnFromTheirSpacingAsAFreshLayoutWouldDrawThem) {
    const Ref<Camera> camera = LookAhead();
    // Two standing together, of whom the farther rises; one slid in from the right edge; one whose place is off the
    // screen, and so not shown; one beyond the distance at which plates are drawn, which is not spaced.
    const std::vector<std::pair<std::string, Vec3>> stands{{"Hana", {0, 1.5f, 6}},
                                                           {"Ivo of the Long Road", {0.3f, 1.5f, 6.5f}},
                                                           {"Jun", {4.45f, 0, 6}},
                                                           {"Kai", {5.2f, 0, 6}},
                                                           {"Lev", {0, 0, 500}}};
    std::vector<Ref<Object>> plates;
    for (const auto& [who, place] : stands) {
        const auto name = Instantiate<BillboardUIWorldSpace>("Hud/NamePlate", {.parent = Object::Create(who)});
        name->SetUpName(who);
        name->SetUpLevel(3);
        plates.push_back(name->GetObject());
        plates.back()->Parent()->SetPosition(place - plates.back()->LocalPosition());
    }

    // What each is drawn as, from its spacing's layout and then from a fresh one, between spacing and drawing.
    struct Drawn {
        bool kept = false, keptTwice = false;
        std::vector<std::pair<Vec3, Color>> fromSpacing, fresh;
    };
    const auto drawn = std::make_shared<std::vector<Drawn>>();
    const auto corners = [](const WidgetTree& tree) {
        DrawList list;
        tree.Paint(list);
        std::vector<std::pair<Vec3, Color>> found;
        for (const DrawVertex& vertex : list.Vertices())
            found.emplace_back(vertex.position, vertex.color);
        return found;
    };
    app.AddSystem(Phase::Present, [=, plates = plates] {
        drawn->clear();
        for (const Ref<Object>& plate : plates) {
            Drawn& one = drawn->emplace_back();
            WidgetTree fresh;
            const WidgetTree* kept = CanvasSpacing::TakeLaidOut(*plate, *camera);
            one.kept = kept != nullptr;
            one.keptTwice = CanvasSpacing::TakeLaidOut(*plate, *camera) != nullptr;
            fresh.Add(*plate, nullptr, &*camera);
            if (kept)
                one.fromSpacing = corners(*kept);
            one.fresh = corners(fresh);
        }
    });
    for (const char* renamed : {"Ivo of the Long Road", "Ivo"}) {
        SCOPED_TRACE(renamed);
        plates[1]->GetComponent<BillboardUIWorldSpace>()->SetUpName(renamed);
        RunFrames();
        ASSERT_EQ(drawn->size(), plates.size());
        EXPECT_GT(plates[1]->Position().y, stands[1].second.y) << "the farther rose";
        for (size_t one = 0; one < plates.size(); ++one) {
            const Drawn& plate = (*drawn)[one];
            EXPECT_EQ(plate.kept, one != 4) << stands[one].first;
            EXPECT_FALSE(plate.keptTwice) << stands[one].first;
            if (plate.kept)
                EXPECT_EQ(plate.fromSpacing, plate.fresh) << stands[one].first;
            EXPECT_EQ(plate.fresh.empty(), one == 3) << stands[one].first;
        }
    }
    // Not drawn in its frame, it is not drawn from in the next.
    EXPECT_EQ(CanvasSpacing::TakeLaidOut(*plates[0], *camera), nullptr);
}

// What keeps clear of a plate finds it where it is drawn, at the scale of what it stands on: a young boar's plate is
// drawn a quarter narrower than a boar's, a dire wolf's wider than a wolf's.
TEST_F(DisplayPartsTest, APlateIsFoundOnTheScreenWhereItIsDrawnAtItsWearersScale) {
    const Ref<Camera> camera = LookAhead();
    WriteSmithAndMaud();
    std::vector<std::string> faults;
    for (const char* kind : {"Smith", "Monster/Kinds/Boar", "Monster/Kinds/YoungBoar", "Monster/Kinds/DireWolf"}) {
        const Ref<Object> wearer = Instantiate(kind);
        StandWithTheTopAt(*camera, *wearer, Vec2(640, 300), 7);
        RunFrames(2);
        Object& plate = PlateOf(*wearer);
        const auto [low, high] = AreaDrawn(*camera, plate);
        const std::optional<ClearPlace::Box> found = ClearPlace::InTheWorld(plate);
        if (!found)
            faults.push_back(fmt::format("{}: its plate is not found", kind));
        else if (glm::any(glm::greaterThan(glm::abs(found->min - low), Vec2(1.5f))) ||
                 glm::any(glm::greaterThan(glm::abs(found->max - high), Vec2(1.5f))))
            faults.push_back(fmt::format("{}: its plate, drawn from {}, {} to {}, {}, is found from {}, {} to {}, {}",
                                         kind, low.x, low.y, high.x, high.y, found->min.x, found->min.y, found->max.x,
                                         found->max.y));
        wearer->Destroy();
        RunFrames();
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

TEST_F(DisplayPartsTest, ASpeechBubbleAtTheEdgeBehindAPlateIsWholeAndClearOfIt) {
    const Ref<Camera> camera = LookAhead();
    Object::Create("Town")->AddComponent<GameAssetManager>()->chatBubbleTemplate =
        Service<Resources>().Require<Template>("Town/Bubble");
    // A walker speaks at the right edge, six metres ahead; another player stands half a metre nearer, where his
    // plate takes the place that the bubble would have.
    const Ref<Object> walker = Object::Create("Walker");
    walker->SetPosition({4.4f, -1.6f, 6});
    const Ref<Object> bubble =
        InteractChatBubble::Create(*walker, {0, 2, 0}, "I ought to look at the quest board, one of these days.")
            ->GetObject();
    const Ref<Object> plate = NamePlate("Hana", "Hana of the Long Road", 3);
    plate->Parent()->SetPosition(bubble->Position() + Vec3(0, 0, -0.5f) - plate->LocalPosition());
    RunFrames();
    const auto said = AreaOnScreen(*camera, *bubble), named = AreaOnScreen(*camera, *plate);
    EXPECT_TRUE(WholeOnScreen(said)) << "the bubble, from " << said.first.x << " to " << said.second.x;
    EXPECT_TRUE(WholeOnScreen(named)) << "the plate";
    EXPECT_TRUE(said.first.y >= named.second.y - 1 || said.second.x <= named.first.x + 1)
        << "the farther bubble keeps clear of the nearer plate";
}

TEST_F(DisplayPartsTest, APlateRightBeforeTheEyeStaysSmallAndOneAtTheNearPlaneIsNotShown) {
    Service<Screen>().SetSize(1280, 720);
    const Ref<Object> eye = Object::Create("Eye");
    eye->SetTag("MainCamera");
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    const Ref<Object> plate = Instantiate("Monster/Kinds/Boar")->GetComponentInChildren<MonsterUI>()->GetObject();
    const Vec3 resting = plate->LocalPosition();
    const auto standAt = [&](Vec3 place) {
        plate->Parent()->SetPosition(place - resting);
        RunFrames();
        const auto [low, high] = AreaOnScreen(*camera, *plate);
        return std::pair{WidgetTree::AppearanceOf(*plate).alpha > 0, high.x - low.x};
    };
    const float afar = standAt({0, 0, 6}).second;
    struct Stand {
        const char* where;
        Vec3 place;
        bool shown;
    };
    // Low and left beside the eye, its boar lies wholly under the picture, and the plate would name nothing in it.
    for (const Stand& stand :
         {Stand{"a metre ahead", {0, 0, 1}, true}, Stand{"low and left beside the eye", {-0.2f, -0.1f, 0.25f}, false},
          Stand{"inside the near plane", {0, 0, 0.15f}, false}, Stand{"at the eye", {0.3f, -0.2f, 0.05f}, false},
          Stand{"behind the eye", {0, 0, -1}, false}}) {
        SCOPED_TRACE(stand.where);
        const auto [shown, wide] = standAt(stand.place);
        EXPECT_EQ(shown, stand.shown);
        // Off the middle of the view it is a little farther than it is deep, and so a little larger.
        if (shown)
            EXPECT_LE(wide, afar * 1.3f) << "at 6 m it is " << afar << " px wide";
    }
}

TEST_F(DisplayPartsTest, APlateWhoseOwnerIsBehindTheEyeIsNotShownThoughThePlateIsBeforeIt) {
    const Ref<Camera> camera = LookAhead();
    // Looking up, the plate over a boar beside and a little behind the eye comes into the foot of the view.
    camera->GetObject().SetRotation(AngleAxis(-35, Axis::Right));
    const Ref<Object> plate = Instantiate("Monster/Kinds/Boar")->GetComponentInChildren<MonsterUI>()->GetObject();
    const Vec3 resting = plate->LocalPosition();
    struct Stand {
        const char* where;
        float depth;
        bool shown;
    };
    for (const Stand& stand :
         {Stand{"with the boar before the eye", 3, true}, Stand{"with the boar behind the eye", 0.5f, false}}) {
        SCOPED_TRACE(stand.where);
        plate->Parent()->SetPosition(camera->ScreenToWorld({640, 200, stand.depth}) - resting);
        ASSERT_EQ(glm::dot(plate->Parent()->Position() - camera->Position(), camera->GetObject().Forward()) > 0,
                  stand.shown);
        RunFrames();
        EXPECT_EQ(WidgetTree::AppearanceOf(*plate).alpha > 0, stand.shown);
        EXPECT_EQ(std::ranges::any_of(CanvasSpacing::ShownAreas(),
                                      [&](const CanvasSpacing::Area& shown) { return shown.object == plate; }),
                  stand.shown);
    }
}

TEST_F(DisplayPartsTest, ADamageNumberAtOrInsideTheNearPlaneIsNotDrawn) {
    Service<Screen>().SetSize(1280, 720);
    const Ref<Object> eye = Object::Create("Eye");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    const auto numbers = Instantiate<DamagePopupManager>("Effects/Pools");
    numbers->GenerateDMGPopUp();
    struct Stand {
        const char* where;
        Vec3 place;
        bool drawn;
    };
    // A view closed in on the player's head meets the number for a blow that the player takes.
    for (const Stand& stand :
         {Stand{"two metres ahead", {0, 0, 2}, true}, Stand{"just past the near plane", {0.1f, -0.1f, 0.3f}, true},
          Stand{"inside the near plane", {0, 0, 0.15f}, false}, Stand{"at the eye", {0.02f, -0.01f, 0.05f}, false},
          Stand{"behind the eye", {0, 0, -0.5f}, false}}) {
        SCOPED_TRACE(stand.where);
        numbers->ShopPlayerPopupDamage(30, stand.place + Vec3(0.2f, 0, 0));
        RunFrames();
        const auto shown = numbers->GetComponentsInChildren<DamagePopUp>();
        ASSERT_EQ(shown.size(), 1);
        const Object& number = shown.front()->textMesh->GetObject();
        EXPECT_EQ(std::ranges::any_of(Service<Interface>().VisibleWidgets(),
                                      [&](const Interface::Visible& seen) { return seen.object.Get() == &number; }),
                  stand.drawn);
        RunFor(0.5f);
    }
}

/// Where the widget of a world canvas is drawn for `camera`, in pixels from the bottom left.
std::pair<Vec2, Vec2> AreaDrawn(const Camera& camera, Object& canvasObject) {
    WidgetTree tree;
    tree.Add(canvasObject, nullptr, &camera);
    const Appearance& look = tree.Entries().front().appearance;
    const auto onScreen = [&](Vec2 at) { return Vec2(camera.WorldToScreen(Vec3(look.frame * Vec4(at, 0, 1)))); };
    const Vec2 a = onScreen(look.size / 2.0f), b = onScreen(-look.size / 2.0f);
    return {glm::min(a, b), glm::max(a, b)};
}

/// Whether a quest's mark drawn from `low` to `high` reads with the name drawn from `nameLow` to `nameHigh`: over it,
/// or where there is no room there, level beside it, just off its end.
bool MarkReadsWithTheName(Vec2 low, Vec2 high, Vec2 nameLow, Vec2 nameHigh) {
    const float across = (low.x + high.x) / 2, level = (low.y + high.y) / 2;
    if (across > nameLow.x && across < nameHigh.x && low.y >= nameHigh.y - 2)
        return true;
    // Beside it, a few pixels off its end, as near at the edges of the view as in its middle.
    const auto apart = [](float gap) { return gap >= 2 && gap <= 6; };
    return level > nameLow.y && level < nameHigh.y && (apart(low.x - nameHigh.x) || apart(nameLow.x - high.x));
}

/// How tall a world canvas is drawn for `camera`, in pixels.
float HeightDrawn(const Camera& camera, Object& canvasObject) {
    const auto [low, high] = AreaDrawn(camera, canvasObject);
    return high.y - low.y;
}

// A quest's mark over a townsperson beside the view, and a damage number struck there, are still drawn, and no taller
// than a button of the display, rather than over the quest's box or the quick slots.
TEST_F(DisplayPartsTest, AQuestsMarkAndADamageNumberBesideTheViewKeepAReadableSize) {
    const Ref<Camera> camera = LookAhead();
    const Ref<Object> mark = Instantiate("Quests/Pooled/questIcon")->Find("questIconNPC");
    mark->SetActive(true);
    const Ref<Object> icon = mark->Find("questIconTranform");
    const auto numbers = Instantiate<DamagePopupManager>("Effects/Pools");
    numbers->GenerateDMGPopUp();
    const float tallest = 0.15f * 720;
    for (const float metres : {0.6f, 1.0f, 2.0f, 4.0f, 8.0f}) {
        SCOPED_TRACE(testing::Message() << metres << " m ahead");
        mark->SetPosition(Vec3(0, 0, metres) - icon->LocalPosition());
        numbers->ShowPopUpDamage(11, false, Vec3(0, -1, metres));
        // The number is at its largest halfway through its moment.
        RunFor(0.2f);
        const auto shown = numbers->GetComponentsInChildren<DamagePopUp>();
        ASSERT_EQ(shown.size(), 1);
        Object& number = shown.front()->textMesh->GetObject();
        for (Object* label : {&number, icon.Get()}) {
            SCOPED_TRACE(label->Name());
            EXPECT_TRUE(std::ranges::any_of(Service<Interface>().VisibleWidgets(), [&](const Interface::Visible& seen) {
                return seen.object.Get() == label;
            }));
            EXPECT_LE(HeightDrawn(*camera, *label), tallest);
        }
        RunFor(0.5f);
    }
}

// A blow lands inside the body, behind the plate over it as the camera sees it; where the number still meets the
// plate, it is drawn after the plate, whole, rather than cut by the health bar.
TEST_F(DisplayPartsTest, ADamageNumberIsDrawnOverTheStruckMonstersPlate) {
    LookAhead();
    const Ref<Object> boar = Instantiate("Monster/Kinds/Boar");
    boar->SetPosition({0, -1, 4});
    const Ref<Object> plate = boar->GetComponentInChildren<MonsterUI>()->GetObject();
    const auto numbers = Instantiate<DamagePopupManager>("Effects/Pools");
    numbers->GenerateDMGPopUp();
    for (const float behind : {0.3f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << behind << " m behind the plate");
        numbers->ShowPopUpDamage(11, false, plate->Position() + Vec3(0, -0.3f, behind));
        RunFor(0.2f);
        const auto shown = numbers->GetComponentsInChildren<DamagePopUp>();
        ASSERT_EQ(shown.size(), 1);
        const Ref<Object> number = shown.front()->textMesh->GetObject();
        // Back to front: the number comes after the last of the plate's bar.
        const std::vector<Interface::Visible> drawn = Service<Interface>().VisibleWidgets();
        const auto at = [&](const Ref<Object>& what) {
            return std::ranges::find_if(drawn, [&](const Interface::Visible& seen) { return seen.object == what; });
        };
        const Ref<Object> bar = plate->Find("Health");
        ASSERT_TRUE(bar);
        ASSERT_NE(at(bar), drawn.end());
        ASSERT_NE(at(number), drawn.end());
        EXPECT_GT(at(number) - drawn.begin(), at(bar) - drawn.begin());
        RunFor(0.5f);
    }
}

// A blow struck low in the picture, where the quick slots and the fight's see-through buttons stand, or behind the
// pinned quest's box: its number goes under them, as a name plate does, rather than read through them; one struck in
// the open shows all its moment.
TEST_F(DisplayPartsTest, ADamageNumberGoesUnderTheButtonsOfTheDisplay) {
    const Ref<Camera> camera = LookAhead();
    const Ref<Object> hud = Instantiate("Hud/Display");
    PinnedQuestBox(*hud);
    const auto numbers = Instantiate<DamagePopupManager>("Effects/Pools");
    numbers->GenerateDMGPopUp();
    for (const Vec2& size : {Vec2(1280, 720), Vec2(1024, 768)}) {
        Service<Screen>().SetSize(RoundToInt(size.x), RoundToInt(size.y));
        RunFrames();
        const std::vector<Interface::Visible> display = Service<Interface>().VisibleWidgets();
        const auto middleOf = [&](const char* name) {
            const auto found = std::ranges::find_if(
                display, [&](const Interface::Visible& seen) { return seen.object->Name() == name; });
            EXPECT_NE(found, display.end()) << name;
            return found == display.end() ? Vec2(0) : (found->min + found->max) / 2.0f;
        };
        for (const char* where :
             {"consumableSlot1_BTN", "consumableSlot2_BTN", "AttackButton", "questBox(Clone)", "in the open"}) {
            SCOPED_TRACE(fmt::format("{} at a width of {}", where, size.x));
            const bool open = std::string_view(where) == "in the open";
            const Vec2 pixel = open ? size * Vec2(0.5f, 0.65f) : middleOf(where);
            numbers->ShowPopUpDamage(11, false, camera->ScreenToWorld({pixel, 6}) - Axis::Up);
            int frames = 0, underACover = 0;
            for (; frames < 60; ++frames) {
                RunFrames();
                const auto shown = numbers->GetComponentsInChildren<DamagePopUp>();
                if (shown.empty())
                    break;
                Object& number = shown.front()->textMesh->GetObject();
                const auto [low, high] = AreaDrawn(*camera, number);
                const bool covered = std::ranges::any_of(CoversWorldLabels::ShownAreas(), [&](const auto& cover) {
                    return low.x < cover.second.x && high.x > cover.first.x && low.y < cover.second.y &&
                           high.y > cover.first.y;
                });
                const bool drawn =
                    std::ranges::any_of(Service<Interface>().VisibleWidgets(),
                                        [&](const Interface::Visible& seen) { return seen.object.Get() == &number; });
                underACover += covered;
                EXPECT_NE(drawn, covered) << "frame " << frames;
            }
            EXPECT_GT(frames, 10);
            EXPECT_EQ(underACover > 0, !open);
        }
    }
}

// A townsperson's name that rests on a button or a panel of the display, at an end of it or just under it, slides
// clear or goes under it; the quest's mark over the name goes with it and is drawn whole, or not at all, and never
// while the name is not.
TEST_F(DisplayPartsTest, AQuestsMarkOverANameGoesWithTheNameAndIsNeverDrawnCutByTheDisplay) {
    WriteContent("Asking.yaml",
                 "Canvas: {}\nchildren:\n  Panel: {template: Quests/Pooled/interactedButton, Widget: {anchor: "
                 "TopRight, size: [400, 80], margin: [0, 300, 0, 0]}}\n");
    const Ref<Camera> camera = LookAhead();
    const auto [wearer, name, nameRests, quest] = Marked();
    Object& mark = *quest->questIconTranform;
    const auto drawn = [](Object& canvas) {
        return std::ranges::any_of(Service<Interface>().VisibleWidgets(),
                                   [&](const Interface::Visible& seen) { return seen.object.Get() == &canvas; });
    };
    int placements = 0, marksShown = 0, marksMoved = 0;
    for (const Vec2& screen : {Vec2(1280, 720), Vec2(2400, 1080)}) {
        Service<Screen>().SetSize(RoundToInt(screen.x), RoundToInt(screen.y));
        const Ref<Object> display = Instantiate("Hud/Display");
        const Ref<Object> asking = Instantiate("Asking");
        asking->Find("Panel")->SetActive(true);
        RunFrames();
        WidgetLooks looks;
        const std::vector<CoversWorldLabels::Shown> covers = CoversWorldLabels::ShownCovers(looks);
        ASSERT_GT(covers.size(), 10);
        for (const CoversWorldLabels::Shown& cover : covers) {
            const Vec2 middle = (cover.min + cover.max) / 2.0f;
            for (const auto& [where, pixel] : {std::pair{"at its middle", middle},
                                               {"at its left end", Vec2(cover.min.x, middle.y)},
                                               {"at its right end", Vec2(cover.max.x, middle.y)},
                                               {"just under it", Vec2(middle.x, cover.min.y - 20)}}) {
                SCOPED_TRACE(fmt::format("{} of the cover from {}, {} to {}, {} at {}x{}", where, cover.min.x,
                                         cover.min.y, cover.max.x, cover.max.y, screen.x, screen.y));
                wearer->SetPosition(camera->ScreenToWorld({pixel, 6}) - nameRests);
                RunFrames(2);
                ++placements;
                const bool nameShown = drawn(*name) && WidgetTree::AppearanceOf(*name).alpha > 0;
                if (!drawn(mark) || WidgetTree::AppearanceOf(mark).alpha <= 0) {
                    // A quest-giver's name without its "!" would hide that they have a quest.
                    EXPECT_FALSE(nameShown) << "the name is drawn without its quest's mark";
                    continue;
                }
                ++marksShown;
                // The two are one label: a mark alone over a head would not say whose it is.
                EXPECT_TRUE(drawn(*name) && WidgetTree::AppearanceOf(*name).alpha > 0)
                    << "the mark is drawn while the name under it is not";
                const auto [low, high] = AreaDrawn(*camera, mark);
                for (const CoversWorldLabels::Shown& over : covers)
                    EXPECT_FALSE(over.Meets(low, high))
                        << "the mark from " << low.x << ", " << low.y << " to " << high.x << ", " << high.y
                        << " is cut by the cover from " << over.min.x << ", " << over.min.y << " to " << over.max.x
                        << ", " << over.max.y;
                if (drawn(*name) && WidgetTree::AppearanceOf(*name).alpha > 0) {
                    const auto [nameLow, nameHigh] = AreaDrawn(*camera, *name);
                    EXPECT_TRUE(MarkReadsWithTheName(low, high, nameLow, nameHigh))
                        << "the mark from " << low.x << ", " << low.y << " to " << high.x << ", " << high.y
                        << " is not over the name from " << nameLow.x << ", " << nameLow.y << " to " << nameHigh.x
                        << ", " << nameHigh.y;
                    // Nor does the name come down across its wearer's head to make room for its mark: over the
                    // head, or level beside it.
                    const Vec3 crown = wearer->Position() + Axis::Up * name->GetComponent<CanvasSpacing>()->Crown();
                    const Vec2 head(camera->WorldToScreen(crown)),
                        side(camera->WorldToScreen(crown + camera->GetObject().Right() * 0.12f));
                    EXPECT_FALSE(nameLow.y < head.y - 1 && nameLow.x < side.x && nameHigh.x > 2 * head.x - side.x)
                        << "the name lies across its wearer's head";
                    marksMoved += glm::length(name->LocalPosition() - nameRests) > 0.01f;
                }
            }
        }
        display->Destroy();
        asking->Destroy();
        RunFrames();
    }
    // Each placement stands the name on a cover, so most go under it with their marks, as some 6 m off there is no
    // room between the cover and the head for both; where the name slides clear, the mark shows and moved with it.
    EXPECT_GE(marksShown, 3) << marksShown << " of " << placements << ", " << marksMoved << " moved";
    EXPECT_GE(marksMoved, 2);
    // Too far off for the name to be drawn at all, the mark still shows where the quest is to be had.
    wearer->SetPosition(Vec3(0, -1, 30));
    RunFrames(2);
    EXPECT_FALSE(drawn(*name) && WidgetTree::AppearanceOf(*name).alpha > 0);
    EXPECT_TRUE(drawn(mark) && WidgetTree::AppearanceOf(mark).alpha > 0) << "the mark of someone far off";
}

// A name that would have to climb over two nearer ones goes under them, and the quest's mark over it goes too rather
// than stand over the nearer names; once they step aside, both show again where they rest.
TEST_F(DisplayPartsTest, ANameTooFarUnderNearerOnesTakesItsQuestsMarkUnderWithIt) {
    LookAhead();
    const auto [wearer, name, nameRests, quest] = Marked();
    Object& mark = *quest->questIconTranform;
    const Ref<Object> nearest = NamePlate("Bram", "Bram the Cook", 4), next = NamePlate("Tilda", "Tilda", 2);
    const Vec3 onOwner = nearest->LocalPosition();
    const auto shown = [](Object& canvas) { return WidgetTree::AppearanceOf(canvas).alpha > 0; };
    for (const bool together : {true, false}) {
        SCOPED_TRACE(together ? "one behind the other" : "the nearer ones stepped aside");
        const float aside = together ? 0 : 4;
        nearest->Parent()->SetPosition(Vec3(-aside, 0, 6) - onOwner);
        next->Parent()->SetPosition(Vec3(0.1f + aside, 0, 6.4f) - onOwner);
        wearer->SetPosition(Vec3(0, 0, 7) - nameRests);
        RunFrames(2);
        EXPECT_TRUE(shown(*nearest));
        EXPECT_TRUE(shown(*next));
        EXPECT_NE(shown(*name), together) << "the name";
        EXPECT_NE(shown(mark), together) << "its mark";
        if (!together)
            EXPECT_LT(Distance(name->Position(), Vec3(0, 0, 7)), 1e-4f) << "clear of them, it rests";
    }
}

// Someone who stands in the picture under the pinned quests' box, their name resting behind it, keeps their name
// and its quest's mark, stepped down under the box over their head and clear of it, where there is room between the
// two; some way off, where the head stands closer under the box than the name is tall, the two stand level beside the
// head instead; both go for someone wholly behind the box; and one beside it keeps both where they rest.
TEST_F(DisplayPartsTest, ANameBehindThePinnedQuestsBoxStepsUnderItOverItsWearerWithItsMark) {
    const Ref<Camera> camera = LookAhead();
    const auto [wearer, name, nameRests, quest] = Marked();
    const Ref<Object> hud = Instantiate("Hud/Display");
    const Ref<Object> box = PinnedQuestBox(*hud, "Something for the Pot", "Talk with Bram");
    Object& mark = *quest->questIconTranform;
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f})
        for (const Vec2& screen : {Vec2(1280, 720), Vec2(2400, 1080)}) {
            Service<Screen>().SetSize(RoundToInt(screen.x), RoundToInt(screen.y));
            const auto [low, high, middle] = BoxFramedAt(rate, *box);
            // Where the name rests, and how far off, in the camera's pixels and metres.
            const struct {
                const char* where;
                Vec2 pixel;
                float metres;
                bool Shown;
            } stands[] = {
                {"just behind its lower edge", {middle.x, low.y + 12}, 3, true},
                {"behind its lower right corner", {high.x - 40, low.y + 16}, 3.5f, true},
                {"just behind its lower edge", {middle.x, low.y + 12}, 7, true},
                {"just behind its lower edge", {middle.x, low.y + 8}, 10, true},
                {"behind its lower right corner", {high.x - 40, low.y + 16}, 8, true},
                {"behind its top, the wearer behind it all", {middle.x, high.y - 10}, 12, false},
                {"beside it", {high.x + 200, middle.y}, 6, true},
            };
            for (const auto& stand : stands) {
                const std::string where = fmt::format("{} frames a second, {}x{}, {} at {} m", rate, screen.x, screen.y,
                                                      stand.where, stand.metres);
                wearer->SetPosition(camera->ScreenToWorld({stand.pixel, stand.metres}) - nameRests);
                RunFrames(2, 1 / rate);
                if (Shown(*name) != stand.Shown) {
                    faults.push_back(where + (stand.Shown ? ": no name" : ": the name shows"));
                    continue;
                }
                if (Shown(mark) != stand.Shown) {
                    faults.push_back(where + (stand.Shown ? ": the name shows without its mark" : ": the mark shows"));
                    continue;
                }
                if (!stand.Shown)
                    continue;
                const auto [nameLow, nameHigh] = AreaDrawn(*camera, *name);
                const auto [markLow, markHigh] = AreaDrawn(*camera, mark);
                const Vec2 waist(camera->WorldToScreen(wearer->Position() + Axis::Up * 0.9f));
                const Vec2 crown(camera->WorldToScreen(wearer->Position() +
                                                       Axis::Up * name->GetComponent<CanvasSpacing>()->Crown()));
                const auto intoTheBox = [&](Vec2 from, Vec2 to) {
                    return from.x < high.x && to.x > low.x && from.y < high.y && to.y > low.y;
                };
                if (intoTheBox(nameLow, nameHigh) || intoTheBox(markLow, markHigh))
                    faults.push_back(fmt::format("{}: the name from {}, {} to {}, {} or its mark runs into the box",
                                                 where, nameLow.x, nameLow.y, nameHigh.x, nameHigh.y));
                // Over the head, its foot clear of it, and no higher than one more of its own heights; or, with no
                // room there, level beside the head, its end off the head and no farther off the body's side than
                // its own height.
                const float across = (nameLow.x + nameHigh.x) / 2, height = nameHigh.y - nameLow.y;
                const auto aside = [&](float metres) {
                    return camera
                               ->WorldToScreen(wearer->Position() +
                                               Axis::Up * name->GetComponent<CanvasSpacing>()->Crown() +
                                               camera->GetObject().Right() * metres)
                               .x -
                           crown.x;
                };
                const float besideBy = std::max(nameLow.x - crown.x, crown.x - nameHigh.x);
                const bool beside = std::abs(nameHigh.y - crown.y) <= 2 && besideBy >= aside(0.12f) &&
                                    besideBy <= aside(name->GetComponent<CanvasSpacing>()->bodyRadius) + height;
                if (!beside && (std::abs(across - waist.x) > (nameHigh.x - nameLow.x) / 4 + 1 ||
                                nameLow.y < crown.y - 1 || nameLow.y > crown.y + height + 1))
                    faults.push_back(
                        fmt::format("{}: the name from {}, {} to {}, {} is not over its wearer's head at {}", where,
                                    nameLow.x, nameLow.y, nameHigh.x, nameHigh.y, crown.y));
                if (!MarkReadsWithTheName(markLow, markHigh, nameLow, nameHigh))
                    faults.push_back(
                        fmt::format("{}: the mark at {}, {} is not over the name", where, markLow.x, markLow.y));
            }
        }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Whose head stands in plain sight just beside a cover of the display, with only the end of its name or plate under
// it, has it beside the cover over the head: Gorm a step right of the pinned quests' box, a rabbit some way off by it.
// Never across the cover, and the head always under the name, its foot over it. Under the minimap's rim, with no room
// for the name between the rim and the head, it goes; towards the minimap's side, where its round rises off the
// corner of its square, the name stands under the round or beside it.
TEST_F(DisplayPartsTest, ANameOrPlateByTheEndOfACoverStandsBesideItOverItsWearer) {
    const Ref<Camera> camera = LookAhead();
    WriteSmithAndMaud();
    const Ref<Object> smith = Instantiate("Smith");
    const Ref<Object> maud = Instantiate("Maud");
    const Ref<Object> hud = Instantiate("Hud/Display");
    const Ref<Object> box = PinnedQuestBox(*hud, "Trouble in the Meadow", "Interact Area");
    const Ref<Object> rabbit = Instantiate("Monster/Kinds/Rabbit");
    const Ref<Object> rabbitsPlate = rabbit->GetComponentInChildren<MonsterUI>()->GetObject();
    Object& minimap = *hud->FindDescendant("minimapButton");
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        RunFrames(2, 1 / rate);
        const auto [boxLow, boxHigh] = OnScreen(*box);
        const auto [mapLow, mapHigh] = OnScreen(minimap);
        ASSERT_GT(boxHigh.y - boxLow.y, 40);
        const Vec2 mapMiddle = (mapLow + mapHigh) / 2.0f;
        // Where the head stands, in pixels from the lower left, and how far off.
        const struct {
            const char* who;
            Object& wearer;
            Object& name;
            Vec2 head;
            float metres;
            bool shown = true;
        } stands[] = {
            {"Gorm in the open", *smith, *smith->Find("Caption"), {800, 400}, 3},
            {"a rabbit in the open", *rabbit, *rabbitsPlate, {800, 400}, 6},
            {"Gorm a step right of the box", *smith, *smith->Find("Caption"), {boxHigh.x + 18, boxLow.y + 22}, 3},
            {"Gorm just right of the box", *smith, *smith->Find("Caption"), {boxHigh.x + 10, boxLow.y + 40}, 4},
            {"Gorm further off right of the box", *smith, *smith->Find("Caption"), {boxHigh.x + 20, boxLow.y + 30}, 7},
            {"a rabbit right of the box", *rabbit, *rabbitsPlate, {boxHigh.x + 30, boxLow.y + 30}, 6},
            {"a rabbit just right of the box", *rabbit, *rabbitsPlate, {boxHigh.x + 15, boxLow.y + 60}, 4},
            {"Gorm under the minimap's rim",
             *smith,
             *smith->Find("Caption"),
             {mapMiddle.x - 10, mapLow.y - 25},
             9,
             false},
            {"Elder Maud under the minimap's rim off its middle",
             *maud,
             *maud->Find("Caption"),
             {mapMiddle.x - 80, mapLow.y - 35},
             11},
            {"Elder Maud just under the minimap's rim by its side",
             *maud,
             *maud->Find("Caption"),
             {mapMiddle.x - 90, mapLow.y - 15},
             9},
            {"Elder Maud under the minimap's rim a little off its middle",
             *maud,
             *maud->Find("Caption"),
             {mapMiddle.x - 70, mapLow.y - 45},
             7},
            {"Elder Maud under the minimap's middle",
             *maud,
             *maud->Find("Caption"),
             {mapMiddle.x - 20, mapLow.y - 35},
             11,
             false},
        };
        for (const auto& stand : stands) {
            const std::string where = fmt::format("{} frames a second, {} at {} m", rate, stand.who, stand.metres);
            for (Object* other : {smith.Get(), rabbit.Get(), maud.Get()})
                other->SetPosition(Vec3(0, 0, -50));
            const CanvasSpacing& spacing = *stand.name.GetComponent<CanvasSpacing>();
            const float crown = spacing.Crown() * stand.name.Parent()->WorldScale().y;
            const Vec3 feet = stand.wearer.Position() - stand.name.Parent()->Position();
            stand.wearer.SetPosition(camera->ScreenToWorld({stand.head, stand.metres}) - Axis::Up * crown - feet);
            RunFrames(3, 1 / rate);
            const bool shown =
                std::ranges::any_of(Service<Interface>().VisibleWidgets(),
                                    [&](const Interface::Visible& seen) { return seen.object.Get() == &stand.name; }) &&
                WidgetTree::AppearanceOf(stand.name).alpha > 0;
            if (shown != stand.shown)
                faults.push_back(where + (stand.shown ? ": not shown" : ": shown"));
            if (!shown)
                continue;
            const auto [low, high] = AreaDrawn(*camera, stand.name);
            const Vec2 head(camera->WorldToScreen(stand.name.Parent()->Position() + Axis::Up * crown));
            if (low.x < boxHigh.x && high.x > boxLow.x && low.y < boxHigh.y && high.y > boxLow.y)
                faults.push_back(
                    fmt::format("{}: from {}, {} to {}, {} runs into the box", where, low.x, low.y, high.x, high.y));
            const Vec2 nearestOnIt = glm::clamp(mapMiddle, low, high);
            if (glm::length(nearestOnIt - mapMiddle) < (mapHigh.x - mapLow.x) / 2)
                faults.push_back(fmt::format("{}: from {}, {} to {}, {} runs into the minimap", where, low.x, low.y,
                                             high.x, high.y));
            if (head.x < low.x || head.x > high.x || low.y < head.y - 1 || low.y > head.y + 2 * (high.y - low.y))
                faults.push_back(fmt::format("{}: from {}, {} to {}, {} is not over the head at {}, {}", where, low.x,
                                             low.y, high.x, high.y, head.x, head.y));
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Whom a newcomer stands by keeps a name by the pinned quest's box, and the name never crosses their head: Gorm a few
// strides off with his head just under the box's foot, Elder Maud farther off with her head at its side or a little
// behind it, a boar whose plate's place overlaps the box's foot by a little. Each shows in every frame, where it stood
// the frame before; a townsperson with a quest to give shows it too, the "!" with the name and clear of the box.
TEST_F(DisplayPartsTest, WhomANewcomerStandsByThePinnedQuestsBoxIsNamed) {
    const Ref<Camera> camera = LookAhead();
    WriteContent("Smith.yaml",
                 "template: Town/Talker\nwith: {caption: Gorm the Blacksmith, look: Blacksmith, over: "
                 "2.12, crown: 1.84}\n");
    WriteContent("Maud.yaml",
                 "template: Town/Talker\nwith: {caption: Elder Maud, look: Crone, over: 2.16, crown: 1.88}\n");
    const Ref<Object> smith = Instantiate("Smith");
    const Ref<Object> maud = Instantiate("Maud");
    const Ref<Object> boar = Instantiate("Monster/Kinds/Boar");
    Object& boarsPlate = boar->GetComponentInChildren<MonsterUI>()->GetObject();
    // Each townsperson's quest's mark, shown for the marked rows.
    std::map<const Object*, Ref<QuestIcon>> quests;
    for (const Ref<Object>& wearer : {smith, maud}) {
        const auto quest = Instantiate<QuestIcon>("Quests/Pooled/questIcon", {.parent = wearer});
        quest->RideOver(*wearer);
        quests[wearer.Get()] = quest;
    }
    const Ref<Object> hud = Instantiate("Hud/Display");
    const Ref<Object> box = PinnedQuestBox(*hud, "Gorm's Errand", "Talk with Gorm");
    // The top of the head as drawn, or of a beast's back.
    const auto topOf = [](Object& wearer, Object& name) {
        const CanvasSpacing& spacing = *name.GetComponent<CanvasSpacing>();
        Vec3 top = name.Parent()->Position() + Axis::Up * (spacing.Crown() * name.Parent()->WorldScale().y);
        if (spacing.crown <= 0) {
            top.y = std::numeric_limits<float>::lowest();
            for (const auto& piece : wearer.GetComponentsInChildren<SkinnedMeshRenderer>())
                top.y = std::max(top.y, piece->GetObject().TransformPoint(piece->GetMesh()->boundsMax).y);
        }
        return top;
    };
    int unnamed = 0;
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        const auto [low, high, middle] = BoxFramedAt(rate, *box);
        // Where the top of the head stands on the screen (for the boar, the top of its plate where it rests), and how
        // far before the eye, which stands some 7 m behind the player.
        const struct {
            const char* who;
            Object& wearer;
            Object& name;
            Vec2 at;
            float metres;
        } stands[] = {
            {"Gorm, his head just under the box", *smith, *smith->Find("Caption"), {middle.x, low.y - 6}, 10},
            {"Gorm, his head just under the box's right", *smith, *smith->Find("Caption"), {high.x - 60, low.y - 4}, 7},
            {"Elder Maud, her head at the box's side", *maud, *maud->Find("Caption"), {high.x, middle.y}, 12},
            {"Elder Maud, her head by the box's side", *maud, *maud->Find("Caption"), {high.x + 2, middle.y - 20}, 19},
            // Her head behind the box's lower corner, the rest of her below it.
            {"Elder Maud, her head just behind the box's lower corner",
             *maud,
             *maud->Find("Caption"),
             {high.x - 20, low.y + 10},
             19},
            {"Elder Maud, her head behind the box's lower corner",
             *maud,
             *maud->Find("Caption"),
             {high.x - 26, low.y + 30},
             19},
            {"a boar, its plate's top 13 px into the box", *boar, boarsPlate, {middle.x, low.y + 13}, 6},
            {"a boar, its plate's top 13 px into the box", *boar, boarsPlate, {middle.x, low.y + 13}, 8},
        };
        for (const auto& stand : stands)
            for (const bool marked : {false, true}) {
                const bool beast = stand.name.GetComponent<CanvasSpacing>()->crown <= 0;
                if (marked && beast)
                    continue;
                const std::string where = fmt::format("{} frames a second, {}{} at {} m", rate, stand.who,
                                                      marked ? " with a quest to give" : "", stand.metres);
                for (Object* other : {smith.Get(), maud.Get(), boar.Get()})
                    other->SetPosition(Vec3(0, 0, -50));
                for (const auto& [wearer, quest] : quests)
                    quest->questIconNPC->SetActive(marked && wearer == &stand.wearer);
                // Stood in the open first, at the same distance: how the name rests over the head, and how tall the
                // boar's plate is.
                const auto standWith = [&](Vec2 pixel, float rise) {
                    const Vec3 mark = beast ? stand.name.Position() : topOf(stand.wearer, stand.name);
                    const Vec3 to = camera->ScreenToWorld({pixel - Vec2(0, rise), stand.metres});
                    stand.wearer.SetPosition(stand.wearer.Position() + to - mark);
                    RunFrames(3, 1 / rate);
                };
                standWith({800, 300}, 0);
                const auto [openLow, openHigh] = AreaDrawn(*camera, stand.name);
                const float restsOver = openLow.y - camera->WorldToScreen(topOf(stand.wearer, stand.name)).y;
                // Far off, the name keeps its size on the screen and the mark does not: so much does the mark
                // rest across the name's top there.
                Object* const mark = marked ? quests[&stand.wearer]->questIconTranform.Get() : nullptr;
                const Vec2 markRestsUp(0, mark ? std::max(openHigh.y - AreaDrawn(*camera, *mark).first.y, 0.0f) : 0);
                standWith(stand.at, beast ? openHigh.y - camera->WorldToScreen(stand.name.Position()).y : 0);
                std::optional<Vec2> before;
                for (int frame = 0; frame < 4; ++frame, RunFrames(1, 1 / rate)) {
                    if (!Shown(stand.name)) {
                        ++unnamed;
                        faults.push_back(fmt::format("{}: no name in frame {}", where, frame));
                        break;
                    }
                    const auto [nameLow, nameHigh] = AreaDrawn(*camera, stand.name);
                    if (before && glm::length(nameLow - *before) > 1) {
                        faults.push_back(fmt::format("{}: the name moved from {}, {} to {}, {}", where, before->x,
                                                     before->y, nameLow.x, nameLow.y));
                        break;
                    }
                    before = nameLow;
                    if (frame > 0)
                        continue;
                    // The head, or the beast's back, from its top a quarter metre down, as wide as a head; where the
                    // name rests a little across it far off, as low as it rests.
                    const Vec3 top = topOf(stand.wearer, stand.name);
                    const Vec2 headTop(camera->WorldToScreen(top)), chin(camera->WorldToScreen(top - Axis::Up * 0.25f)),
                        side(camera->WorldToScreen(top + camera->GetObject().Right() * 0.12f));
                    const float halfHead = side.x - headTop.x, clear = headTop.y + std::min(restsOver, 0.0f) - 1;
                    const auto meets = [](Vec2 l1, Vec2 h1, Vec2 l2, Vec2 h2) {
                        return l1.x < h2.x && h1.x > l2.x && l1.y < h2.y && h1.y > l2.y;
                    };
                    const std::string drawn =
                        fmt::format("from {}, {} to {}, {}", nameLow.x, nameLow.y, nameHigh.x, nameHigh.y);
                    if (meets(nameLow, nameHigh, low, high))
                        faults.push_back(fmt::format("{}: {} runs into the box", where, drawn));
                    if (mark) {
                        const auto [markLow, markHigh] = AreaDrawn(*camera, *mark);
                        if (!Shown(*mark) || meets(markLow, markHigh, low, high) ||
                            !MarkReadsWithTheName(markLow + markRestsUp, markHigh + markRestsUp, nameLow, nameHigh))
                            faults.push_back(fmt::format("{}: the mark from {}, {} to {}, {} does not read with {}",
                                                         where, markLow.x, markLow.y, markHigh.x, markHigh.y, drawn));
                    }
                    if (meets(nameLow, nameHigh, Vec2(headTop.x - halfHead, chin.y), Vec2(headTop.x + halfHead, clear)))
                        faults.push_back(
                            fmt::format("{}: {} crosses the head at {}, {}", where, drawn, headTop.x, headTop.y));
                    // Over the head, or level beside it, its end by the body.
                    const bool over = nameHigh.x >= headTop.x - halfHead && nameLow.x <= headTop.x + halfHead &&
                                      nameLow.y >= clear && nameLow.y <= headTop.y + 2 * (nameHigh.y - nameLow.y);
                    // Beside, its end no farther off the body's side than the name's own height.
                    const float body =
                        camera
                            ->WorldToScreen(top + camera->GetObject().Right() *
                                                      stand.name.GetComponent<CanvasSpacing>()->bodyRadius)
                            .x -
                        headTop.x + (nameHigh.y - nameLow.y);
                    const float gap = std::max(nameLow.x - headTop.x, headTop.x - nameHigh.x);
                    const bool beside = nameHigh.y > chin.y && nameLow.y < headTop.y && gap >= halfHead && gap <= body;
                    if (!over && !beside)
                        faults.push_back(fmt::format("{}: {} is neither over nor beside the head at {}, {}", where,
                                                     drawn, headTop.x, headTop.y));
                }
            }
    }
    EXPECT_EQ(unnamed, 0);
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Two by the pinned quest's box, the farther one's plate resting just right of the box below its top corner, the
// nearer one's plate across its end: a step aside off the nearer plate would land on the box. A boar's, over another
// of its pack, rises over the nearer plate instead, clear of the box and of it, still over its own boar; Elder Maud's
// name beyond Gorm never does, where it would read as the second line of his: it stays level where it rests, or goes.
TEST_F(DisplayPartsTest, APlateThatCannotStepAsideOffANearerOneOntoThePinnedQuestsBoxRisesOverItInAPackOnly) {
    const Ref<Camera> camera = LookAhead();
    WriteSmithAndMaud();
    const Ref<Object> hud = Instantiate("Hud/Display");
    const Ref<Object> box = PinnedQuestBox(*hud, "Trouble in the Meadow", "Defeat Boar ( 0 / 3 )");
    const Ref<Object> nearBoar = Instantiate("Monster/Kinds/Boar"), farBoar = Instantiate("Monster/Kinds/Boar");
    const Ref<Object> smith = Instantiate("Smith"), maud = Instantiate("Maud");
    const struct {
        const char* who;
        Object &nearWearer, &nearPlate, &farWearer, &farPlate;
        bool pack;
    } pairs[] = {
        {"two boars", *nearBoar, nearBoar->GetComponentInChildren<MonsterUI>()->GetObject(), *farBoar,
         farBoar->GetComponentInChildren<MonsterUI>()->GetObject(), true},
        {"Elder Maud beyond Gorm", *smith, *smith->Find("Caption"), *maud, *maud->Find("Caption"), false},
    };
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        const auto [low, high, middle] = BoxFramedAt(rate, *box);
        // Where the farther plate's lower left corner rests, off the box's upper right corner, and how far off
        // each wearer stands.
        const struct {
            Vec2 offTheCorner;
            float nearMetres, farMetres;
        } stands[] = {
            {{10, -30}, 8, 12},
            {{16, -50}, 7, 11},
            {{6, -40}, 9, 15},
        };
        for (const auto& pair : pairs)
            for (const auto& stand : stands) {
                const std::string where =
                    fmt::format("{} frames a second, {}, {} px off the box's corner, at {} and {} m", rate, pair.who,
                                fmt::join(std::vector{stand.offTheCorner.x, stand.offTheCorner.y}, ", "),
                                stand.nearMetres, stand.farMetres);
                // Each plate's size and place over its wearer where nothing is in its way.
                for (Object* wearer : {nearBoar.Get(), farBoar.Get(), smith.Get(), maud.Get()})
                    wearer->SetPosition(Vec3(0, 0, -50));
                RunFrames(1, 1 / rate);
                const auto put = [&](Object& wearer, Object& plate, Vec2 middle, float metres) {
                    wearer.SetPosition(wearer.Position() + camera->ScreenToWorld({middle, metres}) - plate.Position());
                };
                put(pair.farWearer, pair.farPlate, {800, 300}, stand.farMetres);
                put(pair.nearWearer, pair.nearPlate, {400, 300}, stand.nearMetres);
                RunFrames(2, 1 / rate);
                const auto [farLow, farHigh] = AreaDrawn(*camera, pair.farPlate);
                const auto [nearLow, nearHigh] = AreaDrawn(*camera, pair.nearPlate);
                const Vec2 farHalf = (farHigh - farLow) / 2.0f, nearHalf = (nearHigh - nearLow) / 2.0f;
                // The farther plate off the corner; the nearer one's upper left a little into its lower right.
                const Vec2 farMiddle = Vec2(high.x, high.y) + stand.offTheCorner + farHalf;
                put(pair.farWearer, pair.farPlate, farMiddle, stand.farMetres);
                put(pair.nearWearer, pair.nearPlate,
                    farMiddle + farHalf - Vec2(farHalf.x / 2, farHalf.y / 2) + Vec2(nearHalf.x, -nearHalf.y),
                    stand.nearMetres);
                RunFrames(3, 1 / rate);
                if (!Shown(pair.nearPlate) || (pair.pack && !Shown(pair.farPlate))) {
                    faults.push_back(where + (Shown(pair.nearPlate) ? ": no farther plate" : ": no nearer plate"));
                    continue;
                }
                if (!Shown(pair.farPlate))
                    continue;
                const auto [at, to] = AreaDrawn(*camera, pair.farPlate);
                const auto [nearAt, nearTo] = AreaDrawn(*camera, pair.nearPlate);
                const std::string drawn = fmt::format("from {}, {} to {}, {}", at.x, at.y, to.x, to.y);
                if (at.x < high.x && to.x > low.x && at.y < high.y && to.y > low.y)
                    faults.push_back(fmt::format("{}: the farther plate {} runs into the box", where, drawn));
                const float gap = std::min(farHalf.y, nearHalf.y);
                if (std::max({nearAt.x - to.x, at.x - nearTo.x, at.y - nearTo.y, nearAt.y - to.y}) < gap - 1)
                    faults.push_back(fmt::format("{}: the farther plate {} crowds the nearer one from {}, {} to {}, {}",
                                                 where, drawn, nearAt.x, nearAt.y, nearTo.x, nearTo.y));
                if (std::abs((at.x + to.x) / 2 - farMiddle.x) > farHalf.x / 2 + 1)
                    faults.push_back(fmt::format("{}: the farther plate {} has left its wearer", where, drawn));
                if (!pair.pack && (at.y + to.y) / 2 - farMiddle.y > 2)
                    faults.push_back(
                        fmt::format("{}: the farther name {} is lifted over the nearer one from {}, {} to {}, {}",
                                    where, drawn, nearAt.x, nearAt.y, nearTo.x, nearTo.y));
            }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Where a newcomer met them by the pinned quest's box: a name is drawn where it reads as its wearer's, over the head
// with the head well under it or level beside it near enough to be theirs (a plate touching the head), never on the box
// nor across someone else beside its wearer, and a plate is never risen level beside a farther one's; and whoever's
// head stands clear of the box is named.
TEST_F(DisplayPartsTest, ByThePinnedQuestsBoxANameReadsAsItsWearersOrIsNotShown) {
    const Ref<Camera> camera = LookAhead();
    WriteTheTownsfolkByTheBox();
    const Ref<Object> wren = Instantiate("Wren"), gorm = Instantiate("Smith"), bram = Instantiate("Cook"),
                      aldous = Instantiate("Knight");
    const Ref<Object> dummy = Instantiate("Training dummy"), nearBoar = Instantiate("Monster/Kinds/Boar"),
                      farBoar = Instantiate("Monster/Kinds/Boar"), young = Instantiate("Monster/Kinds/YoungBoar");
    const Ref<Object> hud = Instantiate("Hud/Display");
    const Ref<Object> box = PinnedQuestBox(*hud, "Trouble in the Meadow", "Defeat Boar ( 0 / 3 )");
    // Where on the box each figure's head, or back, is set: off one of its corners or the middle of a side.
    enum By { Side, LowerCorner, UpperCorner };
    struct Placed {
        Object* wearer;
        By by;
        Vec2 off;
        float metres;
    };
    const struct {
        const char* what;
        std::vector<Placed> placed;
        // Whether the first one's head stands clear of the box, so that they are named.
        bool named;
    } rows[] = {
        {"Wren, her head inside the box's side", {{wren.Get(), Side, {-12, 0}, 10}}, false},
        {"the dummy, its top inside the box's side", {{dummy.Get(), Side, {-14, -10}, 9}}, false},
        {"Gorm, his head inside the box's side low down", {{gorm.Get(), Side, {-20, -60}, 10}}, false},
        {"Gorm, his head inside the box's lower corner", {{gorm.Get(), LowerCorner, {-18, 16}, 8}}, false},
        {"a boar by the box's corner before another",
         {{nearBoar.Get(), LowerCorner, {-10, 8}, 7}, {farBoar.Get(), LowerCorner, {90, -6}, 11}},
         false},
        // Over the box's edge, and its arms and target beside its head: no place touches the head.
        {"the dummy just right of the box's side", {{dummy.Get(), Side, {10, 0}, 9}}, false},
        {"the dummy at the box's lower corner", {{dummy.Get(), LowerCorner, {8, -8}, 9}}, false},
        // A beast's plate stays over it or goes.
        {"a young boar just right of the box's side", {{young.Get(), Side, {10, -20}, 7}}, false},
        {"a young boar at the box's lower corner", {{young.Get(), LowerCorner, {6, -6}, 7}}, false},
        {"Sir Aldous, his head behind the box's top corner", {{aldous.Get(), UpperCorner, {-16, -8}, 8}}, false},
    };
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        const auto [low, high, middle] = BoxFramedAt(rate, *box);
        const auto pixelOf = [&](const Placed& placed) {
            const Vec2 from = placed.by == Side          ? Vec2(high.x, middle.y)
                              : placed.by == LowerCorner ? Vec2(high.x, low.y)
                                                         : Vec2(high.x, high.y);
            return from + placed.off;
        };
        for (const auto& row : rows) {
            const std::string where = fmt::format("{} frames a second, {}", rate, row.what);
            const std::vector<Placed>& placed = row.placed;
            for (Object* other : {wren.Get(), gorm.Get(), bram.Get(), aldous.Get(), dummy.Get(), nearBoar.Get(),
                                  farBoar.Get(), young.Get()})
                other->SetPosition(Vec3(0, 0, -50));
            for (const Placed& one : placed)
                StandWithTheTopAt(*camera, *one.wearer, pixelOf(one), one.metres);
            RunFrames(3, 1 / rate);
            for (int frame = 0; frame < 3; ++frame, RunFrames(1, 1 / rate))
                for (const Placed& one : placed) {
                    Object& wearer = *one.wearer;
                    Object& name = PlateOf(wearer);
                    const std::string who = fmt::format("{}: {}'s name in frame {}", where, wearer.Name(), frame);
                    if (!Shown(name)) {
                        if (&one == &placed.front() && row.named)
                            faults.push_back(who + " is not Shown");
                        continue;
                    }
                    const auto [nameLow, nameHigh] = AreaDrawn(*camera, name);
                    const std::string drawn =
                        fmt::format("{} from {}, {} to {}, {}", who, nameLow.x, nameLow.y, nameHigh.x, nameHigh.y);
                    const auto meets = [](Vec2 l1, Vec2 h1, Vec2 l2, Vec2 h2) {
                        return l1.x < h2.x && h1.x > l2.x && l1.y < h2.y && h1.y > l2.y;
                    };
                    if (meets(nameLow, nameHigh, low, high))
                        faults.push_back(drawn + " lies on the box");
                    const Vec3 top = TopOf(wearer);
                    const Vec2 headTop(camera->WorldToScreen(top)), chin(camera->WorldToScreen(top - Axis::Up * 0.25f));
                    const float halfHead =
                        camera->WorldToScreen(top + camera->GetObject().Right() * 0.12f).x - headTop.x;
                    const float width = nameHigh.x - nameLow.x, height = nameHigh.y - nameLow.y;
                    const float across = (nameLow.x + nameHigh.x) / 2;
                    // Over the head, the head well under it rather than under its last letters. A beast's plate may
                    // lie on its back, its foot over the middle of its trunk.
                    float lowest = chin.y;
                    if (const Ref<CapsuleCollider> trunk = wearer.GetComponent<CapsuleCollider>();
                        trunk && trunk->Along() != CapsuleCollider::Direction::Y)
                        lowest = std::min(lowest, camera->WorldToScreen(wearer.TransformPoint(trunk->Center())).y);
                    const bool over = std::abs(across - headTop.x) <= width / 4 + halfHead && nameLow.y >= lowest &&
                                      nameLow.y <= headTop.y + 2 * height;
                    // Over a head that the box hides, on the box's edge, it reads as a line of the box.
                    if (over && meets(headTop, headTop, low, high))
                        faults.push_back(drawn + " stands on the box's edge over a head behind it");
                    // Level beside the head: a townsperson's name its end no farther off the body than its own
                    // height, a plate its end touching the head's column, as past the arms and target of a dummy it
                    // stands over what is beside it.
                    const CanvasSpacing& spacing = *name.GetComponent<CanvasSpacing>();
                    const float body =
                        camera->WorldToScreen(top + camera->GetObject().Right() * spacing.bodyRadius).x - headTop.x;
                    const float gap = std::max(nameLow.x - headTop.x, headTop.x - nameHigh.x);
                    const float besideUpTo = spacing.crown > 0 ? body + height : halfHead + 4;
                    const bool beside = nameHigh.y > chin.y && nameLow.y < headTop.y && gap >= 0 && gap <= besideUpTo;
                    if (!over && !beside)
                        faults.push_back(fmt::format("{} stands {} px off the head at {}, {}", drawn,
                                                     std::abs(across - headTop.x), headTop.x, headTop.y));
                    for (const Placed& other : placed) {
                        if (other.wearer == &wearer)
                            continue;
                        // Aside of its own head, across someone else's figure, it reads as theirs.
                        const Vec3 otherTop = TopOf(*other.wearer);
                        const CanvasSpacing& theirs = *PlateOf(*other.wearer).GetComponent<CanvasSpacing>();
                        const Vec3 side = camera->GetObject().Right() * theirs.bodyRadius;
                        const Vec2 figureLow(camera->WorldToScreen(other.wearer->Position() - side)),
                            figureHigh(camera->WorldToScreen(otherTop + side));
                        if (std::abs(across - headTop.x) > halfHead && meets(nameLow, nameHigh, figureLow, figureHigh))
                            faults.push_back(fmt::format("{} lies across {}", drawn, other.wearer->Name()));
                        // Risen off its own wearer level beside a farther one's plate, it reads as that one's.
                        Object& otherName = PlateOf(*other.wearer);
                        if (!Shown(otherName) || other.metres <= one.metres)
                            continue;
                        const auto [otherLow, otherHigh] = AreaDrawn(*camera, otherName);
                        if (nameLow.y > headTop.y + height && nameLow.y < otherHigh.y && nameHigh.y > otherLow.y)
                            faults.push_back(fmt::format("{} is risen level with {}'s", drawn, other.wearer->Name()));
                    }
                }
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Whom a newcomer met by the pinned quest's box and the buttons for what is near: a young boar a few strides off below
// the box, one just below its lower right corner, two boars by its corner, Wren, Gorm and Bram with their heads just by
// it. Whoever's head, or back, stands in plain sight clear of the panels is named from the frame they come into sight,
// over the head or level beside it; a name is never drawn on a panel nor off its wearer over what stands by them, and
// one whose head a panel hides goes.
TEST_F(DisplayPartsTest, ANameByThePanelsShowsFromTheFirstFrameWhereItReadsAsItsWearersOrNotAtAll) {
    const Ref<Camera> camera = LookAhead();
    WriteTheTownsfolkByTheBox();
    const Ref<Object> wren = Instantiate("Wren"), gorm = Instantiate("Smith"), bram = Instantiate("Cook");
    const Ref<Object> young = Instantiate("Monster/Kinds/YoungBoar"), nearBoar = Instantiate("Monster/Kinds/Boar"),
                      farBoar = Instantiate("Monster/Kinds/Boar");
    nearBoar->SetName("the nearer boar");
    farBoar->SetName("the farther boar");
    const Ref<Object> hud = Instantiate("Hud/Display");
    const Ref<Object> box = PinnedQuestBox(*hud, "The Shining Stones", "Defeat Young Boar ( 1 / 2 )");
    // What the cook offers, at the right under the minimap, as he stands by his fire.
    Object& offers = *hud->FindDescendant("interactpanel");
    offers.SetActive(true);
    for (const char* offer : {"Merchant", "Talk"}) {
        const Ref<Object> button = Instantiate("Quests/Pooled/interactedButton");
        button->SetParent(hud->FindDescendant("interactedContents"), KeepPose::Local);
        button->FindDescendant("description")->GetComponent<Label>()->text = offer;
    }
    // Where each head, or back, is set: off the box's lower edge's middle or its lower right corner, or off the
    // upper left corner of the first of the buttons for what is near. Whether its name must show, must not, or may.
    enum By { BoxEdge, BoxCorner, Offers };
    enum Name { Named, Unnamed, Either };
    struct Placed {
        Object* wearer;
        By by;
        Vec2 off;
        float metres;
        Name name;
    };
    const struct {
        const char* what;
        std::vector<Placed> placed;
    } rows[] = {
        {"a young boar a few strides off below the box", {{young.Get(), BoxEdge, {-100, -70}, 9, Named}}},
        {"a young boar just below the box's lower right corner", {{young.Get(), BoxCorner, {-30, -14}, 8, Named}}},
        {"two boars by the box's corner",
         {{farBoar.Get(), BoxCorner, {62, 82}, 15, Named}, {nearBoar.Get(), BoxCorner, {-18, -14}, 6, Named}}},
        {"Wren, her head just by the box's lower corner", {{wren.Get(), BoxCorner, {16, 10}, 5, Named}}},
        // The top of the head behind the box, the face under it: named beside the box, level with the head, where
        // that is near enough to be theirs, and never across someone else; else the name may go.
        {"Wren, her face under the box", {{wren.Get(), BoxCorner, {-60, 18}, 4, Named}}},
        {"Gorm, his face under the box's left", {{gorm.Get(), BoxEdge, {-60, 20}, 5, Either}}},
        {"Bram, his face under the box", {{bram.Get(), BoxEdge, {-20, 15}, 6, Either}}},
        {"Bram, his toque's tip behind the box's lower corner", {{bram.Get(), BoxCorner, {-40, 8}, 6, Named}}},
        {"Bram beyond Wren, their faces under the box",
         {{wren.Get(), BoxCorner, {-60, 18}, 4, Either}, {bram.Get(), BoxCorner, {-20, 10}, 7, Either}}},
        {"Bram, his toque's tip over the buttons", {{bram.Get(), Offers, {14, 4}, 5, Unnamed}}},
        {"Bram, his toque's tip well over the buttons", {{bram.Get(), Offers, {30, 14}, 5, Unnamed}}},
        {"Bram, his head under the buttons", {{bram.Get(), Offers, {14, -10}, 5, Unnamed}}},
    };
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        const auto [low, high, middle] = BoxFramedAt(rate, *box);
        const auto [offersLow, offersHigh] = OnScreen(*hud->FindDescendant("interactedContents")->Children().front());
        const auto pixelOf = [&](const Placed& placed) {
            const Vec2 from = placed.by == BoxEdge     ? Vec2(middle.x, low.y)
                              : placed.by == BoxCorner ? Vec2(high.x, low.y)
                                                       : Vec2(offersLow.x, offersHigh.y);
            return from + placed.off;
        };
        for (const auto& row : rows) {
            const std::string where = fmt::format("{} frames a second, {}", rate, row.what);
            for (Object* other : {wren.Get(), gorm.Get(), bram.Get(), young.Get(), nearBoar.Get(), farBoar.Get()})
                other->SetPosition(Vec3(0, 0, -50));
            RunFrames(1, 1 / rate);
            for (const Placed& one : row.placed)
                StandWithTheTopAt(*camera, *one.wearer, pixelOf(one), one.metres);
            // From the first frame in which they stand in sight.
            for (int frame = 1; frame <= 3; ++frame) {
                RunFrames(1, 1 / rate);
                for (const Placed& one : row.placed) {
                    Object& wearer = *one.wearer;
                    Object& name = PlateOf(wearer);
                    const std::string who = fmt::format("{}: {}'s name in frame {}", where, wearer.Name(), frame);
                    if (!Shown(name)) {
                        if (one.name == Named)
                            faults.push_back(who + " is not shown");
                        continue;
                    }
                    if (one.name == Unnamed) {
                        faults.push_back(who + " is shown");
                        continue;
                    }
                    const auto [nameLow, nameHigh] = AreaDrawn(*camera, name);
                    const std::string drawn =
                        fmt::format("{} from {}, {} to {}, {}", who, nameLow.x, nameLow.y, nameHigh.x, nameHigh.y);
                    for (const auto& [coverLow, coverHigh] : CoversWorldLabels::ShownAreas())
                        if (nameLow.x < coverHigh.x && nameHigh.x > coverLow.x && nameLow.y < coverHigh.y &&
                            nameHigh.y > coverLow.y)
                            faults.push_back(fmt::format("{} lies on a panel from {}, {} to {}, {}", drawn, coverLow.x,
                                                         coverLow.y, coverHigh.x, coverHigh.y));
                    const CanvasSpacing& spacing = *name.GetComponent<CanvasSpacing>();
                    const Vec3 top = TopOf(wearer);
                    const Vec2 headTop(camera->WorldToScreen(top)), chin(camera->WorldToScreen(top - Axis::Up * 0.25f));
                    const float halfHead =
                        camera->WorldToScreen(top + camera->GetObject().Right() * 0.12f).x - headTop.x;
                    // What shows of the head: under the panel that hides its top.
                    float shownTop = headTop.y;
                    for (const auto& [coverLow, coverHigh] : CoversWorldLabels::ShownAreas())
                        if (glm::all(glm::greaterThanEqual(headTop, coverLow)) &&
                            glm::all(glm::lessThanEqual(headTop, coverHigh)))
                            shownTop = std::min(shownTop, coverLow.y);
                    const float body =
                        camera->WorldToScreen(top + camera->GetObject().Right() * spacing.bodyRadius).x - headTop.x;
                    const float width = nameHigh.x - nameLow.x, height = nameHigh.y - nameLow.y;
                    const float across = (nameLow.x + nameHigh.x) / 2;
                    // Over the head, the head under its middle half, its foot no more than one of its own heights
                    // over the head; or level beside the head, its end no farther off the body than its own height.
                    // A beast's plate may lie on its back, its foot over the middle of its trunk.
                    float lowest = chin.y;
                    if (const Ref<CapsuleCollider> trunk = wearer.GetComponent<CapsuleCollider>();
                        trunk && trunk->Along() != CapsuleCollider::Direction::Y)
                        lowest = std::min(lowest, camera->WorldToScreen(wearer.TransformPoint(trunk->Center())).y);
                    const bool over = std::abs(across - headTop.x) <= width / 4 + halfHead && nameLow.y >= lowest &&
                                      nameLow.y <= headTop.y + 2 * height;
                    const float gap = std::max(nameLow.x - headTop.x, headTop.x - nameHigh.x);
                    const bool beside = nameHigh.y > chin.y && nameLow.y < shownTop && gap >= 0 && gap <= body + height;
                    if (!over && !beside)
                        faults.push_back(fmt::format("{} stands {} px off the head at {}, {}", drawn,
                                                     std::abs(across - headTop.x), headTop.x, headTop.y));
                    for (const Placed& other : row.placed) {
                        if (other.wearer == &wearer)
                            continue;
                        const CanvasSpacing& theirs = *PlateOf(*other.wearer).GetComponent<CanvasSpacing>();
                        const Vec3 side = camera->GetObject().Right() * theirs.bodyRadius;
                        const Vec2 figureLow(camera->WorldToScreen(other.wearer->Position() - side)),
                            figureHigh(camera->WorldToScreen(TopOf(*other.wearer) + side));
                        if (std::abs(across - headTop.x) > halfHead && nameLow.x < figureHigh.x &&
                            nameHigh.x > figureLow.x && nameLow.y < figureHigh.y && nameHigh.y > figureLow.y)
                            faults.push_back(fmt::format("{} lies across {}", drawn, other.wearer->Name()));
                    }
                }
            }
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Bram with a quest to give just under a wide panel of the display, a little right of the screen's middle, near and
// farther off: the panel leaves no room over his toque, so his name stands level beside it, and his quest's mark
// beside the name; never on his toque, face or body.
TEST_F(DisplayPartsTest, AQuestsMarkBesideANameNeverSitsOnItsWearer) {
    const Ref<Camera> camera = LookAhead();
    WriteTheTownsfolkByTheBox();
    const Ref<Object> panel = DisplayPanel("{anchor: Center, size: [600, 150]}");
    const Ref<Object> bram = Instantiate("Cook");
    const auto quest = Instantiate<QuestIcon>("Quests/Pooled/questIcon", {.parent = bram});
    quest->questIconNPC->SetActive(true);
    quest->RideOver(*bram);
    Object& mark = *quest->questIconTranform;
    std::vector<std::string> faults;
    int shown = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunFrames(1, 1 / rate);
        const auto [panelLow, panelHigh] = OnScreen(*panel);
        for (const float across : {660.0f, 700.0f, 740.0f})
            for (const float metres : {6.0f, 9.0f}) {
                StandWithTheTopAt(*camera, *bram, Vec2(across, panelLow.y - 10), metres);
                RunFrames(3, 1 / rate);
                if (!Shown(mark))
                    continue;
                ++shown;
                const auto [markLow, markHigh] = AreaDrawn(*camera, mark);
                const Vec3 side =
                    camera->GetObject().Right() * PlateOf(*bram).GetComponent<CanvasSpacing>()->bodyRadius;
                const Vec2 figureLow(camera->WorldToScreen(bram->Position() - side)),
                    figureHigh(camera->WorldToScreen(TopOf(*bram) + side));
                if (markLow.x < figureHigh.x && markHigh.x > figureLow.x && markLow.y < figureHigh.y - 1 &&
                    markHigh.y > figureLow.y)
                    faults.push_back(
                        fmt::format("{} frames a second, his head at {} px across, {} m off: the mark "
                                    "from {}, {} to {}, {} lies on him, from {}, {} to {}, {}",
                                    rate, across, metres, markLow.x, markLow.y, markHigh.x, markHigh.y, figureLow.x,
                                    figureLow.y, figureHigh.x, figureHigh.y));
            }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
    EXPECT_GE(shown, 4) << "the mark is seldom shown";
}

// Wren a few strides off with the top of her head behind the pinned quest's box, by its right end, and her face
// under it: her name is shown level beside her face just under the box, its end by her head and its foot no lower
// than her chin, rather than leave her nameless; where the box leaves too little room over her chin, level with the
// top of her head just past the box's end, still by her.
TEST_F(DisplayPartsTest, ANameOverAHeadWhoseTopIsBehindThePinnedQuestsBoxStandsBesideTheFaceUnderIt) {
    const Ref<Camera> camera = LookAhead();
    WriteTheTownsfolkByTheBox();
    const Ref<Object> wren = Instantiate("Wren");
    const Ref<Object> hud = Instantiate("Hud/Display");
    const Ref<Object> box = PinnedQuestBox(*hud, "The Shining Stones", "Interact Area");
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        const BoxOnScreen framed = BoxFramedAt(rate, *box);
        // How far inside the box's lower edge the top of her head stands, and how far off she is: near enough that
        // a name under the box, clear of its margin, still stands by her face rather than her neck.
        for (const auto& [inside, metres] :
             {std::pair{6.0f, 3.0f}, {6.0f, 3.5f}, {6.0f, 4.0f}, {14.0f, 3.0f}, {14.0f, 3.5f}, {14.0f, 4.0f}}) {
            const std::string where = fmt::format(
                "{} frames a second, the top of her head {} px inside the box at {} m", rate, inside, metres);
            StandWithTheTopAt(*camera, *wren, Vec2(framed.high.x - 30, framed.low.y + inside), metres);
            RunFrames(3, 1 / rate);
            Object& name = PlateOf(*wren);
            if (!Shown(name)) {
                faults.push_back(where + ": her name is not shown");
                continue;
            }
            const auto [low, high] = AreaDrawn(*camera, name);
            const Vec3 top = TopOf(*wren);
            const Vec2 head(camera->WorldToScreen(top));
            const float chin = camera->WorldToScreen(top - Axis::Up * 0.25f).y,
                        body = camera->WorldToScreen(top + camera->GetObject().Right() * 0.35f).x - head.x;
            const float besideBy = std::max(low.x - head.x, head.x - high.x);
            const bool byTheFace = high.y <= framed.low.y && low.y >= chin - 1;
            // Where the box leaves less room over her chin than the name is tall, level with the top of her head
            // past the box's end, clear of it.
            const bool pastTheBox =
                framed.low.y - (chin - 1) < high.y - low.y && low.x >= framed.high.x && std::abs(high.y - head.y) <= 2;
            if ((!byTheFace && !pastTheBox) || besideBy <= 0 || besideBy > body)
                faults.push_back(
                    fmt::format("{}: her name from {}, {} to {}, {} is not beside her face at {}, {} under "
                                "the box",
                                where, low.x, low.y, high.x, high.y, head.x, head.y));
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Two townsfolk who stand side by side, as Tilda beside Bram by his fire, seen from the road and from the square's
// side, near and farther off: both are named, each over their own head or level beside it and a gap apart,
// and no name stands over both heads, where it reads as either's; where hers has no room, his stays over his head.
TEST_F(DisplayPartsTest, NamesOfTwoWhoStandSideBySideStayEachOverTheirOwnHead) {
    const Ref<Camera> camera = LookAhead();
    WriteContent("Cook.yaml",
                 "template: Town/Talker\nwith: {caption: Bram the Cook, look: Chef, over: 2.34, crown: 2.05}\n");
    WriteContent("Tilda.yaml",
                 "template: Town/Talker\nwith: {caption: Tilda, look: Maiden, over: 2.15, crown: 1.87}\n");
    const Ref<Object> bram = Instantiate("Cook"), tilda = Instantiate("Tilda");
    const Ref<Object> hud = Instantiate("Hud/Display");
    PinnedQuestBox(*hud, "The Shining Stones", "Talk with Wren");
    // Where Tilda stands off Bram, a little farther, as the two are seen 9 m off: her head so many pixels off his.
    const auto besideHim = [&](Vec2 fromHisHead, float farther) {
        const Vec2 at(640, 460);
        return camera->ScreenToWorld({at + fromHisHead, 9 + farther}) - camera->ScreenToWorld({at, 9});
    };
    const struct {
        const char* what;
        Vec2 hisHead;
        Vec3 hersOff;
        std::vector<float> metres;
        // Whether there is room for both names.
        bool both = true;
    } rows[] = {
        {"Tilda left of Bram, from the road", {715, 502}, besideHim({-77, -8}, 0.5f), {6, 9, 12}},
        {"Tilda left of Bram, from the square's side", {902, 482}, besideHim({-67, -10}, 0.8f), {6, 9, 12}},
        {"Tilda just left of Bram, nearly behind him", {700, 480}, besideHim({-45, -6}, 0.6f), {6, 9}},
        // The screen's edge leaves her name no room beside his: his stays over his head.
        {"Tilda just right of Bram by the screen's right edge", {1185, 420}, besideHim({45, -6}, 0.6f), {9}, false},
        {"Tilda left of Bram by the pinned quest's box", {450, 480}, besideHim({-77, -8}, 0.5f), {9}, false},
        {"Tilda left of Bram a little off the pinned quest's box", {470, 480}, besideHim({-77, -8}, 0.5f), {9}, false},
        {"Tilda left of Bram farther off the pinned quest's box", {500, 480}, besideHim({-77, -8}, 0.5f), {9}, false},
    };
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f})
        for (const auto& row : rows)
            for (const float metres : row.metres) {
                const std::string where = fmt::format("{} frames a second, {} at {} m", rate, row.what, metres);
                bram->SetPosition(bram->Position() + camera->ScreenToWorld({row.hisHead, metres}) - TopOf(*bram));
                tilda->SetPosition(bram->Position() + row.hersOff);
                RunFrames(3, 1 / rate);
                for (int frame = 0; frame < 3; ++frame, RunFrames(1, 1 / rate))
                    for (Object* wearer : {bram.Get(), tilda.Get()}) {
                        Object& name = PlateOf(*wearer);
                        const std::string who = fmt::format("{}: {}'s name in frame {}", where, wearer->Name(), frame);
                        if (!Shown(name)) {
                            if (row.both || wearer == bram.Get())
                                faults.push_back(who + " is not shown");
                            continue;
                        }
                        const auto [nameLow, nameHigh] = AreaDrawn(*camera, name);
                        const std::string drawn =
                            fmt::format("{} from {}, {} to {}, {}", who, nameLow.x, nameLow.y, nameHigh.x, nameHigh.y);
                        const Vec3 top = TopOf(*wearer);
                        const Vec2 headTop(camera->WorldToScreen(top)),
                            chin(camera->WorldToScreen(top - Axis::Up * 0.25f));
                        const float halfHead =
                            camera->WorldToScreen(top + camera->GetObject().Right() * 0.12f).x - headTop.x;
                        const float height = nameHigh.y - nameLow.y;
                        // Over the head, the head under it; or level beside it, its end by the head.
                        const bool over = headTop.x >= nameLow.x && headTop.x <= nameHigh.x && nameLow.y >= chin.y &&
                                          nameLow.y <= headTop.y + 2 * height;
                        const float gap = std::max(nameLow.x - headTop.x, headTop.x - nameHigh.x);
                        const bool beside = nameHigh.y > chin.y && nameLow.y < headTop.y && gap <= halfHead + height;
                        if (!over && !beside)
                            faults.push_back(
                                fmt::format("{} stands off the head at {}, {}", drawn, headTop.x, headTop.y));
                        // Over the other's head too, where theirs shows, it reads as either's.
                        Object& other = wearer == bram.Get() ? *tilda : *bram;
                        const Vec2 theirs(camera->WorldToScreen(TopOf(other)));
                        if (Shown(PlateOf(other)) && theirs.x > nameLow.x && theirs.x < nameHigh.x &&
                            nameLow.y >= theirs.y - height && nameLow.y <= theirs.y + 2 * height)
                            faults.push_back(fmt::format("{} stands over {}'s head at {}, {}", drawn, other.Name(),
                                                         theirs.x, theirs.y));
                        // Level with the other's, a gap of half a name's height at the least, so that the two do not
                        // read as one name of several words.
                        if (Shown(PlateOf(other))) {
                            const auto [otherLow, otherHigh] = AreaDrawn(*camera, PlateOf(other));
                            const float apart = std::max(otherLow.x - nameHigh.x, nameLow.x - otherHigh.x);
                            if (otherLow.y < nameHigh.y && otherHigh.y > nameLow.y &&
                                apart < std::min(height, otherHigh.y - otherLow.y) / 2 - 0.5f)
                                faults.push_back(fmt::format("{} is {} px off {}'s", drawn, apart, other.Name()));
                        } else if (wearer == bram.Get() &&
                                   std::abs((nameLow.x + nameHigh.x) / 2 - headTop.x) > halfHead + 4) {
                            // Stepped off her head, it leaves his own under its end, for nothing.
                            faults.push_back(
                                fmt::format("{} stands off his head at {}, though hers goes", drawn, headTop.x));
                        }
                    }
            }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Gorm by a side of the screen, his head in sight: his name is drawn whole on the screen, clear of its edge, with his
// head under it or level beside it touching the head; or, where no such place is clear, not at all.
TEST_F(DisplayPartsTest, ANameOverSomeoneAtASideOfTheScreenIsWholeOverTheirHeadOrNotShown) {
    const Ref<Camera> camera = LookAhead();
    WriteTheTownsfolkByTheBox();
    const Ref<Object> gorm = Instantiate("Smith");
    Instantiate("Hud/Display");
    const Vec2 screen(Service<Screen>().Size());
    // How far his head is in from the side, and whether a place over it or beside it is sure to be clear.
    const struct {
        float in;
        float metres;
        bool named;
    } rows[] = {
        {-10, 8, false}, {12, 6, false}, {40, 6, true}, {40, 10, true}, {90, 6, true}, {90, 10, true}, {150, 8, true},
    };
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f})
        for (const float side : {1.0f, -1.0f})
            for (const auto& row : rows) {
                const std::string where = fmt::format("{} frames a second, his head {} px in from the {} side at {} m",
                                                      rate, row.in, side > 0 ? "right" : "left", row.metres);
                const float x = side > 0 ? screen.x - row.in : row.in;
                StandWithTheTopAt(*camera, *gorm, Vec2(x, 420), row.metres);
                RunFrames(3, 1 / rate);
                for (int frame = 0; frame < 2; ++frame, RunFrames(1, 1 / rate)) {
                    const std::optional<DrawnArea> area =
                        ShownWhole(*camera, PlateOf(*gorm), fmt::format("{}: his name in frame {}", where, frame),
                                   row.named, faults);
                    if (!area)
                        continue;
                    const auto& [low, high, drawn] = *area;
                    const Vec3 top = TopOf(*gorm);
                    const Vec2 headTop(camera->WorldToScreen(top)), chin(camera->WorldToScreen(top - Axis::Up * 0.25f));
                    const float halfHead =
                        camera->WorldToScreen(top + camera->GetObject().Right() * 0.12f).x - headTop.x;
                    const float height = high.y - low.y;
                    const bool over = headTop.x - halfHead >= low.x && headTop.x + halfHead <= high.x &&
                                      low.y >= chin.y && low.y <= headTop.y + 2 * height;
                    const float gap = std::max(low.x - headTop.x, headTop.x - high.x);
                    const bool beside = high.y > chin.y && low.y < headTop.y && gap >= 0 && gap <= halfHead + 4;
                    if (!over && !beside)
                        faults.push_back(fmt::format("{} stands off the head at {}, {}", drawn, headTop.x, headTop.y));
                }
            }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// A beast's plate or the training dummy's, kept in from a side of the screen where centred over it an edge would cut
// it, is whole on the screen over what it names, or not shown: over the dummy with its head's column under it or its
// end touching that, over a beast with some of its body as drawn under its middle half; never over what stands beside.
TEST_F(DisplayPartsTest, APlateOverABeastOrTheDummyAtASideOfTheScreenIsWholeOverItOrNotShown) {
    const Ref<Camera> camera = LookAhead();
    Instantiate("Hud/Display");
    const Ref<Object> dummy = Instantiate("Training dummy"), boar = Instantiate("Monster/Kinds/Boar"),
                      young = Instantiate("Monster/Kinds/YoungBoar");
    const Vec2 screen(Service<Screen>().Size());
    // How far in from the side the top of its head or back stands, and whether a place over it is sure to be clear.
    const struct {
        float in;
        float metres;
        bool named;
    } rows[] = {{-10, 8, false}, {12, 6, false}, {40, 6, false}, {40, 10, false},
                {90, 6, true},   {90, 10, true}, {150, 8, true}};
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f})
        for (Object* wearer : {dummy.Get(), boar.Get(), young.Get()})
            for (const float side : {1.0f, -1.0f})
                for (const auto& row : rows) {
                    const std::string where =
                        fmt::format("{} frames a second, {}'s top {} px in from the {} side at {} m", rate,
                                    wearer->Name(), row.in, side > 0 ? "right" : "left", row.metres);
                    for (Object* other : {dummy.Get(), boar.Get(), young.Get()})
                        other->SetPosition({0, -50, -50});
                    wearer->SetRotation(AngleAxis(side * 30, Axis::Up));
                    StandWithTheTopAt(*camera, *wearer, Vec2(side > 0 ? screen.x - row.in : row.in, 420), row.metres);
                    RunFrames(3, 1 / rate);
                    const auto [bodyLow, bodyHigh] = DrawnOnTheScreen(*camera, *wearer);
                    for (int frame = 0; frame < 2; ++frame, RunFrames(1, 1 / rate)) {
                        Object& plate = PlateOf(*wearer);
                        const std::optional<DrawnArea> area = ShownWhole(
                            *camera, plate, fmt::format("{}: its plate in frame {}", where, frame), row.named, faults);
                        if (!area)
                            continue;
                        const auto& [low, high, drawn] = *area;
                        if (wearer != dummy.Get()) {
                            const float middle = (low.x + high.x) / 2, quarter = (high.x - low.x) / 4;
                            if (bodyHigh.x <= middle - quarter || bodyLow.x >= middle + quarter || low.y < bodyLow.y)
                                faults.push_back(fmt::format("{} stands off the body drawn from {}, {} to {}, {}",
                                                             drawn, bodyLow.x, bodyLow.y, bodyHigh.x, bodyHigh.y));
                            continue;
                        }
                        const CanvasSpacing& spacing = *plate.GetComponent<CanvasSpacing>();
                        const Vec3 top = TopOf(*wearer);
                        const Vec2 head(camera->WorldToScreen(top));
                        const float halfHead =
                            camera->WorldToScreen(top + camera->GetObject().Right() * (spacing.bodyRadius / 3)).x -
                            head.x;
                        const bool over = head.x - halfHead >= low.x && head.x + halfHead <= high.x;
                        const bool touching =
                            high.y > bodyLow.y && low.x <= head.x + halfHead + 4 && high.x >= head.x - halfHead - 4;
                        if (!over && !touching)
                            faults.push_back(fmt::format("{} stands off the head at {}, {}", drawn, head.x, head.y));
                    }
                }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// A beast close by in a fight is named over its body: a young boar a metre nearer the eye than the player, low before
// him with its back across his legs, a boar or a young boar between him and the eye with its plate stepped aside off
// him, and a boar at a side of the picture with half its body past the edge. Each plate
// is whole on the screen, a few pixels off the edges, with some of the beast as drawn under its middle half. Only a
// beast whose body is wholly out of the picture has none.
TEST_F(DisplayPartsTest, APlateOverABeastCloseByIsWholeOverItsBodyOrGoesOnlyWithTheBody) {
    const Ref<Camera> camera = LookAhead();
    camera->GetObject().SetRotation(AngleAxis(20, Axis::Right));
    Instantiate("Hud/Display");
    const Ref<Object> player = Object::Create("Osric");
    player->AddComponent<CapsuleCollider>(0.3f, 1.8f)->SetCenter(Vec3(0, 0.9f, 0));
    camera->follows = player;
    const Ref<Object> young = Instantiate("Monster/Kinds/YoungBoar"), boar = Instantiate("Monster/Kinds/Boar");
    const Vec2 screen(Service<Screen>().Size());
    // Where the player's feet stand on the screen and how far off, where the top of the beast's back stands and how
    // far off, how it is turned, and whether it is named.
    const struct {
        const char* where;
        Object* beast;
        Vec2 feet;
        float playersMetres;
        Vec2 back;
        float metres, yaw;
        bool named;
    } rows[] = {
        {"a young boar before his legs, to the left", young.Get(), {650, 225}, 5.2f, {630, 235}, 4.2f, 80, true},
        {"a young boar before his legs", young.Get(), {650, 225}, 5.2f, {645, 245}, 4.2f, 100, true},
        {"a young boar before his feet, by the chat button", young.Get(), {650, 200}, 5.2f, {625, 205}, 4.2f, 80, true},
        {"a boar half past the right edge", boar.Get(), {640, 200}, 5.0f, {1262, 420}, 5.5f, 30, true},
        {"a boar half past the left edge", boar.Get(), {640, 200}, 5.0f, {34, 420}, 5.5f, -30, true},
        {"a boar wholly past the right edge", boar.Get(), {640, 200}, 5.0f, {1480, 420}, 5.5f, 30, false},
        // Between him and the eye, its back across his figure to one side or the other: its plate steps off him
        // along the beast.
        {"a boar facing the eye before him, to the left", boar.Get(), {640, 200}, 6.0f, {560, 320}, 3.5f, 0, true},
        {"a boar facing the eye before him, to the right", boar.Get(), {640, 200}, 6.0f, {720, 320}, 3.5f, 0, true},
        {"a young boar across before him, to the left", young.Get(), {640, 200}, 6.0f, {560, 260}, 4.5f, 90, true},
        {"a young boar across before him, to the right", young.Get(), {640, 200}, 6.0f, {720, 260}, 4.5f, 90, true},
    };
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f})
        for (const auto& row : rows) {
            const std::string where = fmt::format("{} frames a second, {}", rate, row.where);
            for (Object* beast : {young.Get(), boar.Get()})
                beast->SetPosition({0, -50, -50});
            player->SetPosition(camera->ScreenToWorld({row.feet, row.playersMetres}));
            row.beast->SetRotation(AngleAxis(row.yaw, Axis::Up));
            StandWithTheTopAt(*camera, *row.beast, row.back, row.metres);
            RunFrames(3, 1 / rate);
            // The beast's body as drawn on the screen, as far as it lies in the picture.
            const auto [bodyLow, bodyHigh] = DrawnOnTheScreen(*camera, *row.beast);
            for (int frame = 0; frame < 2; ++frame, RunFrames(1, 1 / rate)) {
                Object& plate = PlateOf(*row.beast);
                const std::string what = fmt::format("{}: its plate in frame {}", where, frame);
                if (Shown(plate) != row.named) {
                    faults.push_back(what + (row.named ? " is not shown" : " is shown"));
                    continue;
                }
                if (!row.named)
                    continue;
                const auto [low, high] = AreaDrawn(*camera, plate);
                const std::string drawn = fmt::format("{} from {}, {} to {}, {}", what, low.x, low.y, high.x, high.y);
                if (std::min({low.x, low.y, screen.x - high.x, screen.y - high.y}) < 6)
                    faults.push_back(drawn + " is cut by the edge or touches it");
                // Some of the beast lies under the plate's middle half, and the plate stands no lower than its feet.
                const float middle = (low.x + high.x) / 2, quarter = (high.x - low.x) / 4;
                if (bodyHigh.x <= middle - quarter || bodyLow.x >= middle + quarter || low.y < bodyLow.y)
                    faults.push_back(fmt::format("{} stands off the body drawn from {}, {} to {}, {}", drawn, bodyLow.x,
                                                 bodyLow.y, bodyHigh.x, bodyHigh.y));
            }
        }
    EXPECT_THAT(faults, testing::IsEmpty());
}

TEST_F(DisplayPartsTest, APlateBehindAWallIsNotShownAndAPostBeforeItLeavesItWhole) {
    LookAhead();
    const auto name = Instantiate<BillboardUIWorldSpace>("Hud/NamePlate", {.parent = Object::Create("Hana")});
    name->SetUpName("Hana of the Long Road");
    name->SetUpLevel(3);
    const Ref<Object> plate = name->GetObject();
    plate->Parent()->SetPosition(Vec3(0, 0, 10) - plate->LocalPosition());
    const auto shown = [&] {
        RunFrames();
        return WidgetTree::AppearanceOf(*plate).alpha > 0;
    };
    ASSERT_TRUE(shown()) << "in the open";
    const Ref<Object> wall = Object::Create("Wall");
    wall->SetPosition({0, 0, 5});
    wall->AddComponent<BoxCollider>(Vec3(6, 4, 0.4f));
    EXPECT_FALSE(shown()) << "behind a wall";
    wall->SetPosition({6, 0, 5});
    EXPECT_TRUE(shown()) << "the wall moved aside";
    const Ref<Object> post = Object::Create("Post");
    post->SetPosition({0, 0, 5});
    post->AddComponent<BoxCollider>(Vec3(0.2f, 4, 0.2f));
    EXPECT_TRUE(shown()) << "behind a post";
    wall->SetPosition({0, 0, 5});
    wall->SetLayer(Layers::Index("Player"));
    EXPECT_TRUE(shown()) << "behind a player, who hides no name";
}

// A townsperson's name goes with them: it shows while they can be seen, though an awning or the eaves hide the place
// over their head, and goes while they are out of sight, though the place over their head is not.
TEST_F(DisplayPartsTest, ATownspersonsNameShowsWhileTheyCanBeSeenWhateverHidesThePlaceOverTheirHead) {
    const Ref<Camera> camera = LookAhead();
    const Ref<Object> eye = camera->GetObject();
    const auto [wearer, name, nameRests, quest] = Marked();
    wearer->SetPosition({0, 0, 10});
    eye->SetPosition({0, 2.4f, 0});
    eye->SetRotation(LookRotation(Normalized(Vec3(0, 1.5f, 10) - eye->Position())));
    const Ref<Object> slab = Object::Create("Slab");
    const Ref<BoxCollider> box = slab->AddComponent<BoxCollider>(Vec3(4, 1, 0.3f));
    const auto shown = [&] {
        RunFrames(6);
        return WidgetTree::AppearanceOf(*name).alpha > 0;
    };
    ASSERT_TRUE(shown()) << "in the open";
    // Halfway, the line to the name passes 2.24 m up, to the top of the head 1.99 m, to the waist 1.65 m.
    const struct {
        const char* what;
        float bottom, height;
        bool shown;
    } rows[] = {
        {"an awning over the line to the name, the wearer under it", 2.1f, 0.9f, true},
        {"a wall as high as the line to the name", 0, 3, false},
        {"a wall up to the wearer's head, the name over it", 0, 2.1f, false},
    };
    for (const auto& row : rows) {
        slab->SetPosition({0, row.bottom + row.height / 2, 5});
        box->SetSize(Vec3(4, row.height, 0.3f));
        EXPECT_EQ(shown(), row.shown) << row.what;
    }
}

// A crowd's plates are not all tried for walls every frame, but each hides and shows again within a few frames, and
// one that is carried behind a wall hides in the next.
TEST_F(DisplayPartsTest, ACrowdsPlatesHideBehindAWallWithinAFewFrames) {
    LookAhead();
    std::vector<Ref<Object>> plates;
    for (int i = 0; i < 8; ++i) {
        const auto name = Instantiate<BillboardUIWorldSpace>("Hud/NamePlate", {.parent = Object::Create("Walker")});
        name->SetUpName("Ed");
        name->SetUpLevel(i + 1);
        plates.push_back(name->GetObject());
        // Far enough apart that none has to rise over another, which could put it under them.
        plates.back()->Parent()->SetPosition(Vec3(2.0f * (i % 4) - 3, i / 4 - 0.5f, 10) -
                                             plates.back()->LocalPosition());
    }
    const auto shown = [&](const Ref<Object>& plate) { return WidgetTree::AppearanceOf(*plate).alpha > 0; };
    RunFrames();
    ASSERT_TRUE(std::ranges::all_of(plates, shown)) << "in the open";

    const Ref<Object> wall = Object::Create("Wall");
    wall->SetPosition({0, 0, 5});
    wall->AddComponent<BoxCollider>(Vec3(6, 4, 0.4f));
    RunFrames(4);
    EXPECT_TRUE(std::ranges::none_of(plates, shown)) << "behind a wall";
    wall->SetPosition({8, 0, 5});
    RunFrames(4);
    EXPECT_TRUE(std::ranges::all_of(plates, shown)) << "the wall moved aside";

    // The wall, held still, is out of the way of the plates where they stand, and in the way of where one goes.
    wall->SetPosition({5.5f, 0, 5});
    RunFrames(4);
    ASSERT_TRUE(std::ranges::all_of(plates, shown));
    plates.front()->Parent()->SetPosition(Vec3(8, 0, 10) - plates.front()->LocalPosition());
    RunFrames();
    EXPECT_FALSE(shown(plates.front())) << "carried behind the wall";
}

// A plate that neither it nor the eye has moved keeps what its lines last met, until a step less than a jump of
// either, or a change to the walls, could make them meet something else.
TEST_F(DisplayPartsTest, APlateKeepsWhatHidItUntilItTheEyeOrAWallMoves) {
    const Ref<Camera> camera = LookAhead();
    const Ref<Object> plate = NamePlate("Hana", "Hana of the Long Road", 3);
    plate->Parent()->SetPosition(Vec3(0, 0, 10) - plate->LocalPosition());
    // Halfway, just beside the line to the plate's middle.
    const Ref<Object> wall = Object::Create("Wall");
    wall->SetPosition({10.3f, 0, 5});
    const auto box = wall->AddComponent<BoxCollider>(Vec3(20, 4, 0.4f));
    const auto carry = [](const Ref<Object>& object, float across) {
        return [=] { object->SetPosition(object->Position() + Vec3(across, 0, 0)); };
    };
    struct Case {
        const char* change;
        std::function<void()> make;
        bool shown;
    };
    const Case cases[] = {{"beside the wall", [] {}, true},
                          {"the eye steps behind it", carry(Ref(camera->GetObject()), 0.9f), false},
                          {"the eye steps back", carry(Ref(camera->GetObject()), -0.9f), true},
                          {"the plate is carried behind it", carry(plate->Parent(), 0.9f), false},
                          {"the wall is taken away", [&] { box->SetEnabled(false); }, true},
                          {"the wall is put back", [&] { box->SetEnabled(true); }, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.change);
        row.make();
        RunFrames(4);
        EXPECT_EQ(WidgetTree::AppearanceOf(*plate).alpha > 0, row.shown);
        RunFrames(8);
        EXPECT_EQ(WidgetTree::AppearanceOf(*plate).alpha > 0, row.shown) << "and it stays so";
    }
}

// Halfway to a plate, something that blocks its middle and one side of it, but neither end, leaves it whole.
TEST_F(DisplayPartsTest, APlateHalfBehindAPostAndNotAtItsEndsIsShown) {
    LookAhead();
    const Ref<Object> plate = NamePlate("Hana", "Hana of the Long Road", 3);
    plate->Parent()->SetPosition(Vec3(0, 0, 10) - plate->LocalPosition());
    RunFrames();
    const Canvas& canvas = *plate->GetComponent<Canvas>();
    // Half the plate's width, halfway to it.
    const float half = WidgetOf(*plate).Size().x * canvas.GrowthAt(10) / canvas.unitsPerMetre / 4;
    const Ref<Object> post = Object::Create("Post");
    post->SetPosition({0.25f * half, 0, 5});
    post->AddComponent<BoxCollider>(Vec3(0.7f * half, 4, 0.2f));
    RunFrames();
    EXPECT_GT(WidgetTree::AppearanceOf(*plate).alpha, 0);
    const Ref<Object> wider = Object::Create("Wider");
    wider->SetPosition({0.5f * half, 0, 5});
    wider->AddComponent<BoxCollider>(Vec3(1.2f * half, 4, 0.2f));
    RunFrames();
    EXPECT_EQ(WidgetTree::AppearanceOf(*plate).alpha, 0) << "and one end too";
}

TEST_F(DisplayPartsTest, APlateOverSomethingHiddenLowBehindATentIsNotShownAndAPostBeforeItLeavesItShown) {
    Service<Screen>().SetSize(1280, 720);
    const Ref<Object> eye = Object::Create("Eye");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    const auto name = Instantiate<BillboardUIWorldSpace>("Hud/NamePlate", {.parent = Object::Create("Rabbit")});
    name->SetUpName("Rabbit");
    name->SetUpLevel(1);
    const Ref<Object> plate = name->GetObject();
    // The plate stands level with the eye, 10 m ahead, and what it names 1.5 m under it.
    plate->Parent()->SetPosition(Vec3(0, 0, 10) - plate->LocalPosition());
    CanvasSpacing& spacing = *plate->GetComponent<CanvasSpacing>();
    spacing.bodyMiddle = plate->LocalPosition().y - 1.5f;
    spacing.bodyRadius = 0.4f;
    const auto shown = [&] {
        RunFrames();
        return WidgetTree::AppearanceOf(*plate).alpha > 0;
    };
    ASSERT_TRUE(shown()) << "in the open";
    // Halfway, up to a hand under the eye: it hides what the plate names, and none of the plate.
    const Ref<Object> tent = Object::Create("Tent");
    tent->SetPosition({0, -1.4f, 5});
    tent->AddComponent<BoxCollider>(Vec3(4, 2.5f, 0.4f));
    EXPECT_FALSE(shown()) << "behind a tent";
    const Ref<Object> post = Object::Create("Post");
    post->SetPosition({0, -1.4f, 5});
    post->AddComponent<BoxCollider>(Vec3(0.1f, 2.5f, 0.1f));
    tent->SetPosition({8, -1.4f, 5});
    EXPECT_TRUE(shown()) << "behind a post";
    spacing.bodyMiddle = 0;
    tent->SetPosition({0, -1.4f, 5});
    EXPECT_TRUE(shown()) << "a plate that names nothing under it";
}

// Over the town square, from 12 m before a house, past the corner of its front: a name plate behind the house, half
// behind its corner, and in the open beside it.
TEST_F(DisplayPartsTest, APlateHalfBehindAHousesCornerIsNotShown) {
    Service<Screen>().SetSize(1280, 720);
    const auto island = LayTheIslandsGround();
    const auto prop =
        std::ranges::find_if(island->props, [](const auto& prop) { return prop.mesh.Name().ends_with("#House"); });
    ASSERT_NE(prop, island->props.end());
    const Vec3 square{640, 29.5f, 757};
    const TerrainData::Instance house = std::ranges::min(
        prop->instances, {}, [&](const TerrainData::Instance& house) { return Distance(house.position, square); });
    const Vec3 out = AngleAxis(house.yaw, Axis::Up) * Axis::Forward;
    const Vec3 from = house.position + out * 12.0f + Axis::Up * 1.7f;

    // Turning from the house's middle, the first line of sight that passes the house marks its corner.
    const LayerMask solid = Layers::Mask({"Default", "Ground", "Wall"});
    const Vec3 middle = Normalized(Flattened(house.position - from));
    const auto way = [&](float degrees) { return AngleAxis(degrees, Axis::Up) * middle; };
    float corner = 0, behind = 0;
    for (; corner < 80; corner += 0.25f) {
        const auto hit = Physics::Raycast(from, way(corner), 40, solid, Triggers::Ignore);
        if (!hit || (behind > 0 && hit->distance > behind + 3))
            break;
        behind = hit->distance;
    }
    ASSERT_GT(corner, 8) << "the house is in sight";
    ASSERT_LT(corner, 80);

    const Ref<Object> eye = Object::Create("Eye");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->SetPosition(from);
    eye->SetRotation(LookRotation(way(corner)));
    const Ref<Object> plate = NamePlate("Hana", "Hana", 3);
    const float depth = behind + 3;
    RunFrames();
    const Canvas& canvas = *plate->GetComponent<Canvas>();
    const float halfTurn =
        glm::degrees(std::atan(WidgetOf(*plate).Size().x * canvas.GrowthAt(depth) / canvas.unitsPerMetre / 2 / depth));
    ASSERT_GT(corner, 4 * halfTurn) << "the house is wider in sight than the plate";
    struct Stand {
        const char* where;
        float degrees;
        bool shown;
    };
    for (const Stand& stand : {Stand{"in the open beside it", corner + 3 * halfTurn, true},
                               Stand{"half behind its corner", corner - 0.35f * halfTurn, false},
                               Stand{"wholly behind it", corner - 3 * halfTurn, false}}) {
        SCOPED_TRACE(stand.where);
        plate->Parent()->SetPosition(from + way(stand.degrees) * depth - plate->LocalPosition());
        RunFrames();
        EXPECT_EQ(WidgetTree::AppearanceOf(*plate).alpha > 0, stand.shown);
    }
}

// In the glade and the town square, a creature wholly out of sight behind a prop, seen from where the view follows
// a player: over the heap of crates and barrels, a boulder, a flat rock, a lone barrel and the town's bonfire.
TEST_F(DisplayPartsTest, ThePlateOfSomethingOutOfSightBehindALowPropIsNotShown) {
    Service<Screen>().SetSize(1280, 720);
    const auto island = LayTheIslandsGround();
    const Ref<Object> eye = Object::Create("Eye");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    const auto groundAt = [](Vec3 place) {
        return Physics::Raycast(place + Axis::Up * 50.0f, -Axis::Up, 100, Layers::Mask({"Ground"}), Triggers::Ignore)
            ->point;
    };
    const auto islandProp = [&](const std::string& kind, Vec3 near) {
        const auto prop = std::ranges::find_if(
            island->props, [&](const auto& prop) { return prop.mesh.Name().ends_with("#" + kind); });
        EXPECT_NE(prop, island->props.end()) << kind;
        return std::ranges::min(prop->instances, {}, [&](const auto& one) { return Distance(one.position, near); })
            .position;
    };
    const Ref<Object> bonfire = Instantiate("Map/Bonfire");
    bonfire->SetPosition({633, 29.5f, 767});
    // A flat rock in the open meadow, a little taller than a young boar.
    const Ref<Object> rock = Object::Create("Rock");
    rock->SetPosition(groundAt({700, 29, 640}));
    rock->SetRotation(LookRotation(Vec3(0.6f, 0, 0.8f)));
    rock->AddComponent<BoxCollider>(Vec3(2.6f, 2, 1.4f));
    // A barrel standing alone in the meadow, as wide and tall as those of the town (which stand inside the stalls).
    const Ref<Object> barrel = Object::Create("Barrel");
    barrel->SetPosition(groundAt({694, 29, 648}) + Axis::Up * 0.33f);
    barrel->AddComponent<CapsuleCollider>(0.45f, 1.55f);

    struct Stand {
        const char* where;
        Vec3 prop;
        const char* creature;
        float behind;
    };
    for (const Stand& stand :
         {Stand{"a rabbit behind the crates and barrels", islandProp("Goods", {579, 31, 567}), "Monster/Kinds/Rabbit",
                1.6f},
          Stand{"a young boar behind a boulder", islandProp("Boulder", {605, 31, 567}), "Monster/Kinds/YoungBoar",
                2.2f},
          Stand{"a young boar behind a flat rock", rock->Position(), "Monster/Kinds/YoungBoar", 1.1f},
          Stand{"a rabbit behind a barrel", barrel->Position(), "Monster/Kinds/Rabbit", 0.8f},
          Stand{"Bram behind the bonfire", bonfire->Position(), "Town/Talker", 1.5f}}) {
        SCOPED_TRACE(stand.where);
        const Ref<Object> creature = Instantiate(stand.creature);
        const Ref<CanvasSpacing> plate = creature->GetComponentInChildren<CanvasSpacing>();
        ASSERT_TRUE(plate);
        // The view stands 7 m off, where it follows a player, and looks at the prop.
        const Vec3 base = groundAt(stand.prop);
        const Vec3 away(0.6f, 0, 0.8f);
        const Vec3 from = groundAt(base - away * 7.0f) + Axis::Up * 2.4f;
        creature->SetPosition(groundAt(base + away * stand.behind));
        eye->SetPosition(from);
        eye->SetRotation(LookRotation(Normalized(base + Axis::Up * 0.8f - from)));
        const auto shown = [&] {
            RunFrames();
            return WidgetTree::AppearanceOf(plate->GetObject()).alpha > 0;
        };
        // What it names is out of sight: no line from the eye reaches its body's collider, top, middle or sides.
        const auto [middle, extents] = creature->GetComponentInChildren<CapsuleCollider>()->Bounds();
        const Vec3 across = eye->Right() * (std::min(extents.x, extents.z) - 0.02f);
        for (const Vec3& point : {middle, middle - across, middle + across, middle + Axis::Up * (extents.y - 0.05f)})
            ASSERT_TRUE(Physics::Linecast(from, point, Layers::Mask({"Default", "Ground", "Wall"}), Triggers::Ignore))
                << "the fixture leaves it in sight";
        EXPECT_FALSE(shown()) << "behind it";
        creature->SetPosition(groundAt(base + away * stand.behind - Vec3(0.8f, 0, -0.6f) * 2.5f));
        EXPECT_TRUE(shown()) << "stepped out beside it";
        creature->Destroy();
    }
}

namespace {

class DrawnDisplayTest : public EngineTest {
protected:
    DrawnDisplayTest() : EngineTest([](ApplicationOptions& options) { options.devices = Devices::Offscreen; }) {}
};

// The settings' Connect button is a parchment one, no taller than its two corners.
TEST_F(DrawnDisplayTest, ALowParchmentButtonKeepsItsRimAllDownItsSides) {
    Service<Screen>().SetSize(1280, 720);
    WriteContent("Probe.yaml", R"(template: Hud/SafeCanvas
children:
  Low: {template: UI/Button, with: {picture: UI/Theme/Parchment}, Widget: {size: [300, 100]}}
)");
    const Ref<Object> probe = Instantiate("Probe");
    RunFrames(2);
    const Texture shot(Service<Graphics>().Screenshot());
    const auto [low, high] = OnScreen(*probe->FindDescendant("Low"));
    // The darkest pixel across the left side's rim, at a height from the bottom, inside the button's edge.
    const auto rim = [&](float y) {
        float darkest = 1;
        for (int x = static_cast<int>(low.x); x <= static_cast<int>(low.x) + 3; ++x) {
            const Color pixel = shot.GetPixel(x, static_cast<int>(720 - y));
            darkest = std::min(darkest, (pixel.r + pixel.g + pixel.b) / 3);
        }
        return darkest;
    };
    const float nearTheCorner = rim(low.y + (high.y - low.y) * 0.3f), middle = rim((low.y + high.y) / 2);
    EXPECT_LT(middle, nearTheCorner + 0.08f) << "halfway down, the rim is " << middle << " against " << nearTheCorner;
}

}  // namespace
