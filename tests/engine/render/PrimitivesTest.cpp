/*
 * Checks the generated shapes and the mesh helpers by their geometry: winding, normals, bounds and
 * vertex counts. A common helper first establishes that a mesh is valid and then compares each
 * triangle's winding with its normals; the tests apply it to the primitive types, to a sphere
 * built from too few segments and to appended meshes. The remaining tests cover flat shading, name
 * lookup, shared copies and how the helpers treat missing channels or bad indices.
 */
#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/Primitives.h"

using namespace Engine;

namespace {

// Every triangle must wind clockwise seen from the side its normals face (the left-handed front face),
// which for the standard cross product means cross(b − a, c − a) points along the normals.
void ExpectFrontFacing(const MeshData& mesh, const char* name) {
    // Validity comes first because the loop below indexes positions and normals unchecked. A
    // failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(MeshUtil::IsValid(mesh)) << name;
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << name;
    int wrong = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // Summing the three corner normals gives one direction even when smooth shading makes them
        // differ. For (0,0,0), (0,1,0), (1,0,0) the cross product is (0,0,−1), so normals facing
        // −Z pass. A triangle without area gives 0 and counts as wrong.
        if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name;
    for (const glm::vec3& n : mesh.normals)
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
}

}  // namespace

TEST(Primitives, EveryTypeIsValidOutwardAndSizedLikeTheBuiltIns) {
    struct Case {
        PrimitiveType type;
        glm::vec3 size;
        // Limits the outward check to shapes where it holds: on a torus, the faces around the hole
        // point towards the centre, and the plane and quad enclose nothing.
        bool closedConvex;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}, true},     {PrimitiveType::Sphere, {1, 1, 1}, true},
        {PrimitiveType::Capsule, {1, 2, 1}, true},  {PrimitiveType::Cylinder, {1, 2, 1}, true},
        {PrimitiveType::Plane, {10, 0, 10}, false}, {PrimitiveType::Quad, {1, 1, 0}, false},
        {PrimitiveType::Cone, {1, 1, 1}, true},     {PrimitiveType::Torus, {1.3f, 0.3f, 1.3f}, false},
    };
    for (const Case& c : cases) {
        const std::string name(Primitives::TypeName(c.type));
        // Flat shading rebuilds vertices and normals, so both variants must keep the same size and
        // winding.
        for (bool flat : {false, true}) {
            const MeshData mesh = Primitives::Create(c.type, MeshOptions{flat, {}});
            ExpectFrontFacing(mesh, name.c_str());
            EXPECT_EQ(mesh.uvs.size(), mesh.positions.size()) << name;
            EXPECT_GT(mesh.version, 0u) << name;
            glm::vec3 lo, hi;
            MeshUtil::ComputeBounds(mesh, lo, hi);
            const glm::vec3 size = hi - lo;
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(size[axis], c.size[axis], 0.02f) << name << " axis " << axis;
            if (c.closedConvex) {
                // Outward: each face normal points away from the shape's centre.
                const glm::vec3 centre = (lo + hi) * 0.5f;
                for (size_t t = 0; t < mesh.indices.size(); t += 3) {
                    const glm::vec3& a = mesh.positions[mesh.indices[t]];
                    // On a convex shape no face plane passes behind the centre, so this product
                    // cannot be negative beyond rounding. For a unit cube's face at z = −0.5 it is
                    // 0.5.
                    EXPECT_GE(glm::dot(mesh.normals[mesh.indices[t]], a - centre), -1e-4f) << name;
                }
            }
        }
    }
    // Each of the 6 faces needs its own 4 corners, as a corner shared between faces could hold
    // only one normal.
    EXPECT_EQ(Primitives::Box().positions.size(), 24u);
    EXPECT_EQ(Primitives::Box().TriangleCount(), 12u);
    EXPECT_EQ(Primitives::Quad().TriangleCount(), 2u);
    // 3 segments a side make 9 cells of two triangles, and 4 × 4 grid points.
    EXPECT_EQ(Primitives::Plane({4, 4}, 3).TriangleCount(), 18u);
    EXPECT_EQ(Primitives::Plane({4, 4}, 3).positions.size(), 16u);
    // A quad faces −Z, towards a camera looking along +Z.
    EXPECT_EQ(Primitives::Quad().normals[0], glm::vec3(0, 0, -1));
}

