/*
 * Runs coroutines as timed routines. A routine takes its first step inside start, then waits until
 * resume_timed or resume_end_of_frame finds its wait fulfilled. Stopping or finishing destroys the
 * coroutine but leaves an entry with no handle, because a pass may still be walking the list;
 * compact removes such entries once pass_depth_ is back to zero.
 */
#include "engine/routine.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/engine.h"

namespace engine {

namespace detail {
// Needs a current engine: the pointer is used unchecked.
int64_t routine_now_ticks() { return Engine::current()->time().ticks(); }
int64_t routine_now_frame() { return Engine::current()->time().frame(); }
int64_t seconds_to_ticks(double seconds) { return Time::to_ticks(seconds); }
}  // namespace detail

Scheduler::~Scheduler() { clear(); }

RoutineId Scheduler::start(Component* owner, std::string_view name, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return 0;
  auto e = std::make_unique<Entry>();
  e->handle = h;
  e->owner = owner;
  // The owner pointer may outlive its component, so passes consult this handle instead. A routine
  // without an owner has none and is not ended that way.
  e->owner_life = owner ? detail::life_of(owner) : nullptr;
  e->name = std::string(name);
  e->id = next_id_++;
  Entry& ref = *e;
  entries_.push_back(std::move(e));
  // Read before the first step, since compact below frees the entry if the routine has already
  // finished.
  RoutineId id = ref.id;
  // The first step runs now, inside the call that starts the routine.
  ++pass_depth_;
  run(ref);
  --pass_depth_;
  if (pass_depth_ == 0 && needs_compact_) compact();
  return id;
}

// Callers raise pass_depth_ first, so the entry survives whatever the routine starts or stops
// while it runs.
void Scheduler::run(Entry& e) {
  if (!e.handle || e.stopped) return;
  e.running = true;
  // Cleared so that a wait already served cannot make the routine due again.
  e.handle.promise().wait = WaitKind::None;
  e.handle.resume();
  e.running = false;
  if (e.stopped || e.handle.done()) finish(e);
}

void Scheduler::finish(Entry& e) {
  if (e.running) {
    // Still on the stack: destroyed when it next suspends.
    e.stopped = true;
    return;
  }
  if (e.handle) {
    Routine::Handle h = e.handle;
    // Emptied before destroying, so a stop call from a local's destructor finds no handle and
    // cannot destroy the frame twice.
    e.handle = {};
    h.destroy();
  }
  e.stopped = true;
  needs_compact_ = true;
}

void Scheduler::stop_named(const Component* owner, std::string_view name) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.owner == owner && e.handle && !e.stopped && e.name == name) finish(e);
  }
  if (pass_depth_ == 0 && needs_compact_) compact();
}

void Scheduler::stop_owner(const Component* owner) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.owner == owner && e.handle && !e.stopped) finish(e);
  }
  if (pass_depth_ == 0 && needs_compact_) compact();
}

void Scheduler::stop(RoutineId id) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.id == id && e.handle && !e.stopped) finish(e);
  }
  if (pass_depth_ == 0 && needs_compact_) compact();
}

// A routine stopped while on the stack counts as not running, although its frame still exists.
bool Scheduler::running(RoutineId id) const {
  for (auto& e : entries_)
    if (e->id == id) return e->handle && !e->stopped;
  return false;
}

int Scheduler::count_named(const Component* owner, std::string_view name) const {
  int n = 0;
  for (auto& e : entries_)
    if (e->owner == owner && e->handle && !e->stopped && e->name == name) ++n;
  return n;
}

size_t Scheduler::size() const {
  size_t n = 0;
  for (auto& e : entries_)
    if (e->handle && !e->stopped) ++n;
  return n;
}

void Scheduler::resume_timed(int64_t now_ticks, int64_t frame) {
  ++pass_depth_;
  // Routines started during the pass lie beyond this count; they have had their first step and
  // wait for a later pass.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (!e.handle || e.stopped || e.running) continue;
    if (e.owner_life && !e.owner_life->alive) {
      finish(e);
      continue;
    }
    auto& p = e.handle.promise();
    // A routine does not resume in the frame it suspended in: suspended in frame 10 with its
    // target time already reached, it runs in frame 11.
    bool due = false;
    if (p.wait == WaitKind::Seconds)
      due = frame > p.suspend_frame && now_ticks >= p.target_ticks;
    else if (p.wait == WaitKind::NextFrame)
      due = frame > p.suspend_frame;
    if (due) run(e);
  }
  --pass_depth_;
  if (pass_depth_ == 0 && needs_compact_) compact();
}

void Scheduler::resume_end_of_frame() {
  ++pass_depth_;
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (!e.handle || e.stopped || e.running) continue;
    if (e.owner_life && !e.owner_life->alive) {
      finish(e);
      continue;
    }
    // No frame check here, so a routine that began this wait earlier in the same frame still
    // resumes. One that waits for the end of frame again is not revisited in this pass.
    if (e.handle.promise().wait == WaitKind::EndOfFrame) run(e);
  }
  --pass_depth_;
  if (pass_depth_ == 0 && needs_compact_) compact();
}

void Scheduler::clear() {
  // Destroy from a copy: a frame's locals may start or stop routines as they are destroyed.
  auto entries = std::move(entries_);
  entries_.clear();
  for (auto& e : entries) {
    if (e->handle) {
      Routine::Handle h = e->handle;
      e->handle = {};
      h.destroy();
    }
  }
  needs_compact_ = false;
}

// Shifts indices and frees entries, so it must not run during a pass. The remaining routines keep
// their order, which is the order they resume in.
void Scheduler::compact() {
  needs_compact_ = false;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const std::unique_ptr<Entry>& e) { return !e->handle; }),
                 entries_.end());
}

}  // namespace engine
