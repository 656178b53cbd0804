// Component state, routines and invokes.
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

// Routines are gone by now (the engine destroys them with the object); nothing left to count.
Component::~Component() {
  for (auto& slot : routines_) {
    // A coroutine frame may be destroyed only while it is suspended, hence the test for a step in
    // progress.
    if (slot->handle && !slot->running) slot->handle.destroy();
  }
}

void Component::CountRoutines(bool hadRoutines) {
  // Equal values of "had some" and "is empty now" mean the list crossed between empty and filled;
  // anything else leaves the count alone. One routine added to a list of two gives true against
  // false and returns. The engine skips its whole routine pass while no component is counted, so
  // each change to the list has to be reported here.
  if (hadRoutines != routines_.empty()) return;
  engine().CountRoutineOwner(hadRoutines ? -1 : +1);
}

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return *engine_; }
const std::string& Component::name() const { return owner_->name(); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; AwakeTree reads it when the object is activated.
  if (!owner_->activeInHierarchy()) return;
  if (enabled) {
    // Walks the whole subtree, but components whose OnEnable already went out are passed over.
    // Awake runs first if this component never had it.
    owner_->engine().AwakeTree(*owner_);
  } else if (enableSent_) {
    // Cleared before the call, so a disable or destroy from inside OnDisable does not send it
    // twice. Routines are not stopped here: they run on while the component is disabled, and end
    // when the object is deactivated.
    enableSent_ = false;
    engine().Guarded("OnDisable", this, [&] { OnDisable(); });
  }
}

bool Component::isActiveAndEnabled() const { return alive() && enabled_ && owner_->activeInHierarchy(); }

// ---- routines ----

RoutineId Component::StartCoroutine(Routine routine) {
  Routine::Handle handle = routine.release();
  if (!handle) return {};
  if (!alive() || !owner_->activeInHierarchy()) {
    // A routine cannot run on an inactive object; dropping it is what the caller would see anyway.
    Log::Warning("StartCoroutine on inactive object " + owner_->path());
    handle.destroy();
    return {};
  }
  // Must be set before the first step, because every await_transform reads the clock through it.
  handle.promise().engine = &engine();
  auto slot = std::make_unique<Slot>();
  slot->id = RoutineId{nextRoutine_++};
  slot->handle = handle;
  // The slot lives on the heap, so this reference holds even if the first step starts more
  // routines and the vector reallocates.
  Slot& ref = *slot;
  const bool hadRoutines = !routines_.empty();
  routines_.push_back(std::move(slot));
  CountRoutines(hadRoutines);
  RoutineId id = ref.id;
  StepRoutine(ref);
  return id;
}

void Component::StepRoutine(Slot& slot) {
  // While this is set, the stop methods only mark the slot and leave its frame alone.
  slot.running = true;
  slot.handle.resume();
  slot.running = false;
  if (auto error = slot.handle.promise().error) {
    // Cleared so that one failure is logged once.
    slot.handle.promise().error = nullptr;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Exception("routine on " + owner_->path() + ": " + e.what());
    }
  }
}

void Component::StopCoroutine(RoutineId id) {
  for (auto& slot : routines_) {
    if (slot->id == id) slot->stopped = true;
  }
  // With a step in progress the marked slot stays listed, and the sweep at the end of
  // ResumeRoutines frees it. Erasing now would shift the slots that loop walks by index.
  if (std::none_of(routines_.begin(), routines_.end(), [](const auto& s) { return s->running; })) {
    const bool hadRoutines = !routines_.empty();
    std::erase_if(routines_, [](const std::unique_ptr<Slot>& s) {
      if (!s->stopped) return false;
      s->handle.destroy();
      return true;
    });
    CountRoutines(hadRoutines);
  }
}

void Component::StopAllCoroutines() {
  for (auto& slot : routines_) slot->stopped = true;
  // A routine that stops its own component's routines finishes its step first; it is freed right after.
  if (std::none_of(routines_.begin(), routines_.end(), [](const auto& s) { return s->running; }))
    DestroyRoutines();
}

size_t Component::runningRoutines() const {
  // Stopped or finished routines can stay listed until the next sweep, so the list's size would
  // count too many.
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const auto& s) { return !s->stopped && !s->handle.done(); }));
}

