/*
 * Checks the wire format byte by byte: integers, nullable values, records, tagged families, poses,
 * motion samples and network references. Most cases go through `ExpectForm`, which writes a value,
 * compares the bytes in hex, reads them back through `Parse` and writes the result again. Small
 * records declared here stand for the shapes that the format tells apart, such as a record with a
 * null flag, one with its own wire fields and a base with a derived type. Lossy forms are compared
 * within tolerances instead, and malformed input must come back from `Parse` as nothing. The
 * reference cases at the end need a running network, since connections and objects are named by
 * their ids in it.
 */
#include "engine/base/Strings.h"
#include "engine/content/Template.h"
#include "engine/netcode/motion/MotionSample.h"
#include "engine/netcode/wire/Wire.h"
#include "tests/engine/netcode/NetworkTest.h"
#include "tests/engine/netcode/Parcel.h"
#include "tests/support/Hex.h"

namespace probe {
namespace {

/// Nothing if the bytes are refused.
template <class T>
std::optional<T> Parse(const std::string& hex, WireReader::Origin origin = WireReader::Origin::Server) {
    return ParseHex<T>(hex, origin);
}

// Compares the bytes of the value read back, not the values, so `T` needs no equality of its own
// and a null that came back as empty would show as 00 instead of 01. The ASSERT keeps a refused
// parse from being dereferenced; it leaves only this helper, and the calling test goes on.
template <class T>
void ExpectForm(const T& value, const std::string& hex) {
    EXPECT_EQ(Hex(value), hex);
    const std::optional<T> read = Parse<T>(hex);
    ASSERT_TRUE(read) << hex;
    EXPECT_EQ(Hex(*read), hex);
}

// With the null flag, even a `Slot` held by value begins with a flag byte: 00 and then its two
// texts.
struct Slot {
    static constexpr bool HasNullFlag = true;
    Text type, item;
    FIELDS(type, item)
};

// `WireFields` differs from `FIELDS` on purpose: the wire must follow `WireFields`, so `local`
// stays off it and three bools make three bytes.
struct Verdict {
    bool pass, active, duplicate;
    int local = 7;
    FIELDS(local, duplicate)
    void WireFields(auto&& field) {
        field("pass", pass);
        field("active", active);
        field("duplicate", duplicate);
    }
};

struct Skill {
    virtual ~Skill() = default;
    int kind = 0;
    FIELDS(kind)

    static void WriteTagged(WireWriter& writer, const std::shared_ptr<Skill>& skill);
    static std::shared_ptr<Skill> ReadTagged(WireReader& reader);
};

// Its own fields go before those of the base: `perfect` true and `kind` 4 are written as 01 08.
struct Craft : Skill {
    bool perfect = true;
    FIELDS_WITH_BASE(Skill, perfect)
};

// Writes the kind as the tag, then the skill as a `Craft`. A skill that is not a `Craft` fails the
// cast and goes out as null, so only its tag survives. The skill itself must not be null, since
// its kind is read first.
void Skill::WriteTagged(WireWriter& writer, const std::shared_ptr<Skill>& skill) {
    writer.Write(skill->kind);
    writer.Write(std::dynamic_pointer_cast<Craft>(skill));
}

// The tag has to be read to get past it, but its value is dropped: a `Craft` carries `kind` again
// among its base's fields.
std::shared_ptr<Skill> Skill::ReadTagged(WireReader& reader) {
    reader.Read<int>();
    return reader.Read<std::shared_ptr<Craft>>();
}

// Signs are folded into the lowest bit, so that small negatives stay short: 300 becomes 600, whose
// low seven bits are 58 with 80 added for "more follows", and whose rest is 04. A fifth byte holds
// bits 28 to 31 in its low half and, above them, how many plain bytes of the upper 32 bits follow.
// For 1 << 40, folded to 1 << 41, that is 20 for two bytes, then 00 02.
TEST(Wire, PacksIntegers) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00"},
        {-1, "01"},
        {1, "02"},
        {63, "7E"},
        {-64, "7F"},
        {64, "80 01"},
        {300, "D8 04"},
        {-300, "D7 04"},
        {INT32_MAX, "FE FF FF FF 0F"},
        {INT32_MIN, "FF FF FF FF 0F"},
        {int64_t{1} << 32, "80 80 80 80 10 02"},
        {int64_t{1} << 40, "80 80 80 80 20 00 02"},
        {INT64_MIN, "FF FF FF FF 4F FF FF FF FF"},
    };
    for (const auto& [value, hex] : cases) {
        EXPECT_EQ(Hex(value), hex);
        EXPECT_EQ(Parse<int64_t>(hex), value);
    }
    // An enum travels as its number, in the same packed form.
    enum class Operation { Multiply = 300 };
    ExpectForm(Operation::Multiply, "D8 04");
}

