/*
 * Runs the sale finish of a level: customers are lined up at the start, the runner's mask is
 * tweened to the desk, and the customers are then given offers and called forward in turn. A
 * refusal sends the current customer away and calls the next; an acceptance hands over the mask,
 * plays the coins and records the win. `_customerIndex` names the customer being served,
 * `_maskAtDesk` opens the sale and `_sold` closes it. When the level contains a points finish
 * model, no customers are created and the mask is left to the model.
 */
#include "runner/finish/FinishController.h"

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/EventManager.h"
#include "game/GameManager.h"
#include "game/GameplayController.h"
#include "meta/CurrencyController.h"
#include "runner/finish/EndGirlController.h"
#include "runner/finish/FinishCustomerController.h"
#include "runner/finish/FinishReward.h"
#include "runner/levels/CameraController.h"
#include "runner/levels/LevelController.h"
#include "runner/levels/LevelData.h"
#include "runner/play/PlayerMask.h"
#include "runner/play/PriceTag.h"
#include "ui/audio/AudioController.h"

MM_REFLECT(Game::FinishController, "FinishController") {
    type.Base<Engine::Component>()
        .Field("maskPlacementPoint", &Game::FinishController::maskPlacementPoint, Engine::FieldRequired)
        .Field("customerSpline", &Game::FinishController::customerSpline, Engine::FieldRequired)
        .Field("customerPrefabs", &Game::FinishController::customerPrefabs)
        .Field("customerParent", &Game::FinishController::customerParent, Engine::FieldRequired);
}

namespace Game {
namespace {

// Null while there is no GameManager or it has no gameplay controller. The two lookups below pass
// that null on, so callers test only the final pointer.
GameplayController* Gameplay() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->gameplayController.Get() : nullptr;
}

CameraController* Cameras() {
    GameplayController* gameplay = Gameplay();
    return gameplay ? dynamic_cast<CameraController*>(gameplay->cameraController.Get()) : nullptr;
}

LevelController* Levels() {
    GameplayController* gameplay = Gameplay();
    return gameplay ? dynamic_cast<LevelController*>(gameplay->levelController.Get()) : nullptr;
}

}  // namespace

void FinishController::Awake() {
    EventManager::RoadFinished.Subscribe(this, &FinishController::MoveMaskToDesk);
    EventManager::OfferActionTaken.Subscribe(this, &FinishController::OnOfferActionTaken);
}

void FinishController::Start() {
    // The finish area is a child of the level root, beside the road pieces.
    Engine::Transform* level = transform->Parent();
    // Decided before the early return, because MoveMaskToDesk reads the flag later to keep from
    // taking the mask that the model takes.
    _pointsFinish = level && level->gameObject->GetComponentInChildren<EndGirlController>(true) != nullptr;
    if (_pointsFinish) return;
    if (CameraController* cameras = Cameras()) cameras->SetFinishCameraTarget(maskPlacementPoint);
    CreateCustomers();
}

// Draws templates without replacement: each one picked is erased from customerPrefabs, so an entry
// fills at most one place. A place whose template gives no object or lacks the controller is
// skipped, so a customer's position in `customers` can be lower than its waiting place.
void FinishController::CreateCustomers() {
    Engine::Transform* parent = customerParent ? customerParent.Get() : transform;
    for (int place = 0; place < CustomerCount; ++place) {
        if (customerPrefabs.empty()) {
            Engine::Log::Error("FinishController on '", gameObject->Path(),
                               "': no customer template left for place ", place, "; the line is ", place,
                               " long");
            return;
        }
        // With three templates the draw gives index 0 or 1; once one is left, index 0 is used
        // without a draw.
        const int count = static_cast<int>(customerPrefabs.size());
        // The last template is taken only when it is the only one left.
        const int index = count == 1 ? 0 : GetWorld().random.Range(0, count - 1);
        // Copied out, because the erase that follows removes this element from the list.
        Engine::PrefabRef prefab = customerPrefabs[index];
        customerPrefabs.erase(customerPrefabs.begin() + index);
        Engine::GameObject* go = prefab.Instantiate(GetWorld(), {.parent = parent});
        if (!go) continue;  // logged by the prefab reference
        auto* customer = go->GetComponent<FinishCustomerController>();
        if (!customer) {
            Engine::Log::Error(prefab.Path(), ": the customer template has no FinishCustomerController");
            continue;
        }
        if (Engine::SplineFollower* follower = customer->splineFollower.Get()) {
            follower->follow = false;
            follower->SetSpline(customerSpline.Get());
        }
        customer->isLastCustomer = place == CustomerCount - 1;
        customer->PlaceOnWaitingPosition(place);
        customers.emplace_back(customer);
    }
}

