// String data files: the bytes decoded as the game reads them, then parsed into a dictionary.
#include "FuzzSupport.h"
#include "localization/LocalizationDictionary.h"
#include "localization/StringResources.h"

namespace {
class Dictionary : public localization::LocalizationDictionary {
public:
    void fill(const std::string& bytes) { parseAndFillDic(localization::decodeDataFile(bytes)); }
    const std::map<std::string, std::string>& entries() const { return _dic; }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Dictionary d;
    d.fill(fuzz::text(data, size));
    for (auto& [key, value] : d.entries()) {
        auto got = d.getTxt(key);
        FUZZ_CHECK(got && *got == value);
    }
    rt::log::clear();
    return 0;
}
