/*
 * Keeps a database transaction open for as long as an object lives and reports the outcome to the
 * store's preferences when the outermost one ends.
 */
#include "game/StoreTransaction.h"

#include <optional>

#include "engine/core/World.h"
#include "engine/store/Database.h"
#include "engine/store/StoreService.h"

namespace Game {

struct StoreTransaction::Impl {
    Engine::Store* store = nullptr;
    std::optional<Engine::Database::Transaction> transaction;
    bool ended = false;

    // The outermost transaction tells the preferences whether what it wrote reached the file.
    void End(bool committed) {
        if (ended || !store) return;
        ended = true;
        // A nested transaction still finds an open one here and reports nothing.
        if (!store->GetDatabase().InTransaction()) store->Preferences().TransactionEnded(committed);
    }
};

StoreTransaction::StoreTransaction() : _impl(std::make_unique<Impl>()) {
    if (Engine::World* world = Engine::World::Current()) {
        _impl->store = &world->Get<Engine::StoreService>().GetStore();
        _impl->transaction.emplace(_impl->store->GetDatabase());
    }
}

StoreTransaction::~StoreTransaction() {
    if (_impl->transaction && !_impl->ended) {
        // Must go before End, which would otherwise still see this transaction open.
        _impl->transaction.reset();  // rolls back
        _impl->End(false);
    }
}

bool StoreTransaction::Commit() {
    // Without a World nothing was opened, so there is no commit that could fail.
    if (!_impl->transaction) return true;
    const bool committed = _impl->transaction->Commit();
    _impl->End(committed);
    return committed;
}

}  // namespace Game
