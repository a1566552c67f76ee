// LoopListData: the data list a LoopList shows, as the list sees it — a count and, by index, an entry
// that is an engine object (or none). It is a view of the caller's own list, never a copy: the caller
// owns the list and must keep it alive while the LoopList uses it; entries added or removed later are
// seen by the next rendering pass (cells, though, are laid out only by SetDataProvider).
//
//   std::vector<engine::Ref<LevelData>> levels = ...;
//   list.SetDataProvider(levels);             // LoopListData built from the vector
//   LoopListData none;                        // no data list
//
// Lists of Refs and of raw pointers to objects are accepted. A temporary list is refused at compile
// time, as the view would outlive it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Object.h"

class LoopListData {
 public:
  LoopListData() = default;
  template <class T>
  LoopListData(const std::vector<engine::Ref<T>>& list)  // NOLINT(google-explicit-constructor)
      : list_(&list),
        count_([](const void* l) { return static_cast<const std::vector<engine::Ref<T>>*>(l)->size(); }),
        at_([](const void* l, size_t i) -> engine::Object* {
          return (*static_cast<const std::vector<engine::Ref<T>>*>(l))[i].get();
        }) {}
  template <class T>
  LoopListData(const std::vector<T*>& list)  // NOLINT(google-explicit-constructor)
      : list_(&list),
        count_([](const void* l) { return static_cast<const std::vector<T*>*>(l)->size(); }),
        at_([](const void* l, size_t i) -> engine::Object* {
          return (*static_cast<const std::vector<T*>*>(l))[i];
        }) {}
  template <class T>
  LoopListData(const std::vector<engine::Ref<T>>&&) = delete;
  template <class T>
  LoopListData(const std::vector<T*>&&) = delete;

  // Whether there is a data list at all.
  explicit operator bool() const { return list_ != nullptr; }
  size_t Count() const { return list_ ? count_(list_) : 0; }
  // The entry at `index` (below Count()); none for an empty or destroyed entry.
  engine::Object* At(size_t index) const { return at_(list_, index); }
  // The first index whose entry is `target`, or -1.
  int IndexOf(const engine::Object* target) const {
    const size_t n = Count();
    for (size_t i = 0; i < n; ++i) {
      if (At(i) == target) return static_cast<int>(i);
    }
    return -1;
  }
  // The same list (not merely equal contents).
  bool operator==(const LoopListData& other) const { return list_ == other.list_; }

 private:
  const void* list_ = nullptr;
  size_t (*count_)(const void*) = nullptr;
  engine::Object* (*at_)(const void*, size_t) = nullptr;
};