Engine::GameObject* FinishController::FindRunner() const {
    if (runner) return runner.Get();
    if (LevelController* levels = Levels())
        if (PlayerControllerBase* player = levels->playerController.Get()) return player->gameObject;
    return nullptr;
}

std::shared_ptr<const LevelData> FinishController::FindLevelData() const {
    if (levelData) return levelData;
    if (LevelController* levels = Levels()) return levels->activeLevelData;
    return nullptr;
}

PlayerMask* FinishController::Mask() const {
    return _mask.Get();
}

void FinishController::MoveMaskToDesk() {
    if (_mask || _pointsFinish) return;  // the road ends once per level
    Engine::GameObject* character = FindRunner();
    PlayerMask* mask = character ? character->GetComponentInChildren<PlayerMask>() : nullptr;
    if (!mask) {
        Engine::Log::Error("FinishController on '", gameObject->Path(),
                           "': no mask under the runner character");
        return;
    }
    // Filled only after the lookup succeeded, so a failed attempt does not block a later road
    // event.
    _mask = mask;
    mask->DisableBones();
    CameraController* cameras = Cameras();
    if (cameras) {
        cameras->SetMask(mask->transform);
        cameras->ActivateCamera(CameraController::CameraType::MaskCamera, 0.75f);
    }
    Engine::Transform* desk = maskPlacementPoint ? maskPlacementPoint.Get() : transform;
    // Reparented before the tweens so that their zero targets are the desk's own origin.
    mask->transform->SetParent(desk, true);
    Engine::DOLocalMove(mask->transform, glm::vec3(0.0f), 1.0f);
    Engine::DOLocalRotate(mask->transform, glm::vec3(0.0f), 1.0f);
    Engine::Ref<FinishController> self = this;
    // All three tweens last one second, and this one's completion opens the sale. Offers are set
    // there before the first customer is called, so an arriving customer already has one.
    Engine::DOScale(mask->transform, 1.0f, 1.0f).OnComplete([self] {
        FinishController* finish = self.Get();
        if (!finish) return;
        finish->_maskAtDesk = true;
        finish->SetOffers();
        finish->NextCustomer();
        if (CameraController* c = Cameras())
            c->ActivateCamera(CameraController::CameraType::FinishCamera, -1.0f);
    });
}

// Works out the offers from the tag price, or from 0 without a mask or tag. An authored offer
// applies by position in `customers`: with two authored and three customers, customers 0 and 1 use
// theirs and customer 2's is drawn.
void FinishController::SetOffers() {
    PlayerMask* mask = _mask.Get();
    const float price = mask && mask->priceTag ? mask->priceTag->GetPrice() : 0.0f;
    std::shared_ptr<const LevelData> level = FindLevelData();
    const bool override = level && level->overrideCustomerOffers;
    for (size_t i = 0; i < customers.size(); ++i) {
        FinishCustomerController* customer = customers[i].Get();
        if (!customer) continue;
        if (override && i < level->offers.size()) {
            customer->CalculateOffer(price, static_cast<OfferType>(level->offers[i]));
        } else {
            if (override)
                Engine::Log::Error("Level ", level->levelID,
                                   ": overrideCustomerOffers without an offer for customer ", i,
                                   "; the offer is drawn");
            customer->CalculateOffer(price);
        }
    }
}

