/*
 * Opens one database and hands it to the three members built on it; the directory and in-memory
 * forms reuse the path constructor.
 */
#include "engine/store/Store.h"

#include "engine/store/DataDirectory.h"

namespace Engine {

Store::Store(std::string databasePath)
    : _database(std::move(databasePath)), _preferences(_database), _saves(_database), _ledger(_database) {}

Store::Store(const DataDirectory& directory) : Store(directory.StorePath().string()) {}

std::unique_ptr<Store> Store::InMemory() {
    return std::make_unique<Store>(std::string(Database::InMemoryPath));
}

}  // namespace Engine
