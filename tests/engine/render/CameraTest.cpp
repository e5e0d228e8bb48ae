/*
 * Checks that world points convert to viewport and screen positions and back, and which camera
 * counts as the main one. The conversions work on a plain CameraView first, then on a Camera
 * component that takes its pose from a transform and needs a pixel size for screen points.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFrame.h"

using namespace Engine;

TEST(CameraView, LeftHandedProjectionPutsPlusXOnTheRight) {
    CameraView view;
    view.LookAt({0, 0, -10}, {0, 0, 0});
    EXPECT_LT(glm::length(view.Forward() - glm::vec3(0, 0, 1)), 1e-5f);
    EXPECT_LT(glm::length(view.Right() - glm::vec3(1, 0, 0)), 1e-5f);
    const float aspect = 9.0f / 16.0f;
    const glm::vec3 right = view.WorldToViewportPoint({2, 0, 0}, aspect);
    const glm::vec3 up = view.WorldToViewportPoint({0, 2, 0}, aspect);
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-5f);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(right.z, 10.0f, 1e-4f);
    EXPECT_LT(view.WorldToViewportPoint({0, 0, -20}, aspect).z, 0.0f) << "behind the camera";

    // Rays go back through the same viewport point.
    const Ray ray = view.ViewportPointToRay({right.x, right.y}, aspect);
    // Follows the ray to the plane z = 0, where the projected point lies. The depth left is 10
    // less the origin's lead over the camera at z = -10; dividing by direction.z turns it into a
    // length along the ray.
    const glm::vec3 onRay = ray.origin + ray.direction * (10.0f - (ray.origin.z + 10.0f)) / ray.direction.z;
    EXPECT_LT(glm::length(onRay - glm::vec3(2, 0, 0)), 1e-3f);

    view.orthographic = true;
    view.orthographicSize = 4.0f;
    // The orthographic size is half the view height, so y = 4 lands on the top edge.
    EXPECT_NEAR(view.WorldToViewportPoint({0, 4, 0}, aspect).y, 1.0f, 1e-5f);
    EXPECT_NEAR(view.WorldToViewportPoint({4 * aspect, 0, 0}, aspect).x, 1.0f, 1e-5f);
}

TEST(Camera, MainCameraAndScreenConversions) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    auto* low = world.CreateGameObject("Low")->AddComponent<Camera>();
    auto* high = world.CreateGameObject("High")->AddComponent<Camera>();
    high->depth = 5;
    EXPECT_EQ(Camera::Main(world), high);
    GameObject* tagged = world.CreateGameObject("Tagged");
    tagged->SetTag("MainCamera");
    auto* main = tagged->AddComponent<Camera>();
    // The tag beats a greater depth; disabling the component or deactivating its object takes a
    // camera out of the choice.
    EXPECT_EQ(Camera::Main(world), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), high);
    high->gameObject->SetActive(false);
    EXPECT_EQ(Camera::Main(world), low);

    low->transform->SetPosition({0, 5, -10});
    low->transform->LookAt({0, 5, 0});
    low->SetPixelSize({540, 960});
    const glm::vec3 centre = low->WorldToScreenPoint({0, 5, 0});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    const Ray ray = low->ScreenPointToRay({270, 480});
    EXPECT_LT(glm::length(ray.direction - glm::vec3(0, 0, 1)), 1e-5f);
    const glm::vec3 p = low->ViewportToWorldPoint({0.5f, 0.5f, 10.0f});
    EXPECT_LT(glm::length(p - glm::vec3(0, 5, 0)), 1e-3f);
}
