#pragma once
// Multicast events. Add appends (duplicates allowed); Remove by (subscriber, operation) takes the
// last-added occurrence; Raise walks the handlers present when it starts, in subscription order, skipping
// those removed or whose subscriber was destroyed meanwhile. No allocation when raised, nor when a
// handler is added while the shared record storage has free records.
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
#include <new>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/record_pool.h"

namespace engine {

namespace detail {
// Logs a handler's failure with its subscriber (none for plain functions); defined in event.cpp.
void ReportHandlerError(ObjectId subscriber, const char* message);
void ReportNullSubscriber(const char* what);

}  // namespace detail

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    for (Handler* h = head_; h;) {
      Handler* next = h->next;
      Release(h);
      h = next;
    }
  }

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
    return Find(Key(op), subscriber->Id()) != nullptr;
  }

  // A plain function; `token` identifies it for removal (any stable address, e.g. a static).
  void Add(const void* token, std::function<void(Args...)> fn) {
    NewHandler(TokenKey(token), ObjectId{}, false).fn = std::move(fn);
  }
  void Remove(const void* token) { RemoveKey(TokenKey(token), ObjectId{}); }
  bool Has(const void* token) const { return Find(TokenKey(token), ObjectId{}) != nullptr; }

  bool HasHandlers() const {
    for (const Handler* h = head_; h; h = h->next)
      if (!h->removed && (!h->owned || Object::Find(h->owner))) return true;
    return false;
  }
  void Clear() {
    for (Handler* h = head_; h; h = h->next) h->removed = true;
    Compact();
  }

  // Room in the shared record storage for `count` handlers (of every event: their records are one
  // size), so subscriptions reaching a new peak in battle allocate nothing.
  static void PrepareHandlers(std::size_t count) { Storage::Prepare(count); }

  void Raise(Args... args) {
    // Records stay linked (and in place) while raising: a handler may add to this event (after
    // `last`, so not called now) or remove any handler (marked, unlinked after the raise).
    Handler* const last = tail_;
    if (!last) return;
    ++raising_;
    for (Handler* h = head_;; h = h->next) {
      if (!h->removed && (!h->owned || Object::Find(h->owner))) {
        try {
          if (h->call)
            h->call(*h, args...);
          else
            h->fn(args...);
        } catch (const std::exception& e) {
          detail::ReportHandlerError(h->owner, e.what());
        }
      }
      if (h == last) break;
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
    bool removed = false;
    Handler* next = nullptr;  // in subscription order
    // A member function is called through `call` on `subject` (the member pointer is the key's
    // bytes), a plain function through `fn`.
    void* subject = nullptr;
    void (*call)(const Handler&, Args...) = nullptr;
    std::function<void(Args...)> fn;
  };
  using Storage = RecordStorage<sizeof(Handler), alignof(Handler)>;

  template <class C, class B>
  static void CallMember(const Handler& h, Args... a) {
    void (B::*op)(Args...);
    std::memcpy(&op, h.key.data(), sizeof(op));
    (static_cast<B*>(static_cast<C*>(h.subject))->*op)(std::forward<Args>(a)...);
  }

  // Subscribing and unsubscribing every time a pooled object comes and goes allocates nothing
  // once the shared record storage holds the peak.
  Handler& NewHandler(const KeyBytes& key, ObjectId owner, bool owned) {
    auto* h = new (Storage::Take()) Handler;
    h->key = key;
    h->owner = owner;
    h->owned = owned;
    if (tail_)
      tail_->next = h;
    else
      head_ = h;
    tail_ = h;
    return *h;
  }
  static void Release(Handler* h) noexcept {
    h->~Handler();
    Storage::Give(h);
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
  Handler* Find(const KeyBytes& key, ObjectId owner) const {
    for (Handler* h = head_; h; h = h->next)
      if (!h->removed && h->key == key && h->owner == owner) return h;
    return nullptr;
  }
  // The most recently added occurrence goes, as with the platform's multicast delegates.
  void RemoveKey(const KeyBytes& key, ObjectId owner) {
    Handler* found = nullptr;
    for (Handler* h = head_; h; h = h->next)
      if (!h->removed && h->key == key && h->owner == owner) found = h;
    if (!found) return;
    found->removed = true;
    Compact();
  }
  void Compact() {
    if (raising_ > 0) return;
    Handler* kept = nullptr;  // the last record kept so far
    for (Handler* h = head_; h;) {
      Handler* next = h->next;
      if (h->removed) {
        (kept ? kept->next : head_) = next;
        Release(h);
      } else {
        kept = h;
      }
      h = next;
    }
    tail_ = kept;
  }

  Handler* head_ = nullptr;
  Handler* tail_ = nullptr;
  int raising_ = 0;
};

}  // namespace engine
