// The loading screen labels itself in the player's language, each text on one line within its box.
#include "adverts/AdvertTestSupport.h"

#include "localization/LocalizationGAMETITLE.h"
#include "runtime/store/Store.h"

namespace {

using namespace advtest;
using localization::LocalizationGAMETITLE;

TEST_F(ManagerRun, TheLoadingScreenLabelsItselfInEveryLanguage) {
    start();
    // A copy, because resetInstance() in the loop drops the instance the list came from.
    const auto languages = LocalizationGAMETITLE::instance()->languages();
    ASSERT_EQ(languages.size(), 27u);
    for (const auto& lang : languages) {
        SCOPED_TRACE(lang.fileCode);
        {
            // The inner scope closes the store once both keys are flushed, before the table is
            // made again and reads them.
            auto store = rt::store::Store::open(LocalizationGAMETITLE::STORE_NAME);
            store.set(LocalizationGAMETITLE::STORE_KEY, lang.short_);
            store.set(LocalizationGAMETITLE::STORE_KEY_FILE, lang.fileCode);
            store.flush();
        }
        // The language is picked when the instance is made, so without the reset each round would
        // keep the first one.
        LocalizationGAMETITLE::resetInstance();
        auto table = LocalizationGAMETITLE::instance();
        ASSERT_EQ(table->langNow()->fileCode, lang.fileCode);
        auto screen = rt::art::create<adverts::Loading>(adverts::Loading::SYMBOL);
        ASSERT_TRUE(screen);
        h->stage().addChild(screen);
        // Lets the screen label its fields before they are read.
        h->tick();
        EXPECT_EQ(screen->LocalizationClass, "LocalizationGAMETITLE");
        struct Field {
            std::shared_ptr<rt::TextField> field;
            std::string key;
        };
        // The keys serve only to name the failing field in the trace.
        for (const auto& f : {Field{screen->loading(), table->IDS_TR_LOADING}, Field{screen->wait(), table->IDS_TR_PLEASE_WAIT}}) {
            SCOPED_TRACE(f.key);
            ASSERT_TRUE(f.field);
            EXPECT_FALSE(f.field->text().empty());
            EXPECT_EQ(f.field->text().find("!!!"), std::string::npos) << f.field->text();
            EXPECT_EQ(f.field->numLines(), 1) << f.field->text();
            // A single line can still be wider than its box, so the width is checked as well.
            EXPECT_LE(f.field->textWidth(), f.field->boxWidth()) << f.field->text();
            EXPECT_TRUE(f.field->allGlyphsFound()) << f.field->text();
        }
        screen->removeFromParent();
    }
}

}  // namespace
