// The scene-state file: its bytes as laid down, a round trip through the folder, and every way a
// damaged or foreign file reads as empty data with a line in the log; a save never leaves a
// partial file; the location key cannot lead the path out of the folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/field/spawn/SceneStateFile.h"
#include "battle/field/spawn/UnitSpawnPointUseSystem.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::ECS::Code::UnitSpawn {
namespace {

using Bytes = std::vector<std::uint8_t>;
using System = UnitSpawnPointUseSystem;

SerializedUnitSpawnData TwoUnits() {
    return {.Scene = "Location_01",
            .Requests = {{.unitType = "Civilian", .guid = "0f8e2b9c4d3a41e5b6c7d8e9fa0b1c2d", .hasGuid = true,
                          .position = {4, 0, 2}, .rotation = {0.7071f, 0, 0.7071f, 0}, .health = 35, .featureCount = 0},
                         {.unitType = "Zombie", .position = {-3.5f, 0, 1.25f}, .health = 12.5f, .featureCount = 2}}};
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the file is
// complete before the caller loads it. Opening truncates, so each damaged case replaces the bytes
// of the one before, and an empty vector leaves an empty file. Binary mode stops a 0x0A byte from
// being rewritten as a line ending on Windows.
void Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector instead of an exception, so a comparison with
// saved bytes then simply fails.
Bytes Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SceneStateFile, LaysDownTheVersionTheSceneAndEachRecordLittleEndian) {
    // 258 is 1 * 256 + 2, so its low bytes are 2 and 1 and a swapped byte order would show. With
    // no guid set, the record holds a single 0 there and the position follows at once, with no
    // empty string between.
    const Bytes bytes = WriteSceneState({.Scene = "Civilian", .Requests = {{.unitType = "Civilian", .featureCount = 258}}});
    const Bytes expected = {3,   0,   0,   0,                            // version
                            8,   'C', 'i', 'v', 'i', 'l', 'i', 'a', 'n',  // "Civilian": byte 8, then its letters
                            1,   0,   0,   0,                            // one record
                            8,   'C', 'i', 'v', 'i', 'l', 'i', 'a', 'n',  // its unit type
                            0,                                           // no guid
                            0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0,  // position
                            0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0,
                            0,   0,   0x80, 0x3F,                        // rotation w = 1.0f
                            0,   0,   0,   0,                            // health
                            2,   1,   0,   0};                           // feature count 258
    EXPECT_EQ(bytes, expected);

    // A 200-byte name takes two length bytes, low group first.
    const Bytes named = WriteSceneState({.Scene = std::string(200, 'x')});
    // 200 is 1 * 128 + 72. The low seven bits, 72 or 0x48, come first with the top bit set because
    // another byte follows, giving 0xC8; the remaining 1 is the second byte. Index 4 is the first
    // byte after the four of the version.
    EXPECT_EQ(named[4], 0xC8);
    EXPECT_EQ(named[5], 0x01);
}

TEST(SceneStateFile, ASavedStateLoadsBackAsItWasAndLeavesNoTemporaryFile) {
    hm::test::TempDir folder{"hm-scene-state"};
    const std::filesystem::path file = folder.Path() / "scene_state_Location_01.bin";
    ASSERT_TRUE(System::SavePersistentRequests(file, TwoUnits()));
    const SerializedUnitSpawnData loaded = System::LoadPersistentRequests(file);
    EXPECT_EQ(loaded.Scene, "Location_01");
    ASSERT_EQ(loaded.Requests.size(), 2u);
    EXPECT_EQ(loaded.Requests[0].guid, "0f8e2b9c4d3a41e5b6c7d8e9fa0b1c2d");
    EXPECT_TRUE(loaded.Requests[0].hasGuid);
    EXPECT_EQ(loaded.Requests[0].rotation, TwoUnits().Requests[0].rotation);
    EXPECT_FALSE(loaded.Requests[1].hasGuid);
    EXPECT_EQ(loaded.Requests[1].position, glm::vec3(-3.5f, 0, 1.25f));
    EXPECT_EQ(loaded.Requests[1].health, 12.5f);
    EXPECT_EQ(loaded.Requests[1].featureCount, 2);
    // Counts the directory entries. A temporary left beside the saved file would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1)
        << "only the file itself";

    // A save that cannot be written leaves the old file as it was.
    const Bytes before = Read(file);
    hm::core::ScopedLogCapture log(hm::core::LogLevel::Error);
    // The parent folder does not exist. The save reports this through its return value and one
    // error in the log, not through an exception.
    EXPECT_FALSE(System::SavePersistentRequests(folder.Path() / "no_such_folder" / "scene_state_x.bin", TwoUnits()));
    EXPECT_EQ(log->Records().size(), 1u);
    // The temporary's name is the target's name with ".tmp" added. A directory already standing
    // under that name makes it impossible to open as a file, so the save fails before the target
    // is touched.
    std::filesystem::create_directory(folder.Path() / "blocked.bin.tmp");  // the temporary cannot be made
    std::filesystem::copy_file(file, folder.Path() / "blocked.bin");
    EXPECT_FALSE(System::SavePersistentRequests(folder.Path() / "blocked.bin", {.Scene = "other"}));
    EXPECT_EQ(Read(folder.Path() / "blocked.bin"), before);
}

// A missing file or another version is simply empty; anything cut or inflated is empty and logged.
TEST(SceneStateFile, DamagedOrForeignFilesLoadEmpty) {
    hm::test::TempDir folder{"hm-scene-state"};
    const Bytes good = WriteSceneState(TwoUnits());
    Bytes version2 = good;
    version2[0] = 2;
    // With a one-letter scene the version takes bytes 0 to 3, the name's length byte 4 and the
    // letter byte 5, so the record count starts at byte 6.
    Bytes hugeCount = WriteSceneState({.Scene = "s"});
    hugeCount[6] = 0xFF;  // the record count: 255 records in an empty remainder
    Bytes negativeCount = WriteSceneState({.Scene = "s"});
    // All four count bytes become 0xFF, which reads as -1 in a signed 32-bit integer.
    for (int i = 6; i < 10; ++i) negativeCount[static_cast<size_t>(i)] = 0xFF;
    // Three bytes with the top bit set and a last one without it: four groups of seven ones, or
    // 2^28 - 1 = 268,435,455, with no name bytes behind them.
    Bytes longName = {3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};  // a 268-million-byte scene name
    // Five bytes of seven bits already cover 35 bits, more than a 32-bit length needs. The fifth
    // still has its top bit set and asks for a sixth, so the length is malformed whatever its
    // value.
    Bytes endlessLength = {3, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
    Bytes badBool = good;
    // Version 4, scene 12 (one length byte and the 11 letters of "Location_01"), count 4 and unit
    // type 9 (one length byte and the 8 letters of "Civilian") put the flag at byte 29.
    badBool[4 + 12 + 4 + 9] = 7;  // the first record's hasGuid
    const struct {
        const char* name;
        Bytes bytes;
        bool logged;
    } cases[] = {
        {"version 2", version2, false},
        {"cut in the middle of a record", Bytes(good.begin(), good.begin() + static_cast<long>(good.size()) - 7), true},
        {"cut inside the version", Bytes(good.begin(), good.begin() + 2), true},
        {"a count the file cannot hold", hugeCount, true},
        {"a negative count", negativeCount, true},
        {"a string longer than the file", longName, true},
        {"a length past five bytes", endlessLength, true},
        {"a bool that is not 0 or 1", badBool, true},
        {"empty", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.Path() / "scene_state_x.bin";
        Write(file, c.bytes);
        // A new capture for each case, so the count below holds only what this load logged.
        hm::core::ScopedLogCapture log(hm::core::LogLevel::Error);
        const SerializedUnitSpawnData loaded = System::LoadPersistentRequests(file);
        EXPECT_TRUE(loaded.Scene.empty());
        // Nothing read before the damage is kept. The file cut by 7 bytes still has its scene, its
        // count, its whole first record and part of the second, yet it loads with no requests at
        // all.
        EXPECT_TRUE(loaded.Requests.empty());
        // Fatal, so that Records()[0] below is not read from an empty list.
        ASSERT_EQ(log->Records().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(log->Records()[0].message.find("using empty data"), std::string::npos);
        }
    }
    hm::core::ScopedLogCapture log(hm::core::LogLevel::Error);
    EXPECT_TRUE(System::LoadPersistentRequests(folder.Path() / "missing.bin").Requests.empty());
    EXPECT_EQ(log->Records().size(), 0u) << "no file: no state, nothing wrong";
}

TEST(SceneStateFile, TheLocationKeyMayOnlyNameAFileInTheFolder) {
    Skerrow::Globals::GlobalVariableString key{{.name = "LocationKey", .customKey = ""}};
    // The system keeps the address of the key and reads its value at each call, so the values set
    // after construction take effect. The key must outlive the system.
    const System system(System::Setup{.location = &key, .persistentDataPath = "/data"});
    key.SetValue("Location_01-b");
    EXPECT_EQ(system.GetSavesFilePath(), std::filesystem::path("/data/scene_state_Location_01-b.bin"));
    // Beside the accepted key's letters, digits, underscore and hyphen, these show what is
    // refused: an empty key, both kinds of slash, a space, a dot even where it leads nowhere, and
    // bytes outside ASCII.
    for (const char* bad : {"", "../prefs", "a/b", "a b", "Loc.1", "x\\y", "\xC3\xA9t\xC3\xA9"}) {
        SCOPED_TRACE(bad);
        key.SetValue(bad);
        EXPECT_THROW(system.GetSavesFilePath(), hm::core::ArgumentException);
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::UnitSpawn
