#include "game/creatures/monsters/MonsterUI.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Roster.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Widget.h"
#include "game/creatures/monsters/Monster_Base.h"

REGISTER_COMPONENT(MonsterUI);

/// Once a frame, after the camera has moved, lifts each plate in view above the nearer plates that it would cover.
struct PlateSpacing {
    /// A plate as the camera sees it, in the camera's plane at one metre: positions and sizes there are those on the
    /// screen, divided by one figure.
    struct Seen {
        Ref<MonsterUI> plate;
        float depth;
        Vec2 center, half;
    };

    PlateSpacing() {
        App().AddSystem(Phase::Layout, [] { Service<PlateSpacing>().SpaceApart(); });
    }

    void SpaceApart() {
        const Ref<Camera> camera = Camera::Main();
        if (!camera || camera->orthographic)
            return;
        std::vector<Seen> seen = Look(*camera);
        std::ranges::sort(seen, {}, &Seen::depth);
        const Vec3 up = camera->GetObject().Up();
        for (auto plate = seen.begin(); plate != seen.end(); ++plate) {
            const float resting = plate->center.y;
            // It only ever rises, and so passes each nearer plate once.
            for (bool rose = true; rose;) {
                rose = false;
                for (auto nearer = seen.begin(); nearer != plate; ++nearer) {
                    const Vec2 apart = glm::abs(plate->center - nearer->center);
                    const float above = nearer->center.y + nearer->half.y + plate->half.y;
                    if (apart.x < plate->half.x + nearer->half.x && apart.y < plate->half.y + nearer->half.y &&
                        above > plate->center.y) {
                        plate->center.y = above;
                        rose = true;
                    }
                }
            }
            Object& object = plate->plate->GetObject();
            object.SetPosition(object.Position() + up * ((plate->center.y - resting) * plate->depth));
        }
    }

    /// Puts every plate back where it rests, and returns those in view.
    static std::vector<Seen> Look(const Camera& camera) {
        const Object& eye = camera.GetObject();
        std::vector<Seen> seen;
        for (const Ref<MonsterUI>& plate : Service<Roster<MonsterUI>>().Members()) {
            Object& object = plate->GetObject();
            object.SetLocalPosition(plate->restingPosition);
            const Ref<Canvas> canvas = object.GetComponent<Canvas>();
            if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->inWorld)
                continue;
            const Vec3 offset = object.Position() - camera.Position();
            const float depth = glm::dot(offset, eye.Forward());
            const float distance = Length(offset);
            if (depth <= camera.nearClip || distance > canvas->drawDistance)
                continue;
            const Vec2 half =
                WidgetOf(object).Size() * (canvas->GrowthAt(distance) / canvas->unitsPerMetre / 2 / depth);
            seen.push_back(
                {plate, depth, Vec2(glm::dot(offset, eye.Right()), glm::dot(offset, eye.Up())) / depth, half});
        }
        return seen;
    }
};

void MonsterUI::OnStart() {
    restingPosition = GetObject().LocalPosition();
    started = true;
    OnEnable();
}

void MonsterUI::OnEnable() {
    if (!started || App().IsServer())
        return;
    Service<PlateSpacing>();
    Service<Roster<MonsterUI>>().Add(*this);
}

void MonsterUI::OnDisable() {
    if (started && !App().IsServer()) {
        Service<Roster<MonsterUI>>().Remove(*this);
        GetObject().SetLocalPosition(restingPosition);
    }
}

void MonsterUI::SetInfo(const Monster_Base& monster) {
    enemyNameTextmesh->text = fmt::format("Lv.{} {}", monster.level.Get(), monster.base_data->Name);
}

void MonsterUI::UpdateEnemyHealth(float fill) {
    Health->fill = fill;
}

void MonsterUI::UpdateEnemyShield(float fill) {
    Shield->fill = fill;
}