// Advances the line one step per call, depending on where the current customer stands. Short of
// the offer position, the customer walks up and the index stays; at or past it, the customer
// leaves, the index moves on and the next call follows 1.5 seconds later. The first call therefore
// brings customer 0 forward, and a refusal sends it out and then brings customer 1. Past the end
// of the line nothing happens.
void FinishController::NextCustomer() {
    if (_customerIndex >= static_cast<int>(customers.size())) return;
    Engine::Ref<FinishCustomerController> customerRef = customers[_customerIndex];
    FinishCustomerController* customer = customerRef.Get();
    if (!customer) {
        Engine::Log::Error("FinishController on '", gameObject->Path(), "': customer ", _customerIndex,
                           " is gone; the next one is called");
        // The index moves before the recursion, so each nested call looks at a later entry and the
        // recursion stops at the list's end.
        ++_customerIndex;
        NextCustomer();
        return;
    }
    if (customer->GetPercent() < customer->offerPositionPercent) {
        customer->MoveToOfferPosition(
            [customerRef] { EventManager::OnCustomerMovedToOfferPosition(customerRef); });
        return;
    }
    customer->MoveOut({});
    ++_customerIndex;
    Engine::DOVirtual::DelayedCall(
        1.5f, [this] { NextCustomer(); }, this, true);
}

void FinishController::OnOfferActionTaken(bool accept, float offer) {
    // Offer actions count only between the mask's arrival and the first sale, so a second
    // acceptance cannot pay out again.
    if (!_maskAtDesk || _sold) return;
    if (!accept) {
        NextCustomer();
        return;
    }
    if (_customerIndex >= static_cast<int>(customers.size())) {
        Engine::Log::Error("FinishController on '", gameObject->Path(), "': an offer of ", offer,
                           " was accepted with no customer at the desk");
        return;
    }
    _sold = true;
    if (FinishCustomerController* customer = customers[_customerIndex].Get()) {
        customer->PlaceMask(_mask.Get());
        PlaySaleReaction(customer);
    }
    // The counter and the sale's gold are stored together now; the counter shows the gold as the
    // reaction's coins land.
    if (GameplayController* gameplay = Gameplay()) FinishReward::WinLevel(*gameplay, offer, 2.75f);
}

void FinishController::PlaySaleReaction(FinishCustomerController* buyer) {
    Engine::Transform* desk = maskPlacementPoint ? maskPlacementPoint.Get() : transform;
    if (buyer) buyer->TurnTo(desk->Position(), BuyerTurnSeconds);
    GameplayController* gameplay = Gameplay();
    Casual::Scripts::CurrencyController* gold = gameplay ? gameplay->mainCurrency.Get() : nullptr;
    const Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    if (!gold || !camera) return;
    // A desk at viewport (1.2, 0.4) lies off the right edge and is clamped to (1.0, 0.4), so the
    // coins still start on the screen.
    const glm::vec3 point = camera->WorldToViewportPoint(desk->Position());
    // A desk behind the camera has no place on the screen: the coins start from its middle.
    const glm::vec2 start = point.z > 0.0f ? glm::clamp(glm::vec2(point), 0.0f, 1.0f) : glm::vec2(0.5f);
    gold->FlyIcons(start, SaleCoinCount);
    // As the coins land: the coin sound, and the counter's icon bounces once.
    Engine::Ref<Engine::UI::Image> icon = gold->currencyIcon;
    // The delay is the coins' flight time. The icon is held as a Ref and looked up when the call
    // runs, since it may be gone by then; the sound does not depend on it.
    Engine::DOVirtual::DelayedCall(
        gold->FlightSeconds(),
        [icon] {
            if (UI::AudioController* audio = UI::AudioController::Instance)
                audio->RequestAudio(UI::AudioType::MoneyCollect);
            Engine::UI::Image* image = icon.Get();
            if (!image) return;
            Engine::Transform* t = image->transform;
            // Ends an earlier bounce and resets the scale, so that a bounce cut short does not
            // leave its size behind.
            Engine::DOKill(t);
            t->SetLocalScale(glm::vec3(1.0f));
            Engine::Sequence bounce = Engine::DOTween::Sequence(image->gameObject);
            bounce.Append(Engine::DOScale(t, CounterBounceScale, 0.12f).SetEase(Engine::Ease::OutQuad));
            bounce.Append(Engine::DOScale(t, 1.0f, 0.18f).SetEase(Engine::Ease::InQuad));
        },
        this);
}

}  // namespace Game
