// The hardware libraries this build has, as factories of our own narrow
// interfaces, one per interface type (FtdiApi, GpioApi, ...). The core links
// none of them and names no kind here: each driver folder's real backend
// adds itself (the program gets them from realHardware()), tests set fakes
// or emulations. No factory for an interface means its kind was not built.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

namespace vitrolux {

class HardwareBackends {
public:
    template <class Api>
    using Factory = std::function<std::unique_ptr<Api>()>;

    template <class Api>
    void set(Factory<Api> make) {
        if (make)
            factories_[typeid(Api)] = std::move(make);
        else
            factories_.erase(typeid(Api));
    }
    template <class Api>
    bool has() const {
        return factories_.count(typeid(Api)) != 0;
    }
    // A new instance of the interface; null when this build has none.
    template <class Api>
    std::unique_ptr<Api> make() const {
        const auto it = factories_.find(typeid(Api));
        if (it == factories_.end()) return nullptr;
        return std::any_cast<const Factory<Api>&>(it->second)();
    }

private:
    std::map<std::type_index, std::any> factories_;
};

// What makeDevice and the listing use; empty until the program installs.
void installHardware(HardwareBackends backends);
const HardwareBackends& installedHardware();

}  // namespace vitrolux