TEST(Wire, KeepsNullAndEmptyApart) {
    // Null is a length of -1, which packs as 01, while an empty text or list has length 0 and
    // packs as 00.
    ExpectForm(Text(), "01");
    ExpectForm(Text(""), "00");
    ExpectForm(List<int>(), "01");
    ExpectForm(List<int>::Empty(), "00");
    ExpectForm(List<Text>{"", ""}, "04 00 00");
    ExpectForm(std::shared_ptr<Slot>(), "01");
    ExpectForm(std::optional<Slot>(), "01");
    // One flag, however the record is held.
    ExpectForm(std::make_shared<Slot>(), "00 01 01");
    ExpectForm(std::optional(Slot()), "00 01 01");
    ExpectForm(Slot(), "00 01 01");
    // A plain string has no null state, so the null form reads as empty rather than being refused.
    EXPECT_EQ(Parse<std::string>("01"), "");
}

TEST(Wire, LaysOutValuesAndRecords) {
    ExpectForm(1.0f, "00 00 80 3F");
    ExpectForm(Vec3(1, 0, -2), "00 00 80 3F 00 00 00 00 00 00 00 C0");
    ExpectForm(Color::Red, "64 00 00 64");
    // Each channel is a byte of hundredths, cut off rather than rounded and held within 0 to 255:
    // 0.999 gives 99 (63), -1 gives 0, 9 gives 255 and 0.5 gives 50 (32).
    EXPECT_EQ(Hex(Color{0.999f, -1, 9, 0.5f}), "63 00 FF 32");
    ExpectForm(Shutdown{}, "");
    ExpectForm(Greeting{"1.0.2"}, "0A 31 2E 30 2E 32");
    ExpectForm(Verdict{true, false, true}, "01 00 01");
    EXPECT_EQ(Parse<bool>("02"), false);
}

// The static type decides on the tag: the same craft is written without one through a `Craft`
// pointer and with a leading 08, its kind of 4, through a `Skill` pointer.
TEST(Wire, TagsOnlyTheBaseOfAFamily) {
    const auto craft = std::make_shared<Craft>();
    const auto other = std::make_shared<Skill>();
    craft->kind = other->kind = 4;
    ExpectForm(craft, "00 01 08");
    ExpectForm<std::shared_ptr<Skill>>(craft, "08 00 01 08");
    EXPECT_EQ(Hex(other), "08 01");
    EXPECT_EQ(Parse<std::shared_ptr<Skill>>("08 01"), std::shared_ptr<Skill>());
}

// Each input breaks one rule. 03 unpacks to -2, where -1 is the lowest length that means
// something, and 04 41 promises two bytes but brings one. The 50 in the fifth byte announces five
// upper bytes, where 64 bits leave room for four.
TEST(Wire, RefusesMalformedBytes) {
    EXPECT_FALSE(Parse<Text>("03")) << "a length below -1";
    EXPECT_FALSE(Parse<Text>("04 41")) << "a length beyond the end";
    EXPECT_FALSE(Parse<List<Verdict>>("FE FF FF FF 0F")) << "a huge count";
    EXPECT_FALSE(Parse<int>("80 80 80 80 10 02")) << "too wide for the field";
    EXPECT_FALSE(Parse<int64_t>("80 80 80 80 50 01 01 01 01 01")) << "more than 64 bits";
    EXPECT_FALSE(Parse<int>("80")) << "cut short";
    EXPECT_FALSE(Parse<int>("00 00")) << "bytes left over";
    EXPECT_FALSE(Parse<Slot>("01")) << "null where the record is held by value";
    // The first float is a NaN, refused from a client; the second is an infinity, which is
    // accepted from the server.
    EXPECT_FALSE(Parse<float>("00 00 C0 7F", WireReader::Origin::Client));
    EXPECT_TRUE(Parse<float>("00 00 80 7F", WireReader::Origin::Server));

    // Writing a hundred records inside one another works, but reading them must be refused, so the
    // limit on depth is the reader's.
    std::shared_ptr<Parcel> nested;
    for (int depth = 0; depth < 100; ++depth)
        nested = std::make_shared<Parcel>(Parcel{.contents = {nested}});
    EXPECT_FALSE(Parse<std::shared_ptr<Parcel>>(Hex(nested)));
}

