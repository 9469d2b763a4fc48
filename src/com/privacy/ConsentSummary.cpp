/*
 * Writes a snapshot of the consent state to the log, one prefixed line per value, without changing
 * any of it. log takes the flags and predicates from the advertising consent when that exists, the
 * remaining values from the global table, and the store rights from its caller. Whatever is absent
 * is written as a placeholder, so the summary can be asked for at any stage of the consent flow.
 */
#include "com/privacy/ConsentSummary.h"

#include "com/privacy/AdId.h"
#include "com/privacy/AdvertConsent.h"
#include "com/privacy/PrivacyPolicy.h"
#include "runtime/core/Log.h"

namespace privacy {

namespace {

const char* tf(bool b) { return b ? "true" : "false"; }

rt::Value global(const std::string& name) { return PrivacyPolicy::global(name); }
// A missing value becomes the word "null", which keeps it apart from an empty text.
std::string text(const std::string& name) {
    rt::Value v = global(name);
    return v.isNone() ? "null" : v.toText();
}
bool flag(const std::string& name) { return PrivacyPolicy::globalFlag(name); }
std::string banner(const std::string& title) { return std::string(20, '=') + " " + title + " " + std::string(20, '='); }

}  // namespace

void ConsentSummary::line(const std::string& text) { rt::log::trace("[BootUp] " + text); }

void ConsentSummary::log(const std::string& title, const std::optional<StorageRights>& rights) {
    line(banner(title));
    // current() makes nothing, so a summary written before init() does not start the advertising
    // consent.
    auto* ac = AdvertConsent::current();
    if (ac) {
        line(std::string("gdprSupported : ") + tf(ac->gdprSupported()));
        line(std::string("ageToConsent : ") + tf(ac->ageToConsent()));
        line(std::string("allEnabled : ") + tf(ac->allEnabled()));
        line(std::string("storageSupported : ") + tf(ac->storageSupported()));
        line(std::string("basicAdsSupported : ") + tf(ac->basicAdsSupported()));
        line(std::string("createPersonalisedAdsSupported : ") + tf(ac->createPersonalisedAdsSupported()));
        line(std::string("selectPersonalisedAdsSupported : ") + tf(ac->selectPersonalisedAdsSupported()));
        line(std::string("measureAdPerformanceSupported : ") + tf(ac->measureAdPerformanceSupported()));
    } else {
        line("no advertising consent yet");
    }
    line(banner("EXCEL"));
    line("content rating : " + text("str_content_rating"));
    line("region : " + text("str_country"));
    line("agree : " + text("int_agree"));
    // Only a value equal to 1 counts as true.
    line(std::string("IBA : ") + tf(global("int_iba").toNumber() == 1));
    line("os : " + text("str_os"));
    std::optional<std::string> advertiser;
    // A missing advertiser identifier must not cut the summary short; the caught error leaves it
    // empty and the line says "null".
    try {
        advertiser = AdId::instance()->id();
    } catch (const std::logic_error&) {
    }
    line("advertiser id : " + advertiser.value_or("null"));
    std::optional<std::string> tracking = ac ? ac->getTrackingId() : std::nullopt;
    line("tracking id : " + tracking.value_or("null"));
    // Absent rights and refused rights both read "0".
    line(std::string("installed games write : ") + (rights && rights->write ? "1" : "0"));
    line(std::string("installed games read : ") + (rights && rights->read ? "1" : "0"));
    const bool coppa = flag("int_coppa"), coppaEU = flag("int_coppa_eu"), coppaWR = flag("int_coppa_wr");
    line(std::string("coppa : ") + tf(coppa) + ", coppa eu : " + tf(coppaEU) + ", coppa wr : " + tf(coppaWR));
    // The tags an advert request gets from them (the advert manager's order: EU, US, world).
    line(std::string("tagForUnderAgeOfConsent : ") + tf(coppaEU));
    // The exclusions leave at most one of the three tags true: with coppa and coppa eu both set,
    // only tagForUnderAgeOfConsent is.
    line(std::string("tagForChildDirectedTreatment : ") + tf(!coppaEU && coppa));
    line(std::string("nonPersonalisedAds for the world : ") + tf(!coppaEU && !coppa && coppaWR));
    line(banner("END RESUME"));
}

}  // namespace privacy
