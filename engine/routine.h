// Timed routines: C++20 coroutines run by the scene's scheduler.
//
//   engine::Routine GameController::init() {
//     ...
//     co_await engine::wait_seconds(3);   // game time; stands still while the time scale is 0
//     co_await engine::wait_end_of_frame();
//     co_await engine::next_frame();
//   }
//   start_routine("init", init());
//
// A routine's first step runs inside the call that starts it. A wait in seconds resumes at the
// first frame at which that much game time has passed, never in the frame that started it. A
// routine belongs to the component that starts it and ends with that component and its scene.
// Pass values to a routine as parameters by value: a routine outlives the statement that made
// it, and lambdas with captures must not be used as routines.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Component;

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame };

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    int64_t target_ticks = 0;
    int64_t suspend_frame = 0;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

namespace detail {
int64_t routine_now_ticks();
int64_t routine_now_frame();
int64_t seconds_to_ticks(double seconds);
}  // namespace detail

struct WaitSeconds {
  float seconds;
  int64_t least_ticks = 0;  // game time the wait needs at the least
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.suspend_frame = detail::routine_now_frame();
    // An endless or undefined wait (a rate of 0 somewhere) never resumes.
    if (!(seconds < 1e9f)) {
      p.target_ticks = INT64_MAX;
      return;
    }
    int64_t d = detail::seconds_to_ticks(seconds);
    p.target_ticks = detail::routine_now_ticks() + (d > least_ticks ? d : least_ticks);
  }
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().suspend_frame = detail::routine_now_frame();
  }
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::EndOfFrame;
    h.promise().suspend_frame = detail::routine_now_frame();
  }
  void await_resume() const noexcept {}
};

// Seconds of game time.
inline WaitSeconds wait_seconds(float seconds) { return {seconds}; }
// The wait of one step of a smooth animation, a share of a frame's game time: as wait_seconds,
// but it always needs game time to move on (at least one tick). A step length worked out from
// the frame time of a paused game is 0, and a plain wait of 0 would let the animation run on, a
// step a frame, behind the pause; this one stands still until the game goes on.
inline WaitSeconds wait_step(float seconds) { return {seconds, 1}; }
// Until after this frame has been drawn.
inline WaitEndOfFrame wait_end_of_frame() { return {}; }
// Until the routines' turn in the next frame.
inline WaitNextFrame next_frame() { return {}; }

using RoutineId = uint64_t;

// Runs the routines of one scene. Entries are visited by index over the count taken at the
// start of a pass, so routines started during a pass wait for the next one.
class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  ~Scheduler();

  // Registers the routine and runs its first step at once.
  RoutineId start(Component* owner, std::string_view name, Routine routine);
  // Stops every routine of `owner` started under `name`. A routine that is running at this
  // moment (the caller itself, or one up its chain) ends at its next wait.
  void stop_named(const Component* owner, std::string_view name);
  void stop_owner(const Component* owner);
  void stop(RoutineId id);
  bool running(RoutineId id) const;
  // Routines of `owner` under `name` that have not ended.
  int count_named(const Component* owner, std::string_view name) const;
  size_t size() const;

  // Resumes routines waiting for a time (now reached) or for a later frame.
  void resume_timed(int64_t now_ticks, int64_t frame);
  // Resumes routines waiting for the end of the frame.
  void resume_end_of_frame();
  // Destroys every routine.
  void clear();

 private:
  struct Entry {
    Routine::Handle handle;
    const Component* owner;
    LifeHandle owner_life;
    std::string name;
    RoutineId id;
    bool running = false;
    bool stopped = false;
  };
  void run(Entry& e);
  void finish(Entry& e);
  void compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  RoutineId next_id_ = 1;
  int pass_depth_ = 0;
  bool needs_compact_ = false;
};

}  // namespace engine
