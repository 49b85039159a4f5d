/*
 * Checks that a small model is read with the right geometry, material and bones, that damage to it
 * is refused, and that a prepared rotation curve agrees with glm. The bytes come from TestModel,
 * and are either written as content and loaded by a file#mesh reference or handed straight to
 * Model::Parse. Faults show differently on the two paths: Parse throws, while LoadMesh gives
 * nothing back and logs.
 */
#include "engine/content/Clip.h"
#include "engine/content/Model.h"
#include "engine/content/Resources.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestModel.h"

using namespace engine;
using ModelTest = EngineTest;

TEST_F(ModelTest, MeshesAreMirroredAndStillFaceOutward) {
    WriteContent("Figure.glb", TestModel().Bytes());
    const auto mesh = LoadMesh("Figure#Body");
    ASSERT_TRUE(mesh);

    EXPECT_EQ(mesh->boundsMin, Vec3(-1, 2, 0));
    EXPECT_EQ(mesh->boundsMax, Vec3(0, 3, 0));
    EXPECT_EQ(mesh->vertices[0].normal, Vec3(0, 0, 1));
    EXPECT_EQ(mesh->parts.at(0).material.name, "Skin");
    EXPECT_EQ(mesh->parts.at(0).material.baseColor, Vec4(1, 0.5f, 0, 1));
    // The file lists its joints children first.
    EXPECT_EQ(mesh->skeleton->bones[mesh->vertices[0].bones[0]].name, "Head");
}

TEST_F(ModelTest, DamagedFilesAreRefused) {
    const std::pair<const char*, const char*> damage[] = {
        {R"("count":3)", R"("count":4000000000000)"},
        {R"("byteOffset":0)", R"("byteOffset":90)"},
        {R"("POSITION":0)", R"("POSITION":70)"},
        {R"("material":0)", R"("material":3)"},
        {R"("joints":[2,1,0,3])", R"("joints":[9])"},
        {R"("JOINTS_0":1)", R"("JOINTS_0":1,"NORMAL":99)"},
        {R"({"name":"Leg"})", R"({"name":"Leg","children":[0]})"},
        {R"("nodes")", "nodes"},
    };
    for (const auto& [from, to] : damage)
        EXPECT_THROW(Model::Parse(TestModel().Bytes(from, to)), std::runtime_error) << to;

    const std::string whole = TestModel().Bytes();
    // The cuts run from an empty file to one that lacks only its last byte, so even a single
    // missing byte has to be noticed.
    for (const std::size_t size : {std::size_t(0), std::size_t(19), whole.size() / 2, whole.size() - 1})
        EXPECT_THROW(Model::Parse(whole.substr(0, size)), std::runtime_error) << size;
}

TEST_F(ModelTest, WhatIsMissingOrCorruptIsLoggedOnce) {
    WriteContent("Figure.glb", TestModel().Bytes());
    WriteContent("Broken.glb", "not a model at all, whatever its name says");
    // Five failing loads leave three log lines: Figure#Tail is asked for twice, and Broken#Body
    // and Broken#Other fail on the same file, which is logged once under its file name.
    for (const char* reference : {"Figure#Tail", "Nothing#Body", "Broken#Body", "Figure#Tail", "Broken#Other"})
        EXPECT_FALSE(LoadMesh(reference));

    EXPECT_EQ(log.Count("Figure#Tail"), 1);
    EXPECT_EQ(log.Count("Nothing#Body"), 1);
    EXPECT_EQ(log.Count("Broken.glb"), 1);
}

TEST_F(ModelTest, TurnsBetweenKeysWorkedOutOnceGiveWhatSlerpGivesToTheBit) {
    const Quat turned = glm::angleAxis(1.2f, Normalized(Vec3(0.3f, 1, -0.2f)));
    // Apart, the far way round, barely apart (mixed, not turned), alike, and a half turn.
    for (const auto& [from, next] :
         std::vector<std::pair<Quat, Quat>>{{Quat(1, 0, 0, 0), turned},
                                            {turned, -glm::angleAxis(0.4f, Vec3(1, 0, 0))},
                                            {turned, glm::normalize(turned + Quat(0, 1e-4f, 0, 0))},
                                            {turned, turned},
                                            {Quat(1, 0, 0, 0), glm::angleAxis(3.1f, Vec3(0, 0, 1))}}) {
        // With keys at 0 and 0.5 every sampled time falls in the one span, so time 0.05 stands
        // 0.05 / 0.5 = 0.1 of the way from the first value to the next.
        Curve<Quat> curve{.times = {0, 0.5f}, .values = {from, next}};
        curve.Prepare();
        for (const float time : {0.0f, 0.05f, 0.2f, 0.3333f, 0.49f}) {
            const Quat expected = glm::slerp(from, next, time / 0.5f);
            const Quat got = curve.At(time);
            // Comparing bytes is stricter than ==, which takes 0 and -0 for equal.
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << time;
        }
    }
}
