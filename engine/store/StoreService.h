#pragma once
// The World's handle on the game's store. Default-constructed (tests) it opens a private in-memory
// database; the app installs one opened on the data directory.

#include <memory>
#include <optional>

#include "engine/core/World.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/Store.h"

namespace Engine {

class StoreService : public Service {
public:
    /// An in-memory store.
    StoreService() : _store(Store::InMemory()) {}
    /// Takes ownership of an opened store.
    explicit StoreService(std::unique_ptr<Store> store) : _store(std::move(store)) {}
    /// Opens store.db in `directory` and remembers the directory for the other services' files.
    explicit StoreService(const DataDirectory& directory)
        : _store(std::make_unique<Store>(directory)), _directory(directory) {}

    PreferenceStore& Prefs() { return _store->Preferences(); }
    SaveFile& Save() { return _store->Saves(); }
    Store& GetStore() { return *_store; }
    /// The data directory, or nullptr for an in-memory store (tests: services then keep files nowhere).
    const DataDirectory* Directory() const { return _directory ? &*_directory : nullptr; }

    /// The store of World::Current() (created in memory on first use when none was installed).
    static StoreService& Current() { return World::Current()->Get<StoreService>(); }

private:
    std::unique_ptr<Store> _store;
    std::optional<DataDirectory> _directory;
};

}  // namespace Engine
