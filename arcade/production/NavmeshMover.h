#pragma once
// The walking of carriers, customers and the salesman: sends the navigation agent to a transform or a
// point and reports arrival. Arrival checks start 0.25 s after a move starts; the walker has arrived
// when it is within 0.25 of the agent's destination after having been more than 0.1 away. A move to a
// transform then turns the walker to that transform's rotation over 0.25 s before it finishes.
// Starting a move while one is under way finishes the earlier one through its callback first.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Engine {
class NavMeshAgent;
}

namespace ArcadeIdle::Scripts {

class NavmeshMover : public Engine::Component {
public:
    /// The callback of the current move.
    std::function<void()> OnMoveFinishedCallBack;
    /// A move started.
    Engine::Event<> OnMoveStarted;
    /// Declared for custom moves; not raised here.
    Engine::Event<> OnCustomMoveEnd;
    /// A move finished.
    Engine::Event<> OnMoveEnd;
    /// The destination object of a move to a transform.
    Engine::Ref<Engine::Transform> target;
    /// The path-following agent.
    Engine::Ref<Engine::NavMeshAgent> navMeshAgent;
    /// On arrival turn to the target's rotation before finishing.
    bool setRotation = false;

    /// Walks to `destination` and turns to its rotation there.
    void StartMove(Engine::Transform* destination, std::function<void()> callback);
    /// Walks to `position`.
    void StartMove(const glm::vec3& position, std::function<void()> callback);
    /// Sends the agent to the target's position again.
    void UpdateTarget();
    /// Ends the move: runs its callback and raises OnMoveEnd.
    void FinishMove();
    bool IsMoving() const { return _isMoving; }

    void Update() override;

private:
    void Begin(std::function<void()> callback);
    bool _isMoving = false;
    bool _isMoveState = false;
};

}  // namespace ArcadeIdle::Scripts
