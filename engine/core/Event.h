#pragma once
// Multicast events with comparable delegates.
//
// - A handler bound to (object, member function) compares equal to another bound to the same pair, so
//   Unsubscribe(obj, &T::F) removes the most recently added equal handler, and subscribing the same
//   pair twice makes it run twice.
// - The handler list is copy-on-write: Raise iterates the list as it was when the raise began, so a
//   handler added or removed during a raise takes effect from the next raise.
// - A handler whose target is an engine Object (component or game object) is owner-bound: once the
//   target is destroyed it is skipped and pruned, so no callback lands on a destroyed object.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;
    /// Identifies a subscription made with a plain callable.
    using Token = uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Subscribes `target->*method`; bound to `target`'s lifetime when it is an engine Object.
    template <class T, class R>
    void Subscribe(T* target, R (T::*method)(Args...)) {
        Handler h;
        h.target = target;
        h.key = KeyOf(method);
        h.hasKey = true;
        if constexpr (std::is_base_of_v<Object, T>) h.owner = static_cast<const Object*>(target)->GetHandle();
        h.fn = [target, method](Args... a) { (target->*method)(a...); };
        Add(std::move(h));
    }
    /// Removes the most recently added handler equal to (target, method); does nothing if none.
    template <class T, class R>
    void Unsubscribe(T* target, R (T::*method)(Args...)) {
        Remove([&](const Handler& h) { return h.hasKey && h.target == target && h.key == KeyOf(method); });
    }
    /// Subscribes a free function; comparable like a bound member. (A template so that a lambda picks
    /// the callable overload below instead of converting to a function pointer.)
    template <class F>
    requires std::is_same_v<F, void (*)(Args...)>
    void Subscribe(F function) {
        Handler h;
        h.target = reinterpret_cast<const void*>(function);
        h.hasKey = true;
        h.fn = function;
        Add(std::move(h));
    }
    template <class F>
    requires std::is_same_v<F, void (*)(Args...)>
    void Unsubscribe(F function) {
        Remove([&](const Handler& h) {
            return h.hasKey && h.target == reinterpret_cast<const void*>(function) && h.key == Key{};
        });
    }
    /// Subscribes any callable; `owner` (optional) bounds it to that object's lifetime.
    Token Subscribe(Function fn, const Object* owner = nullptr) {
        Handler h;
        h.token = ++_lastToken;
        h.owner = owner ? owner->GetHandle() : 0;
        h.fn = std::move(fn);
        Token t = h.token;
        Add(std::move(h));
        return t;
    }
    /// Removes the subscription made with `token`.
    void Unsubscribe(Token token) {
        Remove([&](const Handler& h) { return h.token == token; });
    }
    /// Removes every handler bound to `owner` (bulk disconnect).
    void UnsubscribeAll(const Object* owner) {
        if (!owner || !_list) return;
        const Handle handle = owner->GetHandle();
        auto next = std::make_shared<std::vector<Handler>>();
        for (const Handler& h : *_list)
            if (h.owner != handle) next->push_back(h);
        _list = std::move(next);
    }

    /// Calls every handler in subscription order with `args`.
    void Raise(Args... args) const {
        if (!_list) return;
        std::shared_ptr<const std::vector<Handler>> snapshot = _list;
        for (const Handler& h : *snapshot) {
            if (h.owner && !Object::Resolve(h.owner)) continue;
            h.fn(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    /// Number of handlers whose owners are alive.
    size_t Count() const {
        if (!_list) return 0;
        size_t n = 0;
        for (const Handler& h : *_list)
            if (!h.owner || Object::Resolve(h.owner)) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() { _list.reset(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Handler {
        const void* target = nullptr;
        Key key{};
        bool hasKey = false;
        Token token = 0;
        Handle owner = 0;
        Function fn;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member function pointer larger than expected");
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    void Add(Handler h) {
        auto next = std::make_shared<std::vector<Handler>>();
        if (_list) {
            next->reserve(_list->size() + 1);
            for (const Handler& old : *_list)
                if (!old.owner || Object::Resolve(old.owner)) next->push_back(old);
        }
        next->push_back(std::move(h));
        _list = std::move(next);
    }

    template <class P>
    void Remove(P matches) {
        if (!_list) return;
        for (size_t i = _list->size(); i-- > 0;) {
            if (!matches((*_list)[i])) continue;
            auto next = std::make_shared<std::vector<Handler>>(*_list);
            next->erase(next->begin() + static_cast<long>(i));
            _list = std::move(next);
            return;
        }
    }

    std::shared_ptr<const std::vector<Handler>> _list;
    Token _lastToken = 0;
};

}  // namespace Engine
