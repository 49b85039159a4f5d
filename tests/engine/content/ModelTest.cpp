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
    for (const std::size_t size : {std::size_t(0), std::size_t(19), whole.size() / 2, whole.size() - 1})
        EXPECT_THROW(Model::Parse(whole.substr(0, size)), std::runtime_error) << size;
}

TEST_F(ModelTest, WhatIsMissingOrCorruptIsLoggedOnce) {
    WriteContent("Figure.glb", TestModel().Bytes());
    WriteContent("Broken.glb", "not a model at all, whatever its name says");
    for (const char* reference : {"Figure#Tail", "Nothing#Body", "Broken#Body", "Figure#Tail", "Broken#Other"})
        EXPECT_FALSE(LoadMesh(reference));

    EXPECT_EQ(log.Count("Figure#Tail"), 1);
    EXPECT_EQ(log.Count("Nothing#Body"), 1);
    EXPECT_EQ(log.Count("Broken.glb"), 1);
}
