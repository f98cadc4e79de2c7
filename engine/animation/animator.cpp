/*
 * Keeps an animator's parameters and a log of the calls made on it. Each setter writes its call to
 * the log first and looks the parameter up afterwards, so ignored calls are logged too. Values of
 * every kind are stored as one float, and the getters convert back. Every look-up first makes sure
 * the declared lists have been turned into parameters. The log is a ring: once full, a new call
 * replaces the oldest.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {
std::string Fixed(float v) {
  // std::to_string gives six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". The
  // decimal point stops the stripping, so 10 becomes "10." and then "10", not "1".
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

void Animator::Declare() const {
  if (declared_) return;
  // Later edits to the lists have no effect once this is set.
  declared_ = true;
  const std::pair<const std::vector<std::string>*, ParameterKind> lists[] = {
      {&boolParameters, ParameterKind::Bool},
      {&triggerParameters, ParameterKind::Trigger},
      {&floatParameters, ParameterKind::Float},
      {&intParameters, ParameterKind::Int}};
  // The first entry for a name wins: one listed as both a bool and a float stays a bool.
  for (const auto& [names, kind] : lists)
    for (const auto& n : *names) parameters_.try_emplace(n, Parameter{kind});
}

void Animator::AddParameter(std::string name, ParameterKind kind) {
  // The declared lists go in first, so a name they hold keeps its kind and value here.
  Declare();
  parameters_.try_emplace(std::move(name), Parameter{kind});
}

const Animator::Parameter* Animator::Find(std::string_view name, ParameterKind kind) const {
  Declare();
  auto it = parameters_.find(name);
  // A name of another kind counts as absent, and reads stay silent about it; the overload for
  // setters warns.
  return it != parameters_.end() && it->second.kind == kind ? &it->second : nullptr;
}

Animator::Parameter* Animator::Find(std::string_view name, ParameterKind kind, const char* call) {
  Declare();
  auto it = parameters_.find(name);
  if (it == parameters_.end() || it->second.kind != kind) {
    Log::Warning(std::string(call) + ": no parameter '" + std::string(name) + "' of that kind on " + Where() +
                 "; ignored.");
    return nullptr;
  }
  return &it->second;
}

// The characters start uninitialised; the slot lengths and the call count keep them from being
// read before they are written.
Animator::Animator() : callChars_(new char[kCallLog * kCallSlot]) {}

Animator::CallWriter Animator::NextCall() {
  const std::size_t slot = callNext_;
  callNext_ = (callNext_ + 1) % kCallLog;
  callCount_ = std::min(callCount_ + 1, kCallLog);
  callLengths_[slot] = 0;
  callIsLong_[slot] = false;
  return CallWriter(*this, slot);
}

Animator::CallWriter& Animator::CallWriter::append(std::string_view text) {
  std::size_t& length = a_.callLengths_[slot_];
  char* chars = a_.callChars_.get() + slot_ * kCallSlot;
  // With a 36-letter name, "SetBool " and the name fill 44 of the 48 characters; " false" would
  // make 50, so the 44 move to the slot's string and the rest is appended there.
  if (!a_.callIsLong_[slot_] && length + text.size() > kCallSlot) {
    // Assigning, not appending, drops the text of an earlier long call in this slot.
    a_.longCalls_[slot_].assign(chars, length);
    a_.callIsLong_[slot_] = true;
  }
  if (a_.callIsLong_[slot_]) {
    a_.longCalls_[slot_].append(text);
  } else {
    std::copy(text.begin(), text.end(), chars + length);
    length += text.size();
  }
  return *this;
}

std::string_view Animator::CallAt(std::size_t slot) const {
  if (callIsLong_[slot]) return longCalls_[slot];
  return std::string_view(callChars_.get() + slot * kCallSlot, callLengths_[slot]);
}

std::vector<std::string> Animator::Calls() const {
  std::vector<std::string> out;
  out.reserve(callCount_);
  // Until the ring is full, slot 0 is the oldest. After 65 calls slot 0 holds the newest and
  // callNext_ is 1, the oldest one left.
  const std::size_t oldest = callCount_ < kCallLog ? 0 : callNext_;
  for (std::size_t i = 0; i < callCount_; ++i) out.emplace_back(CallAt((oldest + i) % kCallLog));
  return out;
}

void Animator::ClearCalls() {
  // Only the positions are reset; old text stays in the slots until they are written again.
  callNext_ = 0;
  callCount_ = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  NextCall().append("SetBool ").append(name).append(value ? " true" : " false");
  if (Parameter* p = Find(name, ParameterKind::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
  NextCall().append("SetTrigger ").append(name);
  if (Parameter* p = Find(name, ParameterKind::Trigger, "SetTrigger")) {
    p->value = 1;
    // Counts sets, not changes: setting a trigger that is already set adds one, and consuming or
    // resetting takes none away.
    p->count++;
  }
}
void Animator::ResetTrigger(std::string_view name) {
  NextCall().append("ResetTrigger ").append(name);
  if (Parameter* p = Find(name, ParameterKind::Trigger, "ResetTrigger")) p->value = 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  NextCall().append("SetFloat ").append(name).append(" ").append(Fixed(value));
  if (Parameter* p = Find(name, ParameterKind::Float, "SetFloat")) p->value = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  NextCall().append("SetInteger ").append(name).append(" ").append(std::to_string(value));
  // A float holds whole numbers exactly up to 16777216.
  if (Parameter* p = Find(name, ParameterKind::Int, "SetInteger")) p->value = static_cast<float>(value);
}
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name, ParameterKind::Bool);
  return p && p->value != 0;
}
float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name, ParameterKind::Float);
  return p ? p->value : 0;
}
int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Find(name, ParameterKind::Int);
  return p ? static_cast<int>(p->value) : 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const Parameter* p = Find(name, ParameterKind::Trigger);
  return p && p->value != 0;
}
bool Animator::ConsumeTrigger(std::string_view name) {
  // Looks the name up itself because it has to write, yet an unknown name should neither warn nor
  // reach the log.
  Declare();
  auto it = parameters_.find(name);
  if (it == parameters_.end() || it->second.kind != ParameterKind::Trigger || it->second.value == 0)
    return false;
  it->second.value = 0;
  return true;
}
int Animator::TriggerCount(std::string_view name) const {
  const Parameter* p = Find(name, ParameterKind::Trigger);
  return p ? p->count : 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  NextCall()
      .append("Play ")
      .append(state)
      .append(" ")
      .append(std::to_string(layer))
      .append(" ")
      .append(Fixed(normalizedTime));
  // An unknown state leaves the current one in place. The layer and start time go into the log
  // only.
  if (std::find(states.begin(), states.end(), state) == states.end()) {
    Log::Warning("Play: no state '" + std::string(state) + "' on " + Where() + "; ignored.");
    return;
  }
  currentState_ = std::string(state);
}

OUTPOST_REGISTER_COMPONENT(Animator);

}  // namespace engine
