#include <fmt/ranges.h>

#include <functional>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/scene/Operation.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

/// Notes every clip event that reaches its object.
struct ClipLog : Component {
    std::vector<std::string> heard;

    bool Perform(std::string_view operation, const OperationArgument* argument) override {
        if (argument)
            heard.push_back(
                fmt::format("{}({}, {}, {})", operation, argument->text, argument->integer, argument->number));
        return true;
    }
};
REGISTER_COMPONENT(ClipLog);

/// The server's copy of a player's animator, which follows what its owner reports.
class FollowedAnimatorTest : public EngineTest {
protected:
    FollowedAnimatorTest() : EngineTest([](auto& options) { options.side = Side::Server; }) {
        WriteContent("Cases/Follower.yaml", "template: Player/Player\nAnimator: {enabled: true}\nClipLog: {}\n");
    }

    /// All that the server reads of it for a new observer or after a state command, and all that it has done; the
    /// states' times apart.
    struct Reading {
        std::string read;
        std::vector<float> times;
    };
    static Reading Read(Animator& animator) {
        std::string read;
        std::vector<float> times;
        for (int parameter = 0; parameter < int(animator.Parameters().size()); ++parameter)
            read += fmt::format("{} ", animator.Value(parameter));
        read += fmt::format("speed {}\n", animator.speed);
        for (int layer = 0; layer < animator.LayerCount(); ++layer) {
            const StateInfo target = animator.TargetState(layer), current = animator.CurrentState(layer);
            read += fmt::format("layer {} weight {}: {} of {} loop {}, leaving {}\n", layer,
                                animator.LayerWeight(layer), target.hash, target.length, target.loop, current.hash);
            times.insert(times.end(), {target.normalizedTime, current.normalizedTime});
        }
        for (const auto& log = animator.GetComponent<ClipLog>()->heard; const std::string& line : log)
            read += line + "\n";
        for (const char* shown : {"Attack1", "Attack2", "Attack3", "Tools/Pickaxe", "Tools/Hatchet"})
            read +=
                fmt::format("{} {}\n", shown, animator.GetObject().Find(std::string("VfxHolder/") + shown)->IsActive());
        return {read, times};
    }
};

struct Command {
    int frame;
    std::function<void(Animator&)> apply;
    /// Frames after it in which the server looks whether the state has come.
    int watched = 0;
};

void Set(Animator& animator, std::initializer_list<std::pair<const char*, float>> values) {
    for (const auto& [name, value] : values)
        animator.SetFloat(name, value);
}

}  // namespace

// What the owner sends of moving, fighting, dodging, jumping, a skill, a weapon switch, gathering and dying, with
// observers arriving on the way: the animator that runs only when read must read the same at every point.
// Its frames of equal length, as in a test, its times are the same to the bit. Frames of different lengths add up
// in another order in one long step than one by one, and a time may then differ in its float's last bit.
TEST_F(FollowedAnimatorTest, RunningOnlyWhenReadReadsTheSameAsRunningEveryFrame) {
    for (const auto& [lengths, tolerance] :
         {std::pair{std::vector{1.0f / 30}, 0.0f}, std::pair{std::vector{1.0f / 30, 1.0f / 24, 1.0f / 41}, 2e-7f}}) {
        SCOPED_TRACE(fmt::format("frames of {} s", fmt::join(lengths, ", ")));
        const Ref<Animator> everyFrame = Instantiate<Animator>(std::string("Cases/Follower"));
        const Ref<Animator> whenRead = Instantiate<Animator>(std::string("Cases/Follower"));
        whenRead->SetRunsWhenRead(true);
        const std::vector<Command> stream{
            {0, [](Animator& a) { Set(a, {{"IsMoving", 1}, {"moveZ", 0.4f}}); }},
            {2, [](Animator& a) { Set(a, {{"moveZ", 0.7f}}); }},
            {3, [](Animator& a) { Set(a, {{"moveZ", 0.9f}}); }},
            {5, [](Animator& a) { Set(a, {{"moveZ", 1}}); }},
            {20, [](Animator& a) { Set(a, {{"WEAPONTYPE", 12}, {"IsPrepare", 1}}); }, 3},
            {30, [](Animator& a) { Set(a, {{"moveZ", 0}, {"IsMoving", 0}}); }},
            {32, [](Animator& a) { Set(a, {{"IsNormalAttack", 1}}); }, 3},
            {40, [](Animator& a) { Set(a, {{"IsNormalAttack", 0}}); }},
            {45, [](Animator& a) { Set(a, {{"IsNormalAttack", 1}}); }, 3},
            {51, [](Animator& a) { Set(a, {{"IsNormalAttack", 0}}); }},
            {70, [](Animator& a) { Set(a, {{"IsDodge", 1}}); }, 3},
            {86, [](Animator& a) { Set(a, {{"IsDodge", 0}}); }},
            {90,
             [](Animator& a) {
                 Set(a, {{"IsJump", 1}});
                 a.CrossFadeInFixedTime("Jump", 0.05f, 0);
             },
             3},
            {101, [](Animator& a) { Set(a, {{"IsJump", 0}}); }},
            {110, [](Animator& a) { a.CrossFadeInFixedTime("Sword_FurySlash", 0.1f, 1); }, 3},
            {115,
             [](Animator& a) {
                 Set(a, {{"SwapWeaponOP", 1}});
                 a.CrossFadeInFixedTime("Switch_weapon", 0.1f, 2);
             },
             3},
            {130,
             [](Animator& a) {
                 a.CatchUp();
                 a.speed = 0.5f;
             }},
            {150,
             [](Animator& a) {
                 a.CatchUp();
                 a.speed = 1;
             }},
            {160,
             [](Animator& a) {
                 Set(a, {{"IsInteract", 1}});
                 a.CrossFade("Mining_Start", 0.1f, 0);
             },
             3},
            {200, [](Animator& a) { Set(a, {{"IsInteract", 0}}); }},
            {220, [](Animator& a) { a.SetEnabled(false); }},
            {230, [](Animator& a) { a.SetEnabled(true); }},
            {240,
             [](Animator& a) {
                 Set(a, {{"IsDie", 1}});
                 a.CrossFadeInFixedTime("Die", 0.1f, 0);
             },
             3},
            {262, [](Animator& a) { Set(a, {{"IsForceRoaming", 1}, {"IsDie", 0}}); }, 3},
        };
        const std::set<int> observersArrive{60, 125, 210, 300};

        auto next = stream.begin();
        int reading = 0;
        for (int frame = 0; frame <= 300; ++frame) {
            bool read = observersArrive.contains(frame);
            for (; next != stream.end() && next->frame == frame; ++next) {
                next->apply(*everyFrame);
                next->apply(*whenRead);
                reading = std::max(reading, frame + next->watched);
                read = true;
            }
            if (read || frame <= reading) {
                const Reading expected = Read(*everyFrame), seen = Read(*whenRead);
                ASSERT_EQ(expected.read, seen.read) << "frame " << frame;
                for (std::size_t time = 0; time < expected.times.size(); ++time)
                    ASSERT_NEAR(expected.times[time], seen.times[time], tolerance * expected.times[time])
                        << "frame " << frame << ", time " << time;
            }
            if (frame == 59) {
                // Unread, it has done nothing since the last read, and the combo's clips since then are owed.
                EXPECT_LT(whenRead->GetComponent<ClipLog>()->heard.size(),
                          everyFrame->GetComponent<ClipLog>()->heard.size());
            }
            RunFrames(1, lengths[frame % lengths.size()]);
        }
        EXPECT_FALSE(everyFrame->GetComponent<ClipLog>()->heard.empty());
    }
}
