/*
 * Exercises spline paths in a world, from control points to objects and meshes that depend on
 * them. A SplineComputer turns its points and transform into positions, directions and lengths; a
 * SplineFollower moves its object along such a path by percent, and a SplineMesh builds geometry
 * along it. The tests change points, transforms or fields and then check when the change shows: a
 * path query sees it at once, an enabled mesh generator on its next world step or an explicit
 * rebuild. Expected values are worked out by hand from simple shapes, and wrong setups are checked
 * through captured log messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineMesh.h"
#include "tests/engine/spline/SplineTestUtil.h"

using namespace Engine;
using SplineTest::QuarterCircle;
using SplineTest::VecNear;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped before comparing it with 1.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

SplineComputer* MakePiece(World& world, const std::string& name, std::vector<glm::vec3> points,
                          Transform* parent = nullptr) {
    GameObject* go = world.CreateGameObject(name, parent);
    auto* computer = go->AddComponent<SplineComputer>();
    computer->SetPoints(std::move(points));
    return computer;
}

TEST(SplineComputer, WorldQueriesFollowTheTransform) {
    World world;
    SplineComputer* piece = MakePiece(world, "Piece", QuarterCircle(10.0f, 9));
    const double length = piece->CalculateLength();
    // A quarter of a circle with radius 10 is 10 * pi / 2 = 5 * pi long, about 15.71. The
    // tolerance leaves room for the curve being measured through samples.
    EXPECT_NEAR(length, std::numbers::pi * 5.0, 1e-2);

    piece->transform->SetPosition({4, 0, 20});
    piece->transform->SetEulerAngles({0, 90, 0});
    piece->Rebuild();
    EXPECT_TRUE(VecNear(piece->EvaluatePosition(0.0), {4, 0, 20}, 1e-4f));
    // The arc sets out along +Z, and a yaw of 90 degrees turns that to +X.
    EXPECT_TRUE(VecNear(piece->EvaluateDirection(0.0), {1, 0, 0}, 5e-3f));
    EXPECT_TRUE(VecNear(piece->EvaluatePosition(1.0), piece->GetPointPosition(8), 1e-4f));
    // In Self space the transform is left out, so the point comes back as it was given.
    EXPECT_TRUE(VecNear(piece->GetPointPosition(8, Space::Self), QuarterCircle(10.0f, 9).back(), 1e-6f));
    EXPECT_NEAR(piece->CalculateLength(), length, 1e-4);

    // Moving it again needs no explicit rebuild: the next query sees the new transform.
    piece->transform->SetPosition({0, 0, 0});
    EXPECT_TRUE(VecNear(piece->EvaluatePosition(0.0), {0, 0, 0}, 1e-4f));
    const glm::vec3 mid = piece->EvaluatePosition(0.5);
    // The probe lies 0.5 straight above the middle of the path, so its nearest point is the middle
    // itself.
    EXPECT_NEAR(piece->Project(mid + glm::vec3(0, 0.5f, 0)), 0.5, 1e-4);
    // Percent is proportional to distance: a quarter of the length added to 0.5 gives 0.75.
    EXPECT_NEAR(piece->Travel(0.5, piece->CalculateLength() / 4), 0.75, 1e-9);

    // A parent's transform counts too.
    GameObject* level = world.CreateGameObject("Level");
    piece->transform->SetParent(level->transform, false);
    // The piece sits at its parent's origin, so its start lands where the parent is.
    level->transform->SetPosition({0, 0, 100});
    EXPECT_TRUE(VecNear(piece->EvaluatePosition(0.0), {0, 0, 100}, 1e-4f));
}

TEST(SplineComputer, JoinedPiecesAfterTurnMeetWithoutGap) {
    // What the level builder does: place the new piece at the previous end, turn it about up by the
    // signed angle from its start direction to the previous end direction, rebuild at once.
    World world;
    SplineComputer* first = MakePiece(world, "Right turn", QuarterCircle(12.0f, 9));
    SplineComputer* second = MakePiece(world, "Straight", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    second->transform->SetPosition(first->EvaluatePosition(1.0));
    // The start direction has to be read before the piece is turned, as the angle is measured from
    // it.
    const glm::vec3 from = second->EvaluateDirection(0.0);
    const glm::vec3 to = first->EvaluateDirection(1.0);
    // The y part of the cross product gives the angle its sign, which the dot product alone would
    // lose. From +Z to +X the cross product's y is 1 and the dot product 0, so atan2 gives +90
    // degrees.
    const float angle = glm::degrees(std::atan2(glm::cross(from, to).y, glm::dot(from, to)));
    EXPECT_NEAR(angle, 90.0f, 0.5f);
    second->transform->Rotate({0, angle, 0}, Space::World);
    second->Rebuild();
    EXPECT_TRUE(VecNear(second->EvaluatePosition(0.0), first->EvaluatePosition(1.0), 1e-4f));
    EXPECT_TRUE(VecNear(second->EvaluateDirection(0.0), to, 1e-5f));
    EXPECT_NEAR(second->CalculateLength(), 20.0, 1e-5);
    // The straight is 20 long and now runs along the turn's end direction, so its far end is 20
    // units further that way.
    EXPECT_TRUE(VecNear(second->EvaluatePosition(1.0), first->EvaluatePosition(1.0) + to * 20.0f, 1e-3f));
}

TEST(SplineComputer, BadFieldsAreLoggedWithTheObject) {
    World world;
    // The capture has to exist before the piece is made, because setting the single point already
    // logs the error.
    LogCapture capture;
    SplineComputer* piece = MakePiece(world, "Broken", {{1, 2, 3}});
    EXPECT_TRUE(capture.Contains("SplineComputer 'Broken': needs at least two distinct control points"));
    EXPECT_EQ(piece->CalculateLength(), 0.0);
    // A path with one point still answers queries: its length is 0 and that point is returned for
    // the percent asked.
    EXPECT_TRUE(VecNear(piece->EvaluatePosition(0.5), {1, 2, 3}, 1e-6f));

    capture.Clear();
    piece->points = {{0, 0, 0}, {0, 0, 5}};
    piece->samplesPerSegment = 0;
    EXPECT_NEAR(piece->CalculateLength(), 5.0, 1e-6);  // a field change is picked up by the next query
    EXPECT_TRUE(capture.Contains("samplesPerSegment 0 is outside 1..256"));
    // The value 0 is treated as the nearest allowed one, 1, so the path stays usable.
    EXPECT_EQ(piece->LocalPath().SamplesPerSegment(), 1);

    capture.Clear();
    // A missing control point yields the origin along with the log message.
    EXPECT_TRUE(VecNear(piece->GetPointPosition(7), {0, 0, 0}, 0.0f));
    EXPECT_TRUE(capture.Contains("control point 7 does not exist"));
}

TEST(SplineComputer, FieldsAreReflected) {
    World world;
    GameObject* go = world.CreateGameObject("Stage");
    auto* piece = go->AddComponent<SplineComputer>();
    const TypeInfo* info = TypeRegistry::Instance().Find("SplineComputer");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> errors;
    // Problems are added to the error list, so an empty list afterwards means that the four fields
    // were accepted.
    DeserializeFields(*info, piece,
                      nlohmann::json::parse(R"({"points": [[0,0,0],[0,0,8],[3,0,16]], "closed": false,
                                                               "samplesPerSegment": 8, "up": [0,1,0]})"),
                      errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(piece->PointCount(), 3);
    EXPECT_EQ(piece->LocalPath().SamplesPerSegment(), 8);
    EXPECT_TRUE(VecNear(piece->EvaluatePosition(1.0), {3, 0, 16}, 1e-5f));
    EXPECT_EQ(SerializeFields(*info, piece)["points"][2], nlohmann::json::parse("[3.0, 0.0, 16.0]"));
}

TEST(SplineFollower, FollowsAtSpeedAndPlacesTheObject) {
    World world;
    SplineComputer* road = MakePiece(world, "Road", QuarterCircle(10.0f, 9));
    road->transform->SetPosition({0, 0, 50});
    GameObject* walker = world.CreateGameObject("Walker");
    auto* follower = walker->AddComponent<SplineFollower>();
    follower->spline = road;
    follower->followSpeed = 3.0f;
    follower->startPercent = 0.25;
    world.Step(kFrame);  // Start places it at its start percent, then the first update moves it
    const double length = road->CalculateLength();
    // With the step above this makes 60 frames, one second in total. At speed 3 on a path about
    // 15.71 long, the percent goes from 0.25 to about 0.44.
    for (int i = 0; i < 59; ++i)
        world.Step(kFrame);
    const double expected = 0.25 + 3.0 * (60 * kFrame) / length;
    EXPECT_NEAR(follower->GetPercent(), expected, 1e-5);
    EXPECT_TRUE(VecNear(walker->transform->Position(), road->EvaluatePosition(expected), 1e-3f));
    EXPECT_TRUE(SameRotation(walker->transform->Rotation(), road->EvaluateRotation(expected)));

    // Offsets: to the path's right and up, and an extra yaw.
    follower->follow = false;
    follower->motionOffset = {1.0f, 0.5f};
    follower->rotationOffset = {0, 90, 0};
    follower->SetPercent(0.5);
    const SplineSample s = road->Evaluate(0.5);
    EXPECT_TRUE(VecNear(walker->transform->Position(), s.position + s.Right() + s.up * 0.5f, 1e-4f));
    // The extra yaw of 90 degrees turns the object's forward direction onto the path's right.
    EXPECT_TRUE(VecNear(walker->transform->Forward(), s.Right(), 1e-4f));
    world.Step(kFrame);
    EXPECT_EQ(follower->GetPercent(), 0.5);  // not following: stays
}

TEST(SplineFollower, EndsClampLoopAndPingPong) {
    World world;
    SplineComputer* road = MakePiece(world, "Road", {{0, 0, 0}, {0, 0, 10}});
    GameObject* walker = world.CreateGameObject("Walker");
    auto* follower = walker->AddComponent<SplineFollower>();
    follower->SetSpline(road);
    follower->follow = false;
    int ends = 0;
    follower->onEndReached.Subscribe([&] { ++ends; });

    follower->SetPercent(0.8);
    // The path is 10 long, so 5 units are half of it: 0.8 + 0.5 = 1.3, which is cut back to 1.
    follower->Move(5.0);
    EXPECT_EQ(follower->GetPercent(), 1.0);
    follower->Move(1.0);
    EXPECT_EQ(ends, 1);  // raised on arrival, not again while it stays there
    follower->Move(-4.0);
    EXPECT_NEAR(follower->GetPercent(), 0.6, 1e-12);
    EXPECT_TRUE(VecNear(walker->transform->Position(), {0, 0, 6}, 1e-5f));

    follower->wrapMode = SplineFollower::WrapMode::Loop;
    // From 0.6, which is 6 units in, 7 more make 13. Looping takes off one length of 10 and leaves
    // 3, or 0.3.
    follower->Move(7.0);
    EXPECT_NEAR(follower->GetPercent(), 0.3, 1e-12);

    follower->wrapMode = SplineFollower::WrapMode::PingPong;
    follower->follow = true;
    follower->followSpeed = 60.0f;  // 1 unit per frame
    // A percent set before the first world step is kept: the two steps below count from 0.85.
    follower->SetPercent(0.85);
    world.Step(kFrame);
    world.Step(kFrame);  // 0.85 -> 0.95 -> bounces off 1 to 0.95, heading back
    EXPECT_NEAR(follower->GetPercent(), 0.95, 1e-5);
    world.Step(kFrame);
    // The direction is remembered after the bounce, so the next frame goes back by 0.1.
    EXPECT_NEAR(follower->GetPercent(), 0.85, 1e-5);
    // Neither the loop's wrap nor the bounce raised the event again; the count still stems from
    // the clamped arrival.
    EXPECT_EQ(ends, 1);
}

TEST(SplineFollower, WalksACustomerPathByPercent) {
    // A customer: not following by itself; its percent is set step by step and the follower is rebuilt
    // after the path's owner was turned.
    World world;
    GameObject* finish = world.CreateGameObject("Finish");
    SplineComputer* path =
        MakePiece(world, "CustomerPath", {{0, 0, 0}, {0, 0, 4}, {3, 0, 8}}, finish->transform);
    GameObject* customer = world.CreateGameObject("Customer", finish->transform);
    auto* follower = customer->AddComponent<SplineFollower>();
    follower->follow = false;
    follower->spline = path;
    // Path and customer share this parent, so half a turn swings both. The path's points have
    // positive z, which becomes negative in the world.
    finish->transform->SetEulerAngles({0, 180, 0});
    follower->Rebuild();
    follower->SetPercent(0.3);
    EXPECT_TRUE(VecNear(customer->transform->Position(), path->EvaluatePosition(0.3), 1e-5f));
    EXPECT_LT(customer->transform->Position().z, 0.0f);  // the turned path runs towards -Z
    world.Step(kFrame);
    EXPECT_EQ(follower->GetPercent(), 0.3);

    LogCapture capture;
    // A NaN percent is replaced by 0 and logged. The message names the object by its path through
    // the hierarchy.
    follower->SetPercent(std::nan(""));
    EXPECT_EQ(follower->GetPercent(), 0.0);
    EXPECT_TRUE(capture.Contains("SplineFollower 'Finish/Customer': percent is not a number"));
}

// A flat tile 2 wide and 1 long in +Z, made of two triangles wound so that their normals point up.
std::shared_ptr<const MeshData> TileMesh() {
    auto tile = std::make_shared<MeshData>();
    tile->positions = {{-1, 0, 0}, {1, 0, 0}, {-1, 0, 1}, {1, 0, 1}};
    tile->indices = {0, 2, 3, 0, 3, 1};
    return tile;
}

TEST(SplineMesh, BuildsFromItsChannelsAndKeepsTheMeshWhenDisabled) {
    World world;
    SplineComputer* road = MakePiece(world, "Road", {{0, 0, 0}, {0, 0, 30}, {0, 0, 60}});
    auto* generator = road->gameObject->AddComponent<SplineMesh>();
    SplineMesh::Channel& channel = generator->AddChannel();
    channel.profile = {{-3, 0}, {3, 0}};
    world.Step(kFrame);  // enabled: builds on its first update
    std::shared_ptr<const MeshData> mesh = generator->Mesh();
    // The 60 long path is cut into 60 segments, which need 61 rows of two profile points.
    EXPECT_EQ(mesh->positions.size(), 61u * 2u);
    for (const glm::vec3& n : mesh->normals)
        EXPECT_TRUE(VecNear(n, {0, 1, 0}, 1e-6f));

    // The mesh is in the object's local space: turning the piece leaves it as it is.
    const uint64_t version = mesh->version;
    road->transform->SetEulerAngles({0, 45, 0});
    world.Step(kFrame);
    EXPECT_EQ(mesh->version, version);

    // A changed path is rebuilt by an enabled generator on its next update.
    road->SetPoints({{0, 0, 0}, {0, 0, 10}});
    world.Step(kFrame);
    // Ten segments on the shorter path give 11 rows of two. The pointer taken earlier already
    // shows the new content.
    EXPECT_EQ(mesh->positions.size(), 11u * 2u);
    EXPECT_GT(mesh->version, version);

    // Swapping the road mesh: enable, put the mesh first in the first channel, rebuild, disable.
    generator->SetEnabled(false);
    generator->SetEnabled(true);
    ASSERT_TRUE(generator->GetChannel(0)->SetMesh(0, TileMesh()));
    // No world step runs between enabling and disabling, so the build has to be asked for. The
    // channel still has its profile, but the mesh set on it is used instead.
    generator->Rebuild();
    generator->SetEnabled(false);
    // The tiles do not share vertices where they meet, so ten tiles of four make 40.
    EXPECT_EQ(mesh->positions.size(), 10u * 4u);  // ten 1 m tiles on the 10 m path
    road->SetPoints({{0, 0, 0}, {0, 0, 20}});
    world.Step(kFrame);
    EXPECT_EQ(mesh->positions.size(), 10u * 4u);  // disabled: kept as built
    EXPECT_EQ(generator->Mesh(), mesh);           // one mesh object for the generator's life
}

TEST(SplineMesh, PathOnAnotherObjectIsBuiltInThisObjectsSpace) {
    World world;
    SplineComputer* road = MakePiece(world, "Road", {{0, 0, 0}, {0, 0, 10}});
    road->transform->SetPosition({5, 0, 0});
    GameObject* decoration = world.CreateGameObject("Rail");
    decoration->transform->SetPosition({0, 2, 0});
    auto* generator = decoration->AddComponent<SplineMesh>();
    generator->spline = road;
    generator->AddChannel().profile = {{-0.1f, 0}, {0.1f, 0}};
    generator->Rebuild();
    ASSERT_FALSE(generator->Mesh()->Empty());
    // The path starts at x 5 and the profile's left edge is 0.1 further left, giving 4.9. The
    // generator's own object is at height 2, so a path at height 0 is at -2 in its space.
    EXPECT_TRUE(VecNear(generator->Mesh()->positions.front(), {4.9f, -2, 0}, 1e-5f));
    // Moving the path's object is picked up on the next update.
    road->transform->SetPosition({6, 0, 0});
    world.Step(kFrame);
    EXPECT_TRUE(VecNear(generator->Mesh()->positions.front(), {5.9f, -2, 0}, 1e-5f));
}

TEST(SplineMesh, BadSetupIsLoggedAndChangesNothing) {
    World world;
    GameObject* go = world.CreateGameObject("Lonely");
    auto* generator = go->AddComponent<SplineMesh>();
    LogCapture capture;
    generator->Rebuild();
    EXPECT_TRUE(capture.Contains("SplineMesh 'Lonely': no SplineComputer"));
    EXPECT_EQ(generator->GetChannel(2), nullptr);
    EXPECT_TRUE(capture.Contains("channel 2 does not exist"));

    // The path component added now is found by the next rebuild, so the generator needs no
    // reference set by hand.
    go->AddComponent<SplineComputer>()->SetPoints({{0, 0, 0}, {0, 0, 4}});
    generator->AddChannel();
    capture.Clear();
    generator->Rebuild();
    EXPECT_TRUE(capture.Contains("channel 0 has no mesh and no profile"));
    EXPECT_TRUE(generator->Mesh()->Empty());
    // Index 0 is accepted on a channel without meshes, as the road swap test shows, but index 3
    // would leave a gap and is refused.
    EXPECT_FALSE(generator->GetChannel(0)->SetMesh(3, TileMesh()));
}

TEST(SplineMesh, ChannelsAreReflected) {
    World world;
    GameObject* go = world.CreateGameObject("Stage");
    go->AddComponent<SplineComputer>()->SetPoints({{0, 0, 0}, {0, 0, 12}});
    auto* generator = go->AddComponent<SplineMesh>();
    const TypeInfo* info = TypeRegistry::Instance().Find("SplineMesh");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> errors;
    DeserializeFields(*info, generator, nlohmann::json::parse(R"({"channels": [
        {"profile": [[-3, 0], [3, 0]], "segmentLength": 2, "uvScale": [1, 0.25]}]})"),
                      errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(generator->GetChannelCount(), 1);
    generator->Rebuild();
    // Segments of 2 on a path of 12 make 6 segments and so 7 rows of two points.
    EXPECT_EQ(generator->Mesh()->positions.size(), 7u * 2u);
    // The v coordinate is the distance times its scale: 12 * 0.25 = 3 at the far end.
    EXPECT_NEAR(generator->Mesh()->uvs.back().y, 3.0f, 1e-5f);
    EXPECT_EQ(SerializeFields(*info, generator)["channels"][0]["segmentLength"], 2.0);

    // The error list was empty until here, so an entry in it can come from this call alone.
    DeserializeFields(*info, generator, nlohmann::json::parse(R"({"channels": [{"count": "many"}]})"),
                      errors);
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(generator->GetChannelCount(), 1);  // a bad value leaves the field as it was
}

}  // namespace