TEST(Primitives, FlatShadingGivesEachTriangleItsFaceNormal) {
    MeshData smooth = Primitives::Sphere(0.5f, 8, 6);
    MeshData flat = Primitives::Sphere(0.5f, 8, 6, MeshOptions{true, glm::vec4(1, 0, 0, 1)});
    EXPECT_EQ(flat.TriangleCount(), smooth.TriangleCount());
    // As many vertices as indices means three per triangle, which lets each triangle carry its own
    // normal.
    EXPECT_EQ(flat.positions.size(), flat.indices.size()) << "no vertex is shared";
    ASSERT_EQ(flat.colors.size(), flat.positions.size());
    EXPECT_EQ(flat.colors[0], glm::vec4(1, 0, 0, 1));
    for (size_t t = 0; t < flat.indices.size(); t += 3) {
        const glm::vec3& n = flat.normals[flat.indices[t]];
        EXPECT_EQ(n, flat.normals[flat.indices[t + 1]]);
        EXPECT_EQ(n, flat.normals[flat.indices[t + 2]]);
    }
    // Smooth sphere normals are the normalised positions.
    for (size_t i = 0; i < smooth.positions.size(); ++i)
        EXPECT_LT(glm::length(smooth.normals[i] - glm::normalize(smooth.positions[i])), 1e-4f);
}

TEST(Primitives, SharedCopiesAndNames) {
    EXPECT_EQ(Primitives::Shared(PrimitiveType::Cube), Primitives::Shared(PrimitiveType::Cube));
    // The flat flag is part of the choice: the smooth and the flat cube must not share one mesh.
    EXPECT_NE(Primitives::Shared(PrimitiveType::Cube), Primitives::Shared(PrimitiveType::Cube, true));
    EXPECT_EQ(Primitives::TypeFromName("capsule"), PrimitiveType::Capsule);
    EXPECT_EQ(Primitives::TypeFromName("TORUS"), PrimitiveType::Torus);
    // Letter case is ignored, but the whole name must match; a near miss gives no value.
    EXPECT_FALSE(Primitives::TypeFromName("Cubes").has_value());
    EXPECT_EQ(Primitives::TypeName(PrimitiveType::Cone), "Cone");

    LogCapture log;
    // Too few segments are reported and raised, so the caller still gets a usable closed shape.
    const MeshData sphere = Primitives::Sphere(1.0f, 1, 1);
    EXPECT_TRUE(log.Contains("sphere segments 1 is below 3"));
    ExpectFrontFacing(sphere, "clamped sphere");
}

TEST(MeshUtil, AppendTransformsAndKeepsMirroredFacesFrontFacing) {
    MeshData combined;
    MeshUtil::Append(combined, Primitives::Box(), glm::translate(glm::mat4(1.0f), {2, 0, 0}));
    // A scale of −1 on one axis reverses the winding, so Append has to turn the triangles round
    // again for the check below to pass.
    MeshUtil::Append(combined, Primitives::Box(), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    EXPECT_EQ(combined.positions.size(), 48u);
    EXPECT_EQ(combined.TriangleCount(), 24u);
    ExpectFrontFacing(combined, "combined");
    glm::vec3 lo, hi;
    MeshUtil::ComputeBounds(combined, lo, hi);
    // The moved box spans 1.5 to 2.5 in x and the mirrored one −0.5 to 0.5. These values are exact
    // in floats, so plain equality works.
    EXPECT_EQ(lo, glm::vec3(-0.5f));
    EXPECT_EQ(hi, glm::vec3(2.5f, 0.5f, 0.5f));

    // Channels present on one side only: colours pad white, normals drop (the renderer flat-shades).
    MeshData coloured = Primitives::Quad({1, 1}, MeshOptions{false, glm::vec4(0, 1, 0, 1)});
    MeshData bare;
    bare.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    bare.indices = {0, 1, 2};
    MeshUtil::Append(coloured, bare);
    EXPECT_TRUE(MeshUtil::IsValid(coloured));
    // Normals for only some of the vertices would break the one-per-position rule, so the whole
    // channel goes.
    EXPECT_TRUE(coloured.normals.empty());
    EXPECT_EQ(coloured.colors.back(), glm::vec4(1.0f));
    EXPECT_EQ(coloured.colors.front(), glm::vec4(0, 1, 0, 1));

    MeshData broken = Primitives::Quad();
    // A seventh index leaves an incomplete triangle and also points past the quad's vertices.
    broken.indices.push_back(7);
    EXPECT_FALSE(MeshUtil::IsValid(broken));
    const uint64_t before = broken.version;
    MeshUtil::RecalculateNormals(broken);
    // The version must rise even for a broken mesh, as it is what tells holders of a copy that the
    // data changed.
    EXPECT_GT(broken.version, before);
}
