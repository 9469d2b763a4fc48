#pragma once
// The cross-promotion screens' string table: three keys in 27 languages ("LocLUMOSNEST_<file code>").
#include <memory>
#include <string>

#include "com/lumosnest/localization/LocalizationLum.h"

namespace com::lumosnest::localization {

class LocLUMOSNEST : public LocalizationLum {
public:
    LocLUMOSNEST();
    ~LocLUMOSNEST() override;

    // The singleton, made on first use.
    static std::shared_ptr<LocLUMOSNEST> INS();
    static std::shared_ptr<LocLUMOSNEST> instance() { return INS(); }
    static void resetInstance();

    const std::string IDS_TR_NEW{"IDS_TR_NEW"};
    const std::string IDS_TR_INSTALL{"IDS_TR_INSTALL"};
    const std::string IDS_TR_MORE_GAMES{"IDS_TR_MORE_GAMES"};

private:
    static std::shared_ptr<LocLUMOSNEST>& _INS();
};

}  // namespace com::lumosnest::localization
