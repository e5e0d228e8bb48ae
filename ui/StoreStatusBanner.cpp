/*
 * Shows or hides a strip of text according to the write problem the store's database reports.
 * BuildStoreStatusBanner makes the canvas, strip and text and links them to the component, whose
 * Update then polls the store, retries unsaved values at intervals and redraws when the problem
 * text changes.
 */
#include "ui/StoreStatusBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/store/Database.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/UiFactory.h"

MM_REFLECT(UI::StoreStatusBanner, "StoreStatusBanner") {
    type.Base<Engine::Component>()
        .Field("banner", &UI::StoreStatusBanner::banner)
        .Field("message", &UI::StoreStatusBanner::message);
}

namespace UI {
namespace {

constexpr int kCanvasSortingOrder = 900;  // over the panels, the ads and the fades
constexpr glm::vec4 kBannerColor{0.62f, 0.12f, 0.10f, 0.94f};

}  // namespace

std::string StoreStatusBanner::MessageFor(const std::string& problem) {
    return "Progress is not being saved: " + problem + ".";
}

void StoreStatusBanner::Update() {
    Engine::World& world = GetWorld();
    Engine::Store& store = world.Get<Engine::StoreService>().GetStore();
    Engine::Database& database = store.GetDatabase();
    // Unsaved values alone also start the retries, even when no problem is reported.
    if (!database.WriteProblem().empty() || store.Preferences().UnsavedCount() > 0) {
        if (world.time.unscaledTime >= _nextRetry) {
            // Unscaled time keeps the retries going while game time is stopped. A problem first
            // seen at 10.0 s is retried at once, since _nextRetry starts at 0, and then from 13.0
            // s.
            _nextRetry = world.time.unscaledTime + RetrySeconds;
            if (!database.IsReadOnly() && database.IsPersistent()) store.Preferences().RetryUnsaved();
        }
    }
    // Read after the retry, so a retry that clears the problem hides the strip in the same update.
    const std::string& problem = database.WriteProblem();
    if (problem == _shown) return;
    _shown = problem;
    if (Engine::GameObject* strip = banner.Get()) strip->SetActive(!problem.empty());
    if (Engine::UI::Text* text = message.Get()) text->text = problem.empty() ? "" : MessageFor(problem);
}

StoreStatusBanner* BuildStoreStatusBanner(Engine::World& world) {
    using Factory::Placement;
    Engine::GameObject* root = world.CreateGameObject("StoreStatusCanvas", world.MainScene());
    root->AddComponent<Engine::UI::Canvas>()->sortingOrder = kCanvasSortingOrder;
    // The component sits on the root, not on the strip, so hiding the strip does not switch off
    // the Update that must show it again.
    auto* status = root->AddComponent<StoreStatusBanner>();
    Engine::UI::Image* strip = Factory::MakeImage(
        world, "Banner", root->transform, Placement::Top(205.0f, {1000.0f, 100.0f}), kBannerColor, 24.0f);
    Engine::UI::Text* text =
        Factory::MakeText(world, "Message", strip->transform,
                          {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-40.0f, -16.0f}}, "",
                          {.fontSize = 40.0f, .color = Style::White, .bold = true});
    status->banner = strip->gameObject;
    status->message = text;
    strip->gameObject->SetActive(false);
    return status;
}

}  // namespace UI