TEST(Wire, AWriterHoldsOnlyWhatWasWrittenAcrossGrowthCopiesAndMoves) {
    // Starting with room for 2 bytes forces the writer to grow both under single bytes and under
    // the run of 100.
    WireWriter writer(2);
    for (uint8_t value = 0; value < 40; ++value)
        writer.WriteByte(value);
    const std::vector<uint8_t> run(100, 7);
    writer.WriteBytes(run);
    ASSERT_EQ(writer.Size(), 140u);
    EXPECT_EQ(writer.Bytes()[39], 39);
    EXPECT_EQ(writer.Bytes()[139], 7);

    WireWriter copy = writer;
    writer.Clear();
    writer.WriteByte(9);
    EXPECT_EQ(copy.Size(), 140u);
    EXPECT_EQ(copy.Bytes()[0], 0) << "the copy is apart from what the original writes after it";

    WireWriter moved = std::move(copy);
    EXPECT_EQ(moved.Size(), 140u);
    // A writer whose bytes went on may be written again.
    EXPECT_TRUE(copy.Empty()) << "a moved-from writer holds nothing";  // NOLINT(bugprone-use-after-move)
    copy.WriteByte(5);
    EXPECT_EQ(std::vector(copy.Bytes().begin(), copy.Bytes().end()), std::vector<uint8_t>{5});
    copy = writer;
    EXPECT_EQ(std::vector(copy.Bytes().begin(), copy.Bytes().end()), std::vector<uint8_t>{9});

    // Numbers that meet the end of the room at each of their bytes come out whole.
    for (size_t start = 0; start < 6; ++start) {
        // The fillers shift each round of six bytes by 0 to 5, so that the end of the room can
        // fall at different places within a number. The expected bytes put the lowest one first.
        WireWriter numbers(1);
        std::vector<uint8_t> expected(start, 0xEE);
        for (const uint8_t filler : expected)
            numbers.WriteByte(filler);
        for (int round = 0; round < 12; ++round) {
            numbers.WriteUInt16(0x0102);
            numbers.WriteUInt32(0x03040506);
            expected.insert(expected.end(), {0x02, 0x01, 0x06, 0x05, 0x04, 0x03});
        }
        EXPECT_EQ(std::vector(numbers.Bytes().begin(), numbers.Bytes().end()), expected) << start;
    }
}

// Rotations are compared by what they do to a vector, because a quaternion and its negative are
// the same rotation. The angles include pure turns about the vertical as well as tilted poses.
TEST(Wire, QuantisesPosesClosely) {
    const Vec3 position(-1234.567f, 0.3f, 20000.25f);
    for (const Vec3& angles : {Vec3(0, 0, 0), Vec3(0, 3.1f, 0), Vec3(0, -2, 0), Vec3(1, 2, 3), Vec3(-3, 0.2f, 0)}) {
        const Quat rotation(angles);
        const PackedPose pose =
            Parse<MotionSample>(Hex(MotionSample{.pose = PackedPose::Of(position, rotation)})).value().pose;
        EXPECT_LT(glm::distance(pose.Position(), position), 0.004f);
        EXPECT_LT(glm::distance(pose.Rotation() * Vec3(1), rotation * Vec3(1)), 0.01f);
    }
}

// An owner's count of the server's moves that it heard of travels beside the jumps and the rest, and takes a byte only
// once there is one.
TEST(Wire, AnOwnersSampleCarriesTheMovesThatItHeardOf) {
    MotionSample sample{
        .time = 700, .pose = PackedPose::Of({3, 4, 5}, Quat(Vec3(0, 1, 0))), .teleports = 15, .resting = true};
    const size_t unmoved = Hex(sample).size();
    for (const int heard : {1, 64, 255}) {
        sample.movesHeard = static_cast<uint8_t>(heard);
        const MotionSample read = Parse<MotionSample>(Hex(sample)).value();
        // The sizes are of hex text, in which one more byte is two digits and a space.
        EXPECT_EQ(Hex(sample).size(), unmoved + 3);
        EXPECT_EQ(std::tuple(read.movesHeard, read.teleports, read.resting, read.time, read.pose),
                  std::tuple(sample.movesHeard, sample.teleports, true, sample.time, sample.pose));
    }
}

