/*
 * Checks which users of a material see a change to it. Renderers in a World are handed materials,
 * and comparing pointers tells sharing from copying before one side is edited and the other
 * inspected. Further tests drive a material by property name, then build materials from JSON, load
 * them into a renderer through reflection and save them again. Log captures start before the calls
 * whose messages they check.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

using namespace Engine;

TEST(Material, InstanceCopiesLeaveTheSharedMaterialAlone) {
    World world;
    auto shared = std::make_shared<Material>("Mask", glm::vec4(1, 0.8f, 0.2f, 1));
    shared->mainTexture = Texture::Rainbow();
    MeshRenderer* a = world.CreateGameObject("A")->AddComponent<MeshRenderer>();
    MeshRenderer* b = world.CreateGameObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asked before the first GetMaterial call, because that call is what gives the renderer its
    // own copy.
    EXPECT_FALSE(a->HasMaterialInstance());

    Material* own = a->GetMaterial();
    // Stops the test here on failure, since the lines below write through this pointer and would
    // otherwise change the shared material.
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(a->GetMaterial(), own) << "the copy is made once";
    EXPECT_EQ(a->SharedMaterial(), own) << "after the copy, the renderer uses it";
    EXPECT_EQ(own->name, "Mask (Instance)");
    EXPECT_EQ(own->mainTexture, shared->mainTexture) << "textures stay shared";
    own->SetTextureOffset("_MainTex", {0.25f, 0});
    own->color = {0, 0, 1, 1};
    EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.0f));
    EXPECT_EQ(shared->color, glm::vec4(1, 0.8f, 0.2f, 1));
    EXPECT_EQ(b->SharedMaterial(), shared.get());

    // Assigning a material (even through SetMaterial) never makes it "own": the next access copies it,
    // so a shared gold material is not scrolled or tinted by one mask.
    auto gold = std::make_shared<Material>("Gold");
    a->SetMaterial(gold);
    EXPECT_EQ(a->SharedMaterial(), gold.get());
    EXPECT_NE(a->GetMaterial(), gold.get());

    // Restyling a shared material in place restyles every user and keeps its name.
    Material desert("Desert", {0.9f, 0.7f, 0.4f, 1});
    desert.unlit = true;
    // b still holds this very object, so it shows the new look without being assigned again; a has
    // moved on to its copy of Gold.
    shared->CopyPropertiesFrom(desert);
    EXPECT_EQ(shared->name, "Mask");
    EXPECT_TRUE(b->SharedMaterial()->unlit);
    EXPECT_EQ(b->SharedMaterial()->color, desert.color);

    // No material at all: a white instance.
    MeshRenderer* c = world.CreateGameObject("C")->AddComponent<MeshRenderer>();
    EXPECT_EQ(c->SharedMaterial(), nullptr);
    EXPECT_EQ(c->GetMaterial()->color, glm::vec4(1.0f));
}

TEST(Material, NamedPropertiesAndUnknownNamesLoggedOnce) {
    Material m("Obstacle");
    m.SetColor("_Color", {1, 0, 0, 0.5f});
    m.SetColor("_EmissionColor", {0.2f, 0.2f, 0, 1});
    m.SetTextureScale("_MainTex", {2, 3});
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(m.emission, glm::vec3(0.2f, 0.2f, 0));
    EXPECT_EQ(m.mainTextureScale, glm::vec2(2, 3));
    EXPECT_FLOAT_EQ(m.Alpha(), 0.5f);

    LogCapture log;
    // The second, identical call must stay silent, and neither may fall back to moving the main
    // texture.
    m.SetTextureOffset("_BumpMap", {1, 1});
    m.SetTextureOffset("_BumpMap", {1, 1});
    EXPECT_EQ(m.mainTextureOffset, glm::vec2(0.0f));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("'Obstacle'"));
    EXPECT_TRUE(log.Contains("_BumpMap"));
}

TEST(MaterialLibrary, NamesShareAndDataDefinesMaterials) {
    World world;
    auto& library = world.Get<MaterialLibrary>();
    auto road = library.Define("Road", nlohmann::json{{"color", {0.3, 0.3, 0.35, 1}},
                                                      {"texture", "stripes"},
                                                      {"mainTextureScale", {1, 4}},
                                                      {"blend", 1}});
    EXPECT_EQ(library.Get("Road"), road);
    EXPECT_EQ(road->name, "Road");
    // Equal pointers: the texture name in the data resolves to the same object a direct request
    // returns.
    EXPECT_EQ(road->mainTexture, MaterialLibrary::Builtin("stripes"));
    EXPECT_EQ(road->mainTextureScale, glm::vec2(1, 4));
    EXPECT_EQ(road->blend, BlendMode::Transparent);

    LogCapture log;
    // A name the library lacks still yields a material, and it is kept under that name so later
    // lookups get the same one.
    auto missing = library.Get("Raod");
    EXPECT_TRUE(log.Contains("no material named 'Raod'"));
    EXPECT_EQ(library.Get("Raod"), missing) << "every user of the bad name shares one";
    // Each field is read on its own: the wrongly typed colour and the unknown texture are
    // reported, while unlit still takes effect.
    library.Define("Bad", nlohmann::json{{"color", "red"}, {"texture", "nope"}, {"unlit", true}});
    EXPECT_TRUE(log.Contains("material 'Bad'"));
    EXPECT_TRUE(library.Find("Bad")->unlit) << "good fields still apply";

    // Prefab data: a name shares the library material; an object makes one of the renderer's own.
    const TypeInfo* info = TypeRegistry::Instance().Find("MeshRenderer");
    ASSERT_NE(info, nullptr);
    GameObject* piece = world.CreateGameObject("Piece");
    piece->AddComponent<MeshFilter>()->primitive = "Cube";
    auto* renderer = piece->AddComponent<MeshRenderer>();
    std::vector<std::string> errors;
    // The JSON library turns a brace list into an object only if each element is a pair starting
    // with a string. The plain "Road" therefore makes the list an array, while the name and color
    // pairs become an object.
    DeserializeFields(*info, renderer,
                      nlohmann::json{{"materials", {"Road", {{"name", "Trim"}, {"color", {1, 1, 0, 1}}}}},
                                     {"castShadows", false}},
                      errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->SharedMaterials()[0], road);
    EXPECT_EQ(renderer->SharedMaterials()[1]->color, glm::vec4(1, 1, 0, 1));
    EXPECT_FALSE(renderer->castShadows);
    // Saving mirrors loading: the library material goes back to its bare name, the renderer's own
    // one to an object.
    const nlohmann::json saved = SerializeFields(*info, renderer);
    EXPECT_EQ(saved["materials"][0], "Road");
    EXPECT_EQ(saved["materials"][1]["name"], "Trim");

    // A number is neither a name nor an object. The error list was checked to be empty above, so
    // an entry now comes from this call.
    DeserializeFields(*info, renderer, nlohmann::json{{"material", 5}}, errors);
    EXPECT_FALSE(errors.empty());
}
