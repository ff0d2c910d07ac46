#pragma once

namespace Tallfern::Core::Runtime::Pool {

// Told when its object is parked by a pool that notifies through the interface.
class IFastPoolItem {
  public:
    virtual ~IFastPoolItem() = default;
    virtual void OnFastDestroy() = 0;
};

}  // namespace Tallfern::Core::Runtime::Pool
