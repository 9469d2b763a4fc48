/*
 * Looks a property up by name in a class's own table first, then along its base tables, so a
 * derived entry hides a base entry of the same name; an unknown name gives null.
 */
#include "com/privacy/PropertyTable.h"

namespace privacy {

const ScriptProperty* PropertyTable::find(std::string_view name) const {
    for (const PropertyTable* t = this; t; t = t->base_) {
        auto it = t->props_.find(name);
        if (it != t->props_.end()) return &it->second;
    }
    return nullptr;
}

}  // namespace privacy
