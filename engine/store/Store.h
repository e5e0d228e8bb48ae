#pragma once
// Owns the one database of a game and the preference store, save file and currency ledger kept in it.
// A World holds one instance; tests use `Store::InMemory()`.

#include <memory>
#include <string>

#include "engine/store/CurrencyLedger.h"
#include "engine/store/Database.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveFile.h"

namespace Engine {

class DataDirectory;

class Store {
public:
    /// Opens the database at `databasePath` (or Database::InMemoryPath) and loads its tables.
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
    /// The record of every stored currency change.
    CurrencyLedger& Ledger() { return _ledger; }

private:
    Database _database;  // declared first: the tables refer to it
    PreferenceStore _preferences;
    SaveFile _saves;
    CurrencyLedger _ledger;
};

}  // namespace Engine
