#pragma once
// The glue between the arcade and the currency store. ArcadeMoneyController turns every note that
// reaches the player into arcade-money income and every payment into an unlock into arcade-money
// spending (raised on the bus as GameCurrencyEarned / GameCurrencySpent; the arcade-money display keeps
// the balance). ArcadeMoneyDisplay shows the balance as "x" and the short number form.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine::UI {
class Text;
}

namespace ArcadeIdle::Scripts::Stack {
class PlayerStack;
}

namespace ArcadeIdle::Scripts::Money {

class ArcadeMoneyController : public Engine::Component {
public:
    /// What "ArcadePlayerMoney" reads while it is not stored.
    static constexpr int startMoney = 100;
    /// The "ArcadePlayerMoney" counter in memory (read when created). Reset when the World ends.
    static int _money;

    /// Income: raises GameCurrencyEarned(ArcadeMoney, no position, n, n).
    void AddMoney(int amount);
    /// Spending: raises GameCurrencySpent(ArcadeMoney, n).
    void SpendMoney(int amount);
    /// Income since the scene was created.
    long long Earned() const { return _earned; }
    /// Spending since the scene was created.
    long long Spent() const { return _spent; }

    /// The "ArcadePlayerMoney" counter.
    static int GetMoney();
    /// Sets and stores the "ArcadePlayerMoney" counter.
    static void SetMoney(int money);
    /// GetMoney() >= amount.
    static bool HasMoney(int amount);

    /// Reads the counter and follows the player's carried pile (again at every PlayerSkinChanged).
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnPlayerSkinChanged();
    Engine::Ref<Stack::PlayerStack> _stack;
    long long _earned = 0;
    long long _spent = 0;
};

class ArcadeMoneyDisplay : public Engine::Component {
public:
    /// The text it writes (its own object's when unset).
    Engine::Ref<Engine::UI::Text> text;

    /// Redraws from the stored balance.
    void Refresh();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace ArcadeIdle::Scripts::Money
