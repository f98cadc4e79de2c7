#pragma once
// Animation state without a renderer: named parameters, playback speed and the state played, with
// a record of every call so tests can read what game code asked for. Parameters are declared by
// the content (or AddParameter) and exist from the moment the component does: a component placed
// before the animator on the same object may set them in its own wake. A call naming an unknown
// parameter is recorded, warned about and otherwise ignored.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/record_pool.h"

namespace engine {

class Animator final : public Component {
 public:
  enum class ParameterKind { Bool, Trigger, Float, Int };

  float speed = 1;
  std::vector<std::string> boolParameters, triggerParameters, floatParameters, intParameters, states;

  void AddParameter(std::string name, ParameterKind kind);

  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  // Triggers stay set until a state consumes them; here that is ConsumeTrigger or ResetTrigger.
  bool IsTriggerSet(std::string_view name) const;
  bool ConsumeTrigger(std::string_view name);
  // How many times a trigger was set in all.
  int TriggerCount(std::string_view name) const;

  // Plays a state from its start (normalizedTime in [0, 1]); an unknown state is ignored.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  const std::string& CurrentState() const { return currentState_; }

  // The latest calls (up to kCallLog of them, oldest first) as "SetBool isRunning true",
  // "SetTrigger isDead", "Play Gun_Firing_Rifle 0 0", ...
  static constexpr std::size_t kCallLog = 64;
  Animator();
  std::vector<std::string> Calls() const;
  void ClearCalls();

  template <class B>
  static void Describe(B& b) {
    b.Field("speed", &Animator::speed)
        .Field("boolParameters", &Animator::boolParameters)
        .Field("triggerParameters", &Animator::triggerParameters)
        .Field("floatParameters", &Animator::floatParameters)
        .Field("intParameters", &Animator::intParameters)
        .Field("states", &Animator::states);
  }

 private:
  struct Parameter {
    ParameterKind kind;
    float value = 0;  // bools and triggers as 0/1
    int count = 0;
  };
  // Builds the parameters from the declared lists at the first use (the content sets the lists
  // before anyone can call in).
  void Declare() const;
  const Parameter* Find(std::string_view name, ParameterKind kind) const;
  Parameter* Find(std::string_view name, ParameterKind kind, const char* call);
  mutable bool declared_ = false;
  // Nodes from the shared record storage: a pooled enemy's first animation call in a fight takes
  // nodes an earlier animator gave back.
  mutable std::map<std::string, Parameter, std::less<>,
                   RecordAllocator<std::pair<const std::string, Parameter>>>
      parameters_;
  std::string currentState_;
  // The call log: a ring of slots in one block made with the animator (a copy made for a pool
  // costs one allocation, not one per slot), so an animator set every frame for a whole mission
  // neither grows nor allocates. A call longer than a slot goes to that slot's own string, which
  // keeps its room for the next long call there.
  static constexpr std::size_t kCallSlot = 48;
  class CallWriter {
   public:
    CallWriter& append(std::string_view text);

   private:
    friend class Animator;
    CallWriter(Animator& a, std::size_t slot) : a_(a), slot_(slot) {}
    Animator& a_;
    std::size_t slot_;
  };
  CallWriter NextCall();
  std::string_view CallAt(std::size_t slot) const;
  std::unique_ptr<char[]> callChars_;  // kCallLog slots of kCallSlot characters
  std::array<std::size_t, kCallLog> callLengths_{};
  std::array<std::string, kCallLog> longCalls_;  // used while a slot's call is longer than it
  std::array<bool, kCallLog> callIsLong_{};
  std::size_t callNext_ = 0;   // the slot written next
  std::size_t callCount_ = 0;  // slots holding a call
};

}  // namespace engine
