#pragma once
// The network-failure dialog's host as the advert manager reaches it: a class it finds and builds
// by its name, since the dialog's folder builds on this one and not the other way round.
#include <string>

namespace rt {
class Container;
}

namespace adverts {

class NetworkDialogHost {
public:
    static inline const std::string CLASS_NAME = "com.nnetwork.NNetwork";
    virtual ~NetworkDialogHost() = default;
    // Where the dialog shows: the stage (its size places the dialog).
    virtual void setDisplay(rt::Container* dsp) = 0;
    virtual void showDialog() = 0;
};

}  // namespace adverts
