// Ref<T>: a reference to a scene object or to a component that never dangles.
//
// A Ref reads as none (null) once the object it points into has been removed or its scene
// unloaded. Copying a template object remaps every Ref inside the copy that points into the
// template so that it points into the copy (see Scene::instantiate).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Object;
class Component;

// Shared between an object and every Ref to it (or to its components).
struct Life {
  bool alive = true;
};
using LifeHandle = std::shared_ptr<Life>;

namespace detail {
LifeHandle life_of(const Object* o);
LifeHandle life_of(const Component* c);
inline const void* key_of(const Object* o) { return o; }
inline const void* key_of(const Component* c) { return c; }

// While a template is being copied: original object/component address -> the copy.
struct CloneMap {
  struct Entry {
    void* copy;
    LifeHandle life;
  };
  std::unordered_map<const void*, Entry> entries;
};
// The engine runs on one thread; copies are made on it.
inline CloneMap* active_clone_map = nullptr;

[[noreturn]] void null_ref_fault(const char* type_name);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  Ref(T& p) { reset(&p); }
  Ref(const Ref& o) : life_(o.life_), ptr_(o.ptr_), offset_(o.offset_) { remap(); }
  Ref(Ref&& o) noexcept = default;
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    reset(o.get());
  }
  Ref& operator=(const Ref& o) {
    life_ = o.life_;
    ptr_ = o.ptr_;
    offset_ = o.offset_;
    remap();
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept = default;
  Ref& operator=(std::nullptr_t) {
    life_.reset();
    ptr_ = nullptr;
    return *this;
  }

  // The target, or nullptr when it is gone or was never set.
  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  // Dereferencing a missing reference is a scene fault: it stops the program with a message
  // instead of reading freed memory.
  T* operator->() const {
    T* p = get();
    if (!p) detail::null_ref_fault(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  void reset(T* p) {
    ptr_ = p;
    if (!p) {
      life_.reset();
      return;
    }
    life_ = detail::life_of(p);
    // Distance from the object or Component base to the T part, so that a copy can be found
    // without T being a complete type where the Ref is copied.
    offset_ = static_cast<const char*>(static_cast<const void*>(p)) -
              static_cast<const char*>(detail::key_of(p));
  }
  void remap() {
    if (!detail::active_clone_map || !ptr_) return;
    const void* key = static_cast<const char*>(static_cast<const void*>(ptr_)) - offset_;
    auto it = detail::active_clone_map->entries.find(key);
    if (it == detail::active_clone_map->entries.end()) return;
    life_ = it->second.life;
    ptr_ = reinterpret_cast<T*>(static_cast<char*>(it->second.copy) + offset_);
  }

  LifeHandle life_;
  T* ptr_ = nullptr;
  std::ptrdiff_t offset_ = 0;
};

}  // namespace engine
