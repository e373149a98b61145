// Ref<T>: a reference to a scene object or to a component that never dangles.
//
// A Ref reads as none (null) once the object it points into has been removed or its scene
// unloaded. Copying a template object remaps every Ref inside the copy that points into the
// template so that it points into the copy (see Scene::instantiate).
#pragma once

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

// While a template is being copied: original object/component address -> the copy.
struct CloneMap {
  struct Entry {
    void* copy;
    LifeHandle life;
  };
  std::unordered_map<const void*, Entry> entries;
};
extern thread_local CloneMap* active_clone_map;

[[noreturn]] void null_ref_fault(const char* type_name);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }
  Ref(T& p) { reset(&p); }
  Ref(const Ref& o) : life_(o.life_), ptr_(o.ptr_) { remap(); }
  Ref(Ref&& o) noexcept = default;
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    reset(o.get());
  }
  Ref& operator=(const Ref& o) {
    life_ = o.life_;
    ptr_ = o.ptr_;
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
    life_ = p ? detail::life_of(p) : nullptr;
  }
  void remap() {
    if (!detail::active_clone_map || !ptr_) return;
    auto it = detail::active_clone_map->entries.find(key(ptr_));
    if (it == detail::active_clone_map->entries.end()) return;
    life_ = it->second.life;
    if constexpr (std::is_base_of_v<Component, T>) {
      ptr_ = static_cast<T*>(static_cast<Component*>(it->second.copy));
    } else {
      ptr_ = static_cast<T*>(it->second.copy);
    }
  }
  static const void* key(T* p) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<const Component*>(p);
    } else {
      return p;
    }
  }

  LifeHandle life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
