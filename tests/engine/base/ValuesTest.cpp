/*
 * Checks the engine's basic values: enumerations, containers, numbers, rotations, encryption, time
 * zones, settings and stored preferences. The first groups compare results directly. The storage
 * tests write files into a temporary folder, and those for preferences run a frame and then open a
 * second application on the same folder to see what lasted.
 */
#include "engine/base/Crypto.h"
#include "engine/base/DateTime.h"
#include "engine/base/Decode.h"
#include "engine/base/Files.h"
#include "engine/base/NumberFormat.h"
#include "engine/base/Preferences.h"
#include "engine/base/Settings.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

// A negative value, a digit in a name and a gap up to 300 make sure that names are not found by
// counting from zero.
enum class Kind { None = -1, First, Second2, Far = 300 };

TEST(Enumerations, KnowTheirNames) {
    EXPECT_THAT(EnumValues<Kind>(), ElementsAre(Kind::None, Kind::First, Kind::Second2, Kind::Far));
    EXPECT_EQ(EnumName(Kind::Second2), "Second2");
    // A value without a name is shown as its number; parsing, below, minds upper and lower case.
    EXPECT_EQ(EnumName(static_cast<Kind>(7)), "7");
    EXPECT_EQ(ParseEnum<Kind>("Far"), Kind::Far);
    EXPECT_FALSE(ParseEnum<Kind>("far"));
}

TEST(Containers, KeepNullApartFromEmptyAndKeepTheirOrder) {
    EXPECT_TRUE(Text().IsNull());
    EXPECT_FALSE(Text("").IsNull());
    List<int> list;
    EXPECT_TRUE(list.IsNull());
    list.push_back(1);
    // Clearing empties a list but does not make it null again.
    list.clear();
    EXPECT_FALSE(list.IsNull());

    OrderedMap<std::string, int> map;
    // The size is taken before the key is inserted, so z, a and m get 0, 1 and 2. Erasing z leaves
    // the others in order, and adding a again keeps its 1.
    for (const char* key : {"z", "a", "m"})
        map[key] = static_cast<int>(map.size());
    map.erase("z");
    EXPECT_FALSE(map.TryAdd("a", 9));
    EXPECT_THAT(map.Values(), ElementsAre(1, 2));
    EXPECT_EQ(map.at("m"), 2);
}

TEST(Numbers, AreRoundedAndShownAsPromised) {
    // Halves go to the even neighbour, so 0.5 gives 0 but 1.5 and 2.5 both give 2. NaN gives 0,
    // and what is too large stops at the greatest int.
    EXPECT_THAT((std::array{RoundToInt(0.5f), RoundToInt(1.5f), RoundToInt(2.5f), RoundToInt(NAN), RoundToInt(1e20f)}),
                ElementsAre(0, 2, 2, 0, 2147483647));
    // Unlike the rounding to int above, 2.5 is shown as 3. A negative number that rounds to zero
    // loses its sign, and trimming drops the decimals of a whole number.
    EXPECT_THAT(
        (std::array{FormatNumber(0.1f + 0.2f), FormatFixed(2.5, 0), FormatFixed(-0.001, 2), FormatTrimmed(100, 2),
                    FormatTrimmed(1.256, 2), FormatGrouped(-123456), FormatGrouped(1000.5, 1)}),
        ElementsAre("0.3", "3", "0.00", "100", "1.26", "-123,456", "1,000.5"));
}

TEST(Rotations, FollowTheAxes) {
    // A positive turn about y leads from forward to right, and one about x tilts forward down.
    EXPECT_LT(Distance(FromEuler(0, 90, 0) * Axis::Forward, Axis::Right), 1e-5);
    EXPECT_LT(Distance(FromEuler(90, 0, 0) * Axis::Forward, -Axis::Up), 1e-5);
    // Angles come back between 0 and 360, so 340 does not return as -20.
    EXPECT_LT(Distance(ToEuler(FromEuler(20, 200, 340)), {20, 200, 340}), 1e-3);
    // Straight up is the awkward case, as the direction then runs along the usual up axis. The
    // length of the direction does not matter.
    for (const Vec3& direction : {Vec3{1, 2, -3}, Axis::Up, -Axis::Forward})
        EXPECT_LT(Distance(LookRotation(direction) * Axis::Forward, Normalized(direction)), 1e-5);
}