// Relayed samples are told from the observer's anchor where they can be, and read back to the bit; those for
// distant observers lose only what is too small to see there, and are told exactly where they cannot be told so.
TEST(Wire, RelaysSamplesExactlyNearAndRoughlyFar) {
    using enum MotionSample::Grain;
    const MotionAnchor anchor{1000, -20, -70000};
    const PackedPose upright = PackedPose::Of({3.9f, -0.1f, -273.4f}, Quat(Vec3(0, 2.5f, 0)));
    // Puts the upright or the tilted pose at the given steps. Cases written as anchor plus or
    // minus an offset sit at the edges of what a form can hold.
    const auto at = [&](std::array<int32_t, 3> steps, bool isUpright = true) {
        PackedPose pose = isUpright ? upright : PackedPose::Of({}, Quat(Vec3(1, 2, 3)));
        pose.steps = steps;
        return pose;
    };
    struct Case {
        MotionSample sample;
        MotionSample::Grain grain;
        size_t size;
        int32_t stepsOff;  ///< The most that the position may be off by, in steps; the time is off by at most 2 ms.
    };
    // Exact samples take 11 bytes while each axis is within 16 bits of the anchor, from -32768 to
    // 32767, and 14 once one is beyond. A tilted pose adds 2 bytes. The rough forms take 9 bytes;
    // samples that are out of their reach, tilted, or in the last case resting, take an exact size
    // again and may be off by nothing.
    const Case cases[] = {
        {{.time = 65535, .pose = upright, .teleports = 15}, Exact, 11, 0},
        {{.time = 7, .pose = at({1000 + 32767, -20 - 32768, -70000}), .resting = true}, Exact, 11, 0},
        {{.time = 8, .pose = at({1000 + 32768, -20, -70000})}, Exact, 14, 0},
        {{.time = 9, .pose = at({1000, -20 - 32769, -70000}), .teleports = 5}, Exact, 14, 0},
        {{.time = 10, .pose = at({-8388607, 8388607, 0}, false)}, Exact, 16, 0},
        {{.time = 11, .pose = at({1001, -21, -69999}, false)}, Exact, 13, 0},
        {{.time = 65534, .pose = upright, .teleports = 3}, Fine, 9, 1},
        {{.time = 1201, .pose = at({1000 + 16381, -20 - 16381, -70001})}, Fine, 9, 1},
        {{.time = 1202, .pose = at({1000 + 16383, -20, -70000})}, Fine, 11, 0},
        {{.time = 1203, .pose = at({1000 - 32762, -20, -70000 + 32762})}, Coarse, 9, 2},
        {{.time = 1204, .pose = at({1000, -20, -70000 + 32767})}, Coarse, 11, 0},
        {{.time = 1205, .pose = at({1000, -20, -70000}, false)}, Coarse, 13, 0},
        {{.time = 1206, .pose = upright, .resting = true}, Coarse, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample.time);
        WireWriter writer;
        c.sample.WriteRelayed(writer, anchor, c.grain);
        EXPECT_EQ(writer.Size(), c.size);
        // The reader's last sample is nearly two seconds older, across the clock's wrap for the first.
        const auto previous = static_cast<uint16_t>(c.sample.time - 1990);
        WireReader reader(writer.Bytes());
        MotionSample read;
        read.ReadRelayed(reader, anchor, previous);
        EXPECT_TRUE(reader.Finish());
        for (size_t axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::abs(read.pose.steps[axis] - c.sample.pose.steps[axis]), c.stepsOff) << axis;
        EXPECT_LE(std::abs(read.MillisecondsAfter(c.sample)), c.stepsOff ? 2 : 0);
        // Cast to 16 bits, the difference wraps, so turns of 65535 and 1 count as 2 apart.
        EXPECT_LE(std::abs(static_cast<int16_t>(read.pose.turn - c.sample.pose.turn)), c.stepsOff ? 8 : 0);
        EXPECT_EQ(std::tuple(read.pose.upright, read.teleports, read.resting),
                  std::tuple(c.sample.pose.upright, c.sample.teleports, c.sample.resting));

        // One that overtook a later sample is read as older than that.
        WireReader again(writer.Bytes());
        // The same bytes must give the same time when the reader already holds a later sample: the
        // one of 1201 is read here against 1501.
        read.ReadRelayed(again, anchor, static_cast<uint16_t>(c.sample.time + 300));
        EXPECT_LE(std::abs(read.MillisecondsAfter(c.sample)), c.stepsOff ? 2 : 0);
    }
}

using WireReferences = NetworkTest;

TEST_F(WireReferences, NameConnectionsObjectsAndComponents) {
    const Connection connection = Join().connection;
    // Takes object id 0, so that the walker gets 1 and its reference shows the id's low byte
    // first, as 01 00.
    Spawn("Thing");
    const Ref<Probe> probe = Spawn("Walker");

    ExpectForm(Connection(), "FF FF");
    ExpectForm(connection, "00 00");
    EXPECT_EQ(Parse<Connection>("07 00"), Connection());

    ExpectForm(Ref<Probe>(), "FF FF 00");
    ExpectForm(probe, "01 00 01 00");
    ExpectForm(Ref(probe->GetObject()), "01 00 01");
    // A reference to an object that the reader does not know reads as null and the message stands,
    // whereas one that names a component of the wrong type is refused.
    EXPECT_EQ(Parse<Ref<Probe>>("09 00 01 00"), Ref<Probe>()) << "an unknown object";
    EXPECT_EQ(Parse<Ref<Probe>>(Hex(Instantiate<Probe>("Netcode/Thing"))), Ref<Probe>()) << "an unspawned one";
    EXPECT_FALSE(Parse<Ref<Probe>>("01 00 01 01")) << "a component of another type";
}

}  // namespace
}  // namespace probe
