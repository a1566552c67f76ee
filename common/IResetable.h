// IResetable: the hook the object pool calls on every component of a pooled object that implements it,
// each time the object is handed out again, so the component can forget its previous use.
#pragma once

namespace Common {

class IResetable {
 public:
  virtual ~IResetable() = default;
  virtual void OnReset() = 0;
};

}  // namespace Common
