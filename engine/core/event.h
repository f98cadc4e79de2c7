#pragma once
// Multicast events. Add appends (duplicates allowed); Remove by (subscriber, operation) takes the
// last-added occurrence; Raise walks the handlers present when it starts, in subscription order, skipping
// those removed or whose subscriber was destroyed meanwhile. No allocation when raised.
//
// Each handler is its own error boundary: one that throws (a NullReferenceError through a missing
// reference) is logged with its subscriber, like the engine's other boundaries, and the later
// subscribers of that raise still run. Adding, removing or testing a null subscriber (a singleton
// that is not there) logs an error and does nothing (Has answers false).
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace detail {
// Logs a handler's failure with its subscriber (none for plain functions); defined in event.cpp.
void ReportHandlerError(ObjectId subscriber, const char* message);
void ReportNullSubscriber(const char* what);
}  // namespace detail

template <class... Args>
class Event {
 public:
  // A member function of a scene object or component.
  template <class C, class B>
    requires std::is_base_of_v<B, C>
  void Add(C* subscriber, void (B::*op)(Args...)) {
    if (!subscriber) return detail::ReportNullSubscriber("add a handler of");
    Handler& h = NewHandler(Key(op), subscriber->Id(), true);
    h.subject = static_cast<void*>(subscriber);
    h.call = &CallMember<C, B>;
  }
  template <class C, class B>
    requires std::is_base_of_v<B, C>
  void Remove(C* subscriber, void (B::*op)(Args...)) {
    if (!subscriber) return detail::ReportNullSubscriber("remove a handler of");
    RemoveKey(Key(op), subscriber->Id());
  }
  template <class C, class B>
    requires std::is_base_of_v<B, C>
  bool Has(C* subscriber, void (B::*op)(Args...)) const {
    if (!subscriber) {
      detail::ReportNullSubscriber("test a handler of");
      return false;
    }
    return Find(Key(op), subscriber->Id()) != handlers_.size();
  }

  // A plain function; `token` identifies it for removal (any stable address, e.g. a static).
  void Add(const void* token, std::function<void(Args...)> fn) {
    NewHandler(TokenKey(token), ObjectId{}, false).fn = std::move(fn);
  }
  void Remove(const void* token) { RemoveKey(TokenKey(token), ObjectId{}); }
  bool Has(const void* token) const { return Find(TokenKey(token), ObjectId{}) != handlers_.size(); }

  bool HasHandlers() const {
    for (const auto& h : handlers_)
      if (!h->removed && (!h->owned || Object::Find(h->owner))) return true;
    return false;
  }
  void Clear() {
    for (auto& h : handlers_) h->removed = true;
    Compact();
  }

  void Raise(Args... args) {
    ++raising_;
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Held by pointer: a handler may add to this event and move the vector.
      Handler* h = handlers_[i].get();
      if (h->removed) continue;
      if (h->owned && !Object::Find(h->owner)) continue;
      try {
        if (h->call)
          h->call(*h, args...);
        else
          h->fn(args...);
      } catch (const std::exception& e) {
        detail::ReportHandlerError(h->owner, e.what());
      }
    }
    --raising_;
    Compact();
  }

 private:
  using KeyBytes = std::array<unsigned char, 16>;
  struct Handler {
    KeyBytes key;
    ObjectId owner;
    bool owned;
    bool removed;
    // A member function is called through `call` on `subject` (the member pointer is the key's
    // bytes), a plain function through `fn`.
    void* subject = nullptr;
    void (*call)(const Handler&, Args...) = nullptr;
    std::function<void(Args...)> fn;
  };

  template <class C, class B>
  static void CallMember(const Handler& h, Args... a) {
    void (B::*op)(Args...);
    std::memcpy(&op, h.key.data(), sizeof(op));
    (static_cast<B*>(static_cast<C*>(h.subject))->*op)(std::forward<Args>(a)...);
  }

  // Handlers removed earlier are reused: subscribing and unsubscribing every time a pooled object
  // comes and goes allocates nothing once warm.
  Handler& NewHandler(const KeyBytes& key, ObjectId owner, bool owned) {
    std::unique_ptr<Handler> h;
    if (!spare_.empty()) {
      h = std::move(spare_.back());
      spare_.pop_back();
    } else {
      h = std::make_unique<Handler>();
    }
    h->key = key;
    h->owner = owner;
    h->owned = owned;
    h->removed = false;
    Handler& ref = *h;
    handlers_.push_back(std::move(h));
    return ref;
  }

  template <class M>
  static KeyBytes Key(M op) {
    static_assert(sizeof(M) <= sizeof(KeyBytes));
    KeyBytes k{};
    std::memcpy(k.data(), &op, sizeof(M));
    return k;
  }
  static KeyBytes TokenKey(const void* token) {
    KeyBytes k{};
    std::memcpy(k.data(), &token, sizeof(token));
    k[15] = 0xA5;  // never equal to a member-function key of the same bits
    return k;
  }
  std::size_t Find(const KeyBytes& key, ObjectId owner) const {
    for (std::size_t i = 0; i < handlers_.size(); ++i)
      if (!handlers_[i]->removed && handlers_[i]->key == key && handlers_[i]->owner == owner) return i;
    return handlers_.size();
  }
  // The most recently added occurrence goes, as with the platform's multicast delegates.
  void RemoveKey(const KeyBytes& key, ObjectId owner) {
    for (std::size_t i = handlers_.size(); i-- > 0;) {
      Handler& h = *handlers_[i];
      if (h.removed || h.key != key || h.owner != owner) continue;
      h.removed = true;
      Compact();
      return;
    }
  }
  void Compact() {
    if (raising_ > 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
      if (!handlers_[i]->removed) {
        handlers_[kept++] = std::move(handlers_[i]);
        continue;
      }
      Handler& h = *handlers_[i];
      h.subject = nullptr;
      h.call = nullptr;
      h.fn = nullptr;
      spare_.push_back(std::move(handlers_[i]));
    }
    handlers_.resize(kept);
  }

  std::vector<std::unique_ptr<Handler>> handlers_;
  std::vector<std::unique_ptr<Handler>> spare_;
  int raising_ = 0;
};

}  // namespace engine