TEST(Crypto, MatchesKnownAnswersAndRefusesDamage) {
    const std::string key(32, 'k');
    const std::string iv(16, 'v');
    // The key has 32 bytes and the vector 16; the six letters are padded to one block of 16. The
    // fixed answer keeps data encrypted earlier readable.
    const std::string cipher = EncryptAes("secret", key, iv);
    EXPECT_EQ(EncodeBase64(cipher), "e/LMMk/81s3VF4WhO4CfHg==");
    EXPECT_EQ(DecryptAes(DecodeBase64(EncodeBase64(cipher)).value(), key, iv), "secret");
    // Fifteen bytes are not a whole block, so there is no result. Damaged data gives no value,
    // while a key of the wrong length throws.
    EXPECT_FALSE(DecryptAes(cipher.substr(1), key, iv));
    EXPECT_FALSE(DecodeBase64("a?b="));
    EXPECT_THROW(EncryptAes("secret", "", iv), std::invalid_argument);
    EXPECT_THAT(NewGuid(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

using Storage = EngineTest;

TEST_F(Storage, TimeZonesAreFoundByName) {
    // Bangkok is seven hours ahead of UTC, which puts the test's clock at 09:00 UTC.
    EXPECT_EQ(DateTime::InZone(app.WallTime(), "Asia/Bangkok").ToString(), "2030-06-15 16:00:00");
}

TEST_F(Storage, BadSettingsAreReportedWithFileLineAndKey) {
    // Each message must name the line of the fault: a misspelt key, a port above 65535, a negative
    // count. The unclosed bracket is a fault of syntax, so no key is expected there.
    for (const auto [text, message] : {std::pair{"build_kind: 0\nbuild_knd: 1", "settings.yaml:2: build_knd: unknown"},
                                       {"local_backend:\n  port: 70000", "settings.yaml:2: port: expected a whole"},
                                       {"local_backend:\n  guests_per_hour: -1", "settings.yaml:2: guests_per_hour"},
                                       {"backend: [", "settings.yaml:1"}}) {
        folder.Write("settings.yaml", text);
        EXPECT_THAT([&] { Settings::Load(folder.Path() / "settings.yaml"); },
                    ThrowsMessage<DataError>(HasSubstr(message)));
    }
}

TEST_F(Storage, PreferencesSurviveARestartAndADamagedFile) {
    folder.Write("data/preferences.yaml", "{{{");
    Service<Preferences>().SetFloat("Odd: \"key\"", 0.25f);
    // The frame gives the change time to be written before the second application reads the
    // folder. The key holds a colon and quotes, which must survive the trip through YAML.
    RunFrames();

    Application restarted(TestOptions(folder, log));
    EXPECT_EQ(restarted.Get<Preferences>().GetFloat("Odd: \"key\""), 0.25f);
    using std::filesystem::perms;
    // Only the owner of the file may read or write it.
    EXPECT_EQ(status(DataFolder() / "preferences.yaml").permissions(), perms::owner_read | perms::owner_write);
}

TEST_F(Storage, ADamagedPreferenceFileIsKeptAsideWithWhatCanStillBeRead) {
    // The bracket on the second line is never closed, so the file as a whole is not valid YAML,
    // but the lines around it can still be read one by one.
    const std::string damaged = "\"Master\": \"0.5\"\n\"Mute\": [1\n\"FirstCutScene\": \"1\"\n";
    folder.Write("data/preferences.yaml", damaged);
    const Preferences& stored = Service<Preferences>();
    EXPECT_EQ(stored.GetFloat("Master"), 0.5f);
    EXPECT_EQ(stored.GetInt("FirstCutScene"), 1);
    EXPECT_FALSE(stored.Has("Mute"));
    // The copy set aside holds the damaged text unchanged, including what could not be read.
    EXPECT_EQ(ReadFile(DataFolder() / "preferences.damaged.yaml"), damaged);
    EXPECT_TRUE(log.Has("preferences.damaged.yaml"));
    RunFrames();

    Application restarted(TestOptions(folder, log));
    EXPECT_EQ(restarted.Get<Preferences>().GetFloat("Master"), 0.5f);
}

}  // namespace
