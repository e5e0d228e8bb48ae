#pragma once
// One player action, stored whole: every preference written while a StoreTransaction is open (the gold
// an earn or a spend stores, the key that records what was bought or claimed) reaches the file in one
// commit, so a process killed at any instant leaves the action wholly stored or not at all.
//
//     Game::StoreTransaction action;
//     PlayerPrefKeys::SetMainMissionRewardClaimed(true);
//     EventManager::OnGameCurrencyEarned(CurrencyType::Gold, origin, icons, reward);  // stored at once
//     action.Commit();
//
// Transactions nest (an inner one is a savepoint of the outer). Without a World the writes go to the
// temporary store of PlayerPrefKeys one by one, as before.

#include <memory>

namespace Engine {
class Database;
}

namespace Game {

class StoreTransaction {
public:
    /// Opens a transaction on the store of World::Current().
    StoreTransaction();
    /// Rolls back what was not committed (an action cut short by an exception or an early return keeps
    /// nothing in the file; the in-memory values of this session stay as written).
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    /// Commits; true when the whole action is in the file.
    bool Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Game
