#pragma once
// An immutable text that copies share: an object copied for a pool takes its original's name and
// tag without copying the characters, so a long name costs no allocation per copy. Setting a new
// text makes a new one; the others keep theirs.
#include <atomic>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/record_pool.h"

namespace engine {

class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(std::string text) : rep_(new Rep(std::move(text))) {}
  SharedText(const SharedText& other) noexcept : rep_(other.rep_) {
    if (rep_) rep_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  SharedText(SharedText&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}
  SharedText& operator=(SharedText other) noexcept {
    std::swap(rep_, other.rep_);
    return *this;
  }
  ~SharedText() {
    if (rep_ && rep_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete rep_;
  }

  const std::string& Text() const { return rep_ ? rep_->text : Empty(); }

 private:
  struct Rep : PooledRecord<Rep> {
    explicit Rep(std::string t) : text(std::move(t)) {}
    std::atomic<std::size_t> refs{1};
    const std::string text;
  };
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  Rep* rep_ = nullptr;
};

}  // namespace engine
