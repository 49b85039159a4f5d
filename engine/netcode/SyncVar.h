#pragma once

#include <functional>

#include "engine/netcode/SyncValue.h"

namespace engine {

/// A synchronised variable. Read and assign it like the value itself.
///
///     SyncVar<bool> open{this};
///     SyncVar<float> health{this, 100, &Door::OnHealthChanged};
///     void OnHealthChanged(float before, float now, bool asServer);
///
/// On the server the callback runs inside a write that changes the value. On a client it runs for each value
/// received, the first included, unless the server has never written it. A shared record travels
/// when it is assigned, not when its fields change.
template <class T>
class SyncVar final : public SyncValue {
public:
    explicit SyncVar(NetworkComponent* owner, T initial = {}) : SyncValue(owner, &Handle), value(std::move(initial)) {}

    template <class Owner, class Callback>
    SyncVar(Owner* owner, T initial, Callback callback) : SyncVar(owner, std::move(initial)) {
        changed = [owner, callback](const T& old, const T& now, bool asServer) {
            (void)(owner->*callback)(old, now, asServer);
        };
    }

    const T& Get() const { return value; }
    operator const T&() const { return value; }
    /// Reaches into a value that is itself a pointer or a `Ref`.
    const T& operator->() const { return value; }

    void Set(T next) {
        if (OwningComponent().IsClient()) {
            value = std::move(next);
            return;
        }
        written = true;
        if (IsSame(next))
            return;
        before = std::exchange(value, std::move(next));
        if (WireWriter body; BeginChange(body)) {
            body.Write(value);
            PostChange(body);
        }
        Announce(true);
    }

    SyncVar& operator=(T next) {
        Set(std::move(next));
        return *this;
    }
    SyncVar& operator+=(const T& amount) { return *this = value + amount; }
    SyncVar& operator-=(const T& amount) { return *this = value - amount; }

private:
    bool IsSame(const T& next) const {
        if constexpr (requires { next.use_count(); })
            return !next && !value;
        else if constexpr (std::equality_comparable<T>)
            return next == value;
        else
            return false;
    }

    void Announce(bool asServer) {
        // Copies, because the callback may write again.
        const T old = std::exchange(before, {});
        if (changed)
            Guarded("A synchronised value's callback", [&] { changed(old, T(value), asServer); });
    }

    bool Receive(WireReader& reader) {
        T next = reader.Read<T>();
        if (!reader.Failed())
            before = std::exchange(value, std::move(next));
        return !reader.Failed();
    }

    static void Handle(SyncValue& base, Request request, WireWriter* writer, WireReader* reader) {
        auto& self = static_cast<SyncVar&>(base);
        switch (request) {
        case Request::WriteAll:
            writer->Write(self.written);
            writer->Write(self.value);
            break;
        case Request::ReadAll:
            reader->Read(self.written);
            self.Receive(*reader);
            break;
        case Request::AnnounceAll:
            if (self.written)
                self.Announce(false);
            break;
        case Request::ReadChange:
            if (self.Receive(*reader))
                self.Announce(false);
            break;
        }
    }

    T value;
    T before{};
    bool written = false;
    std::function<void(const T&, const T&, bool)> changed;
};

}  // namespace engine
