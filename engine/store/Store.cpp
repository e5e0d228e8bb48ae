#include "engine/store/Store.h"

#include "engine/store/DataDirectory.h"

namespace Engine {

namespace {

// The tables of the store and their columns; a file whose tables differ is treated as damage.
std::vector<TableShape> StoreShapes() {
    return {{"preferences", {"key", "type", "value"}},
            {"save_file", {"key", "type", "value"}},
            {"currency_ledger", {"seq", "currency", "previous", "amount", "reason", "level", "time"}},
            {"remote_config", {"name", "document"}}};
}

}  // namespace

Store::Store(std::string databasePath)
    : _database(std::move(databasePath), StoreShapes()),
      _preferences(_database),
      _saves(_database),
      _ledger(_database) {}

Store::Store(const DataDirectory& directory) : Store(directory.StorePath().string()) {}

std::unique_ptr<Store> Store::InMemory() {
    return std::make_unique<Store>(std::string(Database::InMemoryPath));
}

}  // namespace Engine
