/*
 * Tells the art runtime which child names the privacy clips' artwork must contain. Each list of
 * names is wrapped in a contract and handed over with the symbol it applies to; numbered buttons
 * are generated by a helper instead of written out. BtnConfig alone is also linked to a class
 * here.
 */
#include "com/privacy/PrivacyClasses.h"

#include <string>
#include <vector>

#include "com/privacy/BtnConfig.h"
#include "com/privacy/LumPicBase.h"
#include "com/privacy/PrivacyBottomBar.h"
#include "com/privacy/PrivacyPolicy.h"
#include "runtime/art/Link.h"

namespace privacy {

namespace {

// The buttons b0 .. b(count-1), each with its label `txt`.
void addButtons(std::vector<std::string>& children, int count) {
    // A count of 2 appends b0, b0.txt, b1 and b1.txt; the dot leads to a child inside the button.
    for (int i = 0; i < count; ++i) {
        children.push_back("b" + std::to_string(i));
        children.push_back("b" + std::to_string(i) + ".txt");
    }
}

rt::art::ArtContract children(std::vector<std::string> names) {
    rt::art::ArtContract c;
    c.children = std::move(names);
    return c;
}

}  // namespace

void registerPrivacyClasses() {
    rt::art::link<BtnConfig>(BtnConfig::SYMBOL);
    rt::art::expectArt(PrivacyPolicy::SYMBOL, children({"txt", "btnScroll", "btnClose", "txtWindow"}));
    rt::art::expectArt(PrivacyBottomBar::SYMBOL, children({"bg", "txt", "link", "btnOk", "btnOk.txt"}));
    rt::art::expectArt("McScroll", children({"btnUp", "btnDown", "txt"}));
    std::vector<std::string> task = {"txt_task", "txt_X", "txt_wrong"};
    addButtons(task, 6);
    rt::art::expectArt("McParentsTask", children(task));
    std::vector<std::string> grid = {"bb", "bb.txt", "txt_age"};
    addButtons(grid, 20);
    rt::art::expectArt("McAge20", children(grid));
    std::vector<std::string> keys = {"bb", "bb.txt", "txt_age"};
    // The count is the number of buttons, so 10 ends at b9.
    addButtons(keys, 10);
    rt::art::expectArt("McAge9", children(keys));
    // An empty contract names no children.
    for (const char* symbol : {"BtnMainPrivacy", "BtnMainConsent", "McBgCover"}) rt::art::expectArt(symbol, {});
    for (const auto& name : LumPicBase::pictureNames()) rt::art::expectArt(name, {});
    for (const auto& name : LumPicBase::vectorNames()) rt::art::expectArt(name, {});
}

}  // namespace privacy
