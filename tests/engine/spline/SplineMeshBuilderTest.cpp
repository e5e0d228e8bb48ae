#include "engine/spline/SplineMeshBuilder.h"

#include <gtest/gtest.h>

#include "tests/engine/spline/SplineTestUtil.h"

using Engine::BendSettings;
using Engine::MeshData;
using Engine::SplinePath;
using Engine::SweepSettings;
using SplineTest::QuarterCircle;
using SplineTest::VecNear;

namespace {

// Every triangle's front (clockwise winding, cross(b - a, c - a)) agrees with its vertex normals.
void ExpectFrontFacesMatchNormals(const MeshData& mesh) {
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const glm::vec3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        if (glm::length(face) < 1e-8f) continue;
        EXPECT_GT(glm::dot(glm::normalize(face), mesh.normals[a]), 0.5f) << "triangle " << i / 3;
    }
}

// A flat tile 2 wide and 1 long, facing up, with the given uv v range.
MeshData Tile() {
    MeshData tile;
    tile.positions = {{-1, 0, 0}, {1, 0, 0}, {-1, 0, 1}, {1, 0, 1}};
    tile.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    tile.indices = {0, 2, 3, 0, 3, 1};
    return tile;
}

TEST(SplineMeshBuilder, FlatRoadStripOnStraightPiece) {
    const SplinePath path({{0, 0, 0}, {0, 0, 60}});
    SweepSettings settings;
    settings.segmentLength = 1.0f;
    settings.uvScale = {1.0f, 0.5f};
    const MeshData mesh = Engine::BuildSweptMesh(path, 6.0f, settings);
    ASSERT_EQ(mesh.positions.size(), 61u * 2u);
    EXPECT_EQ(mesh.TriangleCount(), 60u * 2u);
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        EXPECT_TRUE(VecNear(mesh.normals[i], {0, 1, 0}, 1e-6f));
        EXPECT_NEAR(std::abs(mesh.positions[i].x), 3.0f, 1e-5f);
        EXPECT_NEAR(mesh.uvs[i].x, mesh.positions[i].x < 0 ? 0.0f : 1.0f, 1e-6f);
        EXPECT_NEAR(mesh.uvs[i].y, mesh.positions[i].z * 0.5f, 1e-4f);  // v follows the distance
    }
    ExpectFrontFacesMatchNormals(mesh);
    EXPECT_GT(mesh.version, 0u);
}

TEST(SplineMeshBuilder, CurvedRoadKeepsItsWidthAndFacesUp) {
    const SplinePath path(QuarterCircle(20.0f, 9));
    const MeshData mesh = Engine::BuildSweptMesh(path, 4.0f);
    const int rows = static_cast<int>(std::ceil(path.Length())) + 1;
    ASSERT_EQ(mesh.positions.size(), static_cast<size_t>(rows) * 2);
    const glm::vec3 centre(20, 0, 0);
    for (size_t i = 0; i < mesh.positions.size(); i += 2) {
        EXPECT_NEAR(glm::distance(mesh.positions[i], mesh.positions[i + 1]), 4.0f, 1e-4f);
        // Turning right: the left edge runs on the outer radius, the right edge on the inner one.
        EXPECT_NEAR(glm::distance(mesh.positions[i], centre), 22.0f, 1e-2f);
        EXPECT_NEAR(glm::distance(mesh.positions[i + 1], centre), 18.0f, 1e-2f);
        EXPECT_TRUE(VecNear(mesh.normals[i], {0, 1, 0}, 1e-5f));
    }
    ExpectFrontFacesMatchNormals(mesh);
}

