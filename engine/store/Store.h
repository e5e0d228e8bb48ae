#pragma once
// Owns the one database of a game and the preference store and save file kept in it. A World holds one
// instance; tests use `Store::InMemory()`.

#include <memory>
#include <string>

#include "engine/store/Database.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveFile.h"

namespace Engine {

class DataDirectory;

class Store {
public:
    /// Opens the database at `databasePath` (or Database::InMemoryPath) and loads both tables.
    explicit Store(std::string databasePath);
    /// Opens `store.db` in `directory`.
    explicit Store(const DataDirectory& directory);
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// A store in a private in-memory database.
    static std::unique_ptr<Store> InMemory();

    /// The database both tables live in.
    Database& GetDatabase() { return _database; }
    /// The key-value preference store.
    PreferenceStore& Preferences() { return _preferences; }
    /// The save file of saveable components.
    SaveFile& Saves() { return _saves; }

private:
    Database _database;  // declared first: the tables refer to it
    PreferenceStore _preferences;
    SaveFile _saves;
};

}  // namespace Engine
