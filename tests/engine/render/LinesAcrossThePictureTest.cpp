#include "engine/physics/Collider.h"
#include "engine/render/LinesAcrossThePicture.h"
#include "tests/support/PhysicsTest.h"

using namespace engine;

namespace {

/// How what two casts of the same line met differs, if it does.
std::string Differs(const std::vector<RaycastHit>& kept, const std::vector<RaycastHit>& fresh) {
    const auto told = [](const std::vector<RaycastHit>& hits) {
        std::string all;
        for (const RaycastHit& hit : hits)
            all += fmt::format("{} at {} ", hit.collider ? hit.collider->GetObject().Name() : "?", hit.distance);
        return all.empty() ? std::string("nothing") : all;
    };
    const auto same = [](const RaycastHit& one, const RaycastHit& other) {
        return one.collider == other.collider && one.point == other.point && one.normal == other.normal &&
               one.distance == other.distance;
    };
    if (!std::ranges::equal(kept, fresh, same))
        return fmt::format("{}kept, {}cast anew", told(kept), told(fresh));
    return "";
}

}  // namespace

using PictureLines = PhysicsTest;

// Over a walk among people, some crossing the lines, one leaving, one going, one coming and one put among the things
// that stand still, and a crate moved and for a while passed over, with the eye standing, turning and stepping between,
// the kept lines meet what lines cast anew meet, to the bit, and while the eye stands they are cast again only where
// someone moved near them.
TEST_F(PictureLines, KeptTheyMeetWhatLinesCastAnewMeetAndAreCastAgainOnlyWhereSomeoneMoved) {
    Put<BoxCollider>("Wall", {0, 1.5f, 7}, Vec3(10, 3, 0.4f));
    const Ref<BoxCollider> crate = Put<BoxCollider>("Default", {-1.5f, 0.5f, 3}, Vec3(0.8f, 1, 0.8f));
    std::vector<Ref<CapsuleCollider>> people;
    for (const float x : {-2.5f, -1.0f, 0.5f, 2.0f, 3.5f})
        people.push_back(Put<CapsuleCollider>("NPC", {x, 0.9f, 4}, 0.35f, 1.8f));
    const Ref<CapsuleCollider> farOff = Put<CapsuleCollider>("NPC", {40, 0.9f, 40}, 0.35f, 1.8f);

    LinesAcrossThePicture kept;
    LinesAcrossThePicture::Look look{
        .from = {0, 1.6f, 0},
        .shot = LookRotation({0, -0.2f, 1}),
        .high = 0.47f,
        .wide = 0.83f,
        .within = 6,
        .still = LayerMask::Of(Layers::Index("Wall")) | LayerMask::Of(Layers::Index("Default")),
        .moving = LayerMask::Of(Layers::Index("NPC"))};
    std::vector<std::string> faults;
    int castStanding = 0, framesStanding = 0, stillFrames = 0, castInStillFrames = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const float time = frame * FrameLength;
        const bool eyeMoves = (frame >= 40 && frame < 50) || (frame >= 130 && frame < 140);
        // In every tenth frame nobody near moves, though each is put again where they stand.
        const bool stillNear = frame % 10 == 5 && !eyeMoves;
        // People walk to and fro across the picture, every other one beyond the lines' reach.
        for (std::size_t i = 0; i < people.size(); ++i)
            if (people[i] && !(i == 4 && frame >= 60))
                people[i]->GetObject().SetPosition(
                    stillNear ? people[i]->GetObject().Position()
                              : Vec3{-2.5f + 1.5f * float(i) + 1.2f * std::sin(time * (1 + 0.3f * float(i))), 0.9f,
                                     (i % 2 == 0 ? 4 : 9) + 1.5f * std::cos(time * 0.7f * float(i + 1))});
        farOff->GetObject().SetPosition({40 + std::sin(time), 0.9f, 40});
        if (frame == 60)
            people[4]->GetObject().SetPosition({30, 0.9f, 30});
        if (frame == 90)
            people[2]->GetObject().Destroy();
        if (frame == 120)
            people.push_back(Put<CapsuleCollider>("NPC", {0, 0.9f, 2.5f}, 0.35f, 1.8f));
        if (frame == 150)
            people[1]->GetObject().SetLayer(Layers::Index("Default"));
        // Something that stands still is moved across the lines.
        if (frame == 200)
            crate->GetObject().SetPosition({0.5f, 0.5f, 2.5f});
        // Someone turns on the spot, which moves no box.
        if (frame == 171)
            people[0]->GetObject().SetRotation(AngleAxis(90, Axis::Up));
        // The eye turns for a while, and later steps.
        if (frame >= 40 && frame < 50)
            look.shot = LookRotation({0.02f * float(frame - 40), -0.2f, 1});
        if (frame >= 130 && frame < 140)
            look.from += Vec3(0.05f, 0, 0.02f);
        RunFrames(1);
        // For a while the lines pass over the crate, as a view passes over the horse that its rider has mounted, from
        // a frame in which nobody near moves to another, which cast them all again all the same.
        const bool passedOver = frame >= 215 && frame < 225, passingChanges = frame == 215 || frame == 225;
        const Physics::PassingOver passing(passedOver ? Ref<Object>(crate->GetObject()) : nullptr);
        const auto& lines = kept.Cast(look);
        const int castNow = kept.CastLast();
        LinesAcrossThePicture fresh;
        const auto& anew = fresh.Cast(look);
        for (int line = 0; line < LinesAcrossThePicture::count; ++line)
            if (const std::string differs = Differs(lines[line], anew[line]); !differs.empty())
                faults.push_back(fmt::format("frame {}, line {}: {}", frame, line, differs));
        if (stillNear && !passingChanges) {
            ++stillFrames;
            castInStillFrames += castNow;
        }
        if (!eyeMoves && frame > 0) {
            ++framesStanding;
            castStanding += castNow;
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " lines differ";
    EXPECT_EQ(castInStillFrames, 0) << "cast again over " << stillFrames << " frames in which nobody near moved";
    // Two or three people walking across some of 84 lines, the rest beyond their reach: far fewer than all of them
    // cast again in each frame.
    EXPECT_LT(castStanding, framesStanding * LinesAcrossThePicture::count / 2)
        << "over " << framesStanding << " frames with the eye standing";
    EXPECT_GT(castStanding, 0) << "someone walked across the lines";
}
