#pragma once
#include "com/privacy/PropertyTable.h"

namespace privacy {

// A class whose objects a script may address (its table must belong to the object's own class).
class Scriptable {
public:
    virtual ~Scriptable() = default;
    virtual const PropertyTable& scriptProperties() const = 0;
};

}  // namespace privacy