void Component::DestroyRoutines() {
  const bool hadRoutines = !routines_.empty();
  for (auto& slot : routines_) {
    if (slot->handle && !slot->running) slot->handle.destroy();
    slot->handle = {};
  }
  routines_.clear();
  CountRoutines(hadRoutines);
}

void Component::ResumeRoutines() {
  const Time& time = engine().time();
  // Index loop: a resumed routine may start new routines (appended; they already ran their first step).
  size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    Slot& slot = *routines_[i];
    if (slot.stopped || slot.handle.done()) continue;
    const RoutineWait& wait = slot.handle.promise().wait;
    bool ready = false;
    switch (wait.kind) {
      case RoutineWait::Kind::NextFrame:
        // Engine::Frame resumes routines after Update, so one that began waiting in Update of
        // frame 10 is met again in frame 10. This test holds it until frame 11; the other kinds
        // need it too, or a zero wait would end at once.
        ready = time.frameCount() > wait.frame;
        break;
      case RoutineWait::Kind::Scaled:
        ready = time.frameCount() > wait.frame && time.timeAsDouble() >= wait.until;
        break;
      case RoutineWait::Kind::Unscaled:
        ready = time.frameCount() > wait.frame && time.unscaledTimeAsDouble() >= wait.until;
        break;
      case RoutineWait::Kind::Condition:
        // The frame test comes first, so the condition is not called in the frame that set it.
        ready = time.frameCount() > wait.frame && wait.condition();
        break;
      case RoutineWait::Kind::Operation:
        // A null operation counts as finished and costs one frame.
        ready = time.frameCount() > wait.frame && (!wait.operation || wait.operation->isDone());
        break;
    }
    if (!ready) continue;
    StepRoutine(slot);
    if (!alive()) return;  // the routine destroyed its owner's state with it
  }
  const bool hadRoutines = !routines_.empty();
  // Also collects routines that finished in their very first step inside StartCoroutine, which
  // does not free them.
  std::erase_if(routines_, [](const std::unique_ptr<Slot>& s) {
    if (!s->stopped && !s->handle.done()) return false;
    if (s->handle) s->handle.destroy();
    return true;
  });
  CountRoutines(hadRoutines);
}

// ---- invokes ----

void Component::Invoke(const std::string& operation, float delay) {
  // Rate 0 means a single call. The name is looked up only when the call falls due, so an unknown
  // one is logged then, not here. A negative delay counts as zero.
  engine().ScheduleInvoke(*this, operation, delay, 0);
}

void Component::InvokeRepeating(const std::string& operation, float delay, float rate) {
  // A zero rate would fire every frame forever; treat it as a single call.
  engine().ScheduleInvoke(*this, operation, delay, rate > 0 ? rate : 0);
}

void Component::CancelInvoke() { engine().CancelInvokes(*this, ""); }
void Component::CancelInvoke(const std::string& operation) { engine().CancelInvokes(*this, operation); }
bool Component::IsInvoking(const std::string& operation) const {
  return engine().HasInvoke(*this, operation);
}

// ---- awaitables ----

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = RoutineWait{RoutineWait::Kind::NextFrame, engine->time().frameCount(), 0, {}, {}};
  return {};
}
std::suspend_always Routine::promise_type::await_transform(Seconds s) {
  // The deadline is fixed at the await: 0.5 seconds awaited at time 2.0 gives 2.5, and the routine
  // goes on in the first frame at or past that. At time scale 0 the clock stands still and so does
  // the wait.
  wait = RoutineWait{RoutineWait::Kind::Scaled,
                     engine->time().frameCount(),
                     engine->time().timeAsDouble() + s.seconds,
                     {},
                     {}};
  return {};
}
std::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
  // Measured on the unscaled clock, so this wait also ends while scaled time is stopped.
  wait = RoutineWait{RoutineWait::Kind::Unscaled,
                     engine->time().frameCount(),
                     engine->time().unscaledTimeAsDouble() + s.seconds,
                     {},
                     {}};
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait =
      RoutineWait{RoutineWait::Kind::Condition, engine->time().frameCount(), 0, std::move(w.condition), {}};
  return {};
}
std::suspend_always Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> operation) {
  // The promise shares ownership, which keeps the operation in memory for as long as the routine
  // waits on it.
  wait = RoutineWait{RoutineWait::Kind::Operation, engine->time().frameCount(), 0, {}, std::move(operation)};
  return {};
}

}  // namespace engine
