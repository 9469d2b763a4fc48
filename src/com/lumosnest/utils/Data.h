#pragma once
// The cross-promotion library's small store of device values, the local store "LumosNest_data"
// (its one key is "UDID": the tracking identifier last used for the auth request).
#include <optional>
#include <string>

namespace com::lumosnest::utils {

class Data {
public:
    Data() = delete;
    static inline const std::string STORE = "LumosNest_data";

    // Sets the value (none stores "no value") and commits it; a failed commit is ignored.
    static void save(const std::string& name, const std::optional<std::string>& value);
    // Whether anything is stored under the name, a stored "no value" included.
    static bool has(const std::string& name);
    // The stored text; none when absent or stored as "no value".
    static std::optional<std::string> load(const std::string& name);
    static void clear();
};

}  // namespace com::lumosnest::utils
