#include "game/StoreTransaction.h"

#include <optional>

#include "engine/core/World.h"
#include "engine/store/Database.h"
#include "engine/store/StoreService.h"

namespace Game {

struct StoreTransaction::Impl {
    std::optional<Engine::Database::Transaction> transaction;
};

StoreTransaction::StoreTransaction() : _impl(std::make_unique<Impl>()) {
    if (Engine::World* world = Engine::World::Current())
        _impl->transaction.emplace(world->Get<Engine::StoreService>().GetStore().GetDatabase());
}

StoreTransaction::~StoreTransaction() = default;

bool StoreTransaction::Commit() {
    return !_impl->transaction || _impl->transaction->Commit();
}

}  // namespace Game