TEST(SplineMeshBuilder, ProfileEdgesGetTheirOwnNormals) {
    // A road slab: left side going down, top, right side going down... walked so every face looks out.
    const std::vector<glm::vec2> profile = {{-3, -0.5f}, {-3, 0}, {3, 0}, {3, -0.5f}};
    const SplinePath path({{0, 0, 0}, {0, 0, 10}});
    SweepSettings settings;
    settings.segmentLength = 2.5f;
    settings.offset = {0.0f, 1.0f};
    const MeshData mesh = Engine::BuildSweptMesh(path, profile, settings);
    const size_t rows = 5;
    ASSERT_EQ(mesh.positions.size(), rows * 3 * 2);
    EXPECT_EQ(mesh.TriangleCount(), (rows - 1) * 3 * 2);
    // Edge order in the buffer: left side, top, right side.
    EXPECT_TRUE(VecNear(mesh.normals[0], {-1, 0, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(mesh.normals[rows * 2], {0, 1, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(mesh.normals[rows * 4], {1, 0, 0}, 1e-6f));
    EXPECT_NEAR(mesh.positions[rows * 2].y, 1.0f, 1e-6f);  // offset lifts the profile
    ExpectFrontFacesMatchNormals(mesh);
}

TEST(SplineMeshBuilder, SweepRangeAndBadInput) {
    const SplinePath path({{0, 0, 0}, {0, 0, 20}});
    SweepSettings part;
    part.from = 0.25;
    part.to = 0.75;
    const MeshData mesh = Engine::BuildSweptMesh(path, 2.0f, part);
    ASSERT_EQ(mesh.positions.size(), 11u * 2u);
    EXPECT_NEAR(mesh.positions.front().z, 5.0f, 1e-5f);
    EXPECT_NEAR(mesh.positions.back().z, 15.0f, 1e-5f);
    EXPECT_NEAR(mesh.uvs.front().y, 5.0f, 1e-5f);  // v stays the distance from the path's start

    const glm::vec2 one[1] = {{0, 0}};
    EXPECT_TRUE(Engine::BuildSweptMesh(path, std::span<const glm::vec2>(one)).Empty());
    EXPECT_TRUE(Engine::BuildSweptMesh(SplinePath(), 2.0f).Empty());
    EXPECT_TRUE(Engine::BuildSweptMesh(path, 0.0f).Empty());
    SweepSettings reversed;
    reversed.from = 0.8;
    reversed.to = 0.2;
    EXPECT_TRUE(Engine::BuildSweptMesh(path, 2.0f, reversed).Empty());
    SweepSettings zeroStep;
    zeroStep.segmentLength = 0.0f;  // falls back to one row per unit
    EXPECT_EQ(Engine::BuildSweptMesh(path, 2.0f, zeroStep).positions.size(), 21u * 2u);
}

TEST(SplineMeshBuilder, BentTilesCoverThePath) {
    const MeshData tile = Tile();
    const MeshData* sources[] = {&tile};
    const SplinePath straight({{0, 0, 0}, {0, 0, 10}});
    const MeshData mesh = Engine::BuildBentMesh(straight, sources);
    ASSERT_EQ(mesh.positions.size(), 10u * 4u);  // ten 1 m tiles fit
    EXPECT_EQ(mesh.TriangleCount(), 20u);
    float zMax = 0.0f;
    for (const glm::vec3& p : mesh.positions)
        zMax = std::max(zMax, p.z);
    EXPECT_NEAR(zMax, 10.0f, 1e-5f);
    ExpectFrontFacesMatchNormals(mesh);
    for (const glm::vec3& n : mesh.normals)
        EXPECT_TRUE(VecNear(n, {0, 1, 0}, 1e-5f));
    EXPECT_EQ(mesh.uvs[5], tile.uvs[1]);  // uvs are the tile's own

    // A fixed count stretches the tiles to cover the path exactly.
    BendSettings three;
    three.count = 3;
    const MeshData stretched = Engine::BuildBentMesh(straight, sources, three);
    ASSERT_EQ(stretched.positions.size(), 12u);
    EXPECT_NEAR(stretched.positions[2].z, 10.0f / 3.0f, 1e-5f);

    // On a curve the tile's x follows the path's right axis.
    const SplinePath curve(QuarterCircle(10.0f, 9));
    const MeshData bent = Engine::BuildBentMesh(curve, sources);
    for (size_t i = 0; i < bent.positions.size(); ++i) {
        const float expected = tile.positions[i % 4].x < 0 ? 11.0f : 9.0f;
        EXPECT_NEAR(glm::distance(bent.positions[i], glm::vec3(10, 0, 0)), expected, 1e-2f);
    }
    ExpectFrontFacesMatchNormals(bent);
}

TEST(SplineMeshBuilder, BentMeshMirroringKeepsFrontFaces) {
    const MeshData tile = Tile();
    const MeshData* sources[] = {&tile};
    const SplinePath path({{0, 0, 0}, {0, 0, 4}});
    for (const glm::vec3 scale : {glm::vec3(-1, 1, 1), glm::vec3(1, 1, -1), glm::vec3(2, 3, 1)}) {
        BendSettings settings;
        settings.scale = scale;
        const MeshData mesh = Engine::BuildBentMesh(path, sources, settings);
        ASSERT_FALSE(mesh.Empty());
        ExpectFrontFacesMatchNormals(mesh);
        for (const glm::vec3& n : mesh.normals)
            EXPECT_TRUE(VecNear(n, {0, 1, 0}, 1e-5f));
    }
}

TEST(SplineMeshBuilder, BentMeshesAlternateAndSkipBadSources) {
    MeshData tile = Tile();
    MeshData coloured = Tile();
    coloured.colors.assign(4, glm::vec4(1, 0, 0, 1));
    MeshData broken = Tile();
    broken.indices.push_back(99);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    const MeshData empty;
    const MeshData* sources[] = {&tile, &broken, &empty, nullptr, &coloured};
    BendSettings settings;
    settings.count = 4;
    settings.offset = {0.5f, 0.25f};
    const MeshData mesh = Engine::BuildBentMesh(SplinePath({{0, 0, 0}, {0, 0, 8}}), sources, settings);
    ASSERT_EQ(mesh.positions.size(), 16u);
    ASSERT_EQ(mesh.colors.size(), 16u);
    EXPECT_EQ(mesh.colors[0], glm::vec4(1.0f));        // first copy: the plain tile, white
    EXPECT_EQ(mesh.colors[4], glm::vec4(1, 0, 0, 1));  // second copy: the coloured one
    EXPECT_NEAR(mesh.positions[0].x, -0.5f, 1e-5f);    // offset right
    EXPECT_NEAR(mesh.positions[0].y, 0.25f, 1e-5f);    // and up
    // Normals were computed from the triangles since the tiles had none.
    for (const glm::vec3& n : mesh.normals)
        EXPECT_TRUE(VecNear(n, {0, 1, 0}, 1e-5f));
}

}  // namespace
