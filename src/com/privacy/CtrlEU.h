#pragma once
// The popup layer and the interpreter of the maker's popup script.
//
// A script is top-level pairs name:'value' (one of them "onStart", a command list run at once;
// the others set properties of the interpreter by path), then "popup_group" and its popups, each
// a brace object of elements, each a brace object of properties in quoted pairs. The scanners are
// in PopupScript.h; what may be set or read by path is in ScriptProperties.h.
//
// Commands (split at ";" and bracket groups): assignments to an element property or a global
// consent value, conditionals "if (a OP b) [list];", the static commands save, goto (a popup,
// "game" or "privacy"), tr and btnMainConsent. The global consent values (GlobalValues) live here
// with their store "lumEU": "defaultSettingsData" (the last script parsed while `int_agree` had no
// value) and "level" (the table). Once the table has been saved or restored, every change is
// written to the store and flushed.
//
// Faults in a script are logged ("[CtrlEU] ...") and skipped, never shown. A fault while commands
// run ends the command text handed to the interpreter (a top-level pair, an element pair, one
// press or one element's frame list). Nesting (command lists inside command lists, popups opened
// while a popup is built) and the work of one run are bounded, so no script can hang or overflow
// the stack: past the bound the rest of that run is skipped with a log line.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "com/privacy/GlobalValues.h"
#include "com/privacy/LumPopup.h"
#include "com/privacy/PopupScript.h"
#include "com/privacy/ScriptProperties.h"
#include "runtime/core/Value.h"
#include "runtime/display/Clip.h"

namespace privacy {

class CtrlEU : public rt::Clip, public Scriptable {
public:
    // The latest interpreter (none before the first or after it is gone); elements run their
    // command lists through it.
    static CtrlEU* INS();

    // Records itself as INS; with `loadPrev` restores the saved script text and the global values.
    explicit CtrlEU(bool loadPrev = true);
    ~CtrlEU() override;

    // The privacy button (opens the privacy panel on a press) and the consent button (hidden at
    // horizontal scale 0; a press runs the consent-button path). The corner menu shows them.
    std::shared_ptr<rt::Clip> btnMainPrivacy;
    std::shared_ptr<rt::Clip> btnMainConsent;
    std::shared_ptr<LumPopup> curPopUp;
    // The script text kept for later starts.
    std::string defaultSettingsData;
    // Design width / design height (the privacy facade sets 1280 / 768).
    double aspectStageWH = 1;

    static inline const std::string DEFAULT_SCRIPT =
        "btnMainConsent.scaleX:'0', onStart:' int_callback=0; int_iba=1; int_age=null; str_country=null; "
        "int_agree=null; int_coppa=0; int_parental_check=0; goto=game;'";
    static inline const std::string SAVE_NAME = "lumEU";

    // What one parse did: a popup of the list opened, the flow ended (goto=game).
    struct ParseResult {
        bool popupOpened = false;
        bool flowEnded = false;
    };
    // Runs a whole script: its top-level pairs, the popup geometry, and (while `int_agree` has no
    // value) its first popup. While `int_agree` has no value the text is kept for later starts
    // (defaultSettingsData and the store) before any of it runs; with `keepText` false that waits
    // for keepParsedText(), so that an answer found to be no script is never kept.
    ParseResult parse(const std::string& text, bool keepText = true);
    void keepParsedText();
    // The brace-object scanner: name and body of each object.
    std::vector<script::Pair> parseObj(std::string_view text) const { return script::braceObjects(text); }
    // Runs a command list.
    void parseCmdList(const std::string& commands);
    // Runs a handler's list (a press, a frame): a fault ends only this run.
    void runHandler(const std::string& commands);
    // The command goto: "game" closes the popups, "privacy" opens the privacy panel, any other
    // text opens the popup of that name.
    void gotoPopup(const std::string& target);
    // Places the popup container.
    void popupXY(int x, double y);

    // The typed read and write of the global consent values.
    rt::Value getVal(std::string_view name) const { return values_.get(name); }
    void setVal(const std::string& name, const rt::Value& value);
    const GlobalValues& values() const { return values_; }

    // The consent report: with `checkCallBackVar` only when `int_callback` is 1. A GET of
    // "consent.php" on the maker's server with every value but `int_from_menu`; a completed
    // request sets `int_callback` to 0 and saves.
    void makeCallbackToServer(bool checkCallBackVar = true);

    // The element registered under a name ("this" is the container); none when absent.
    std::shared_ptr<rt::Node> element(std::string_view name) const;
    bool parsed() const { return parsed_; }
    bool frameLoopRunning() const { return frameLoop_.connected(); }

    const PropertyTable& scriptProperties() const override;

    // Bounds that keep a hostile script finite.
    // Far above what a popup flow needs (a popup of a few dozen elements, lists nested two or
    // three deep), low enough that the worst script ends in a blink.
    static constexpr int kMaxNesting = 32;
    static constexpr int kMaxStepsPerRun = 2000;
    static constexpr size_t kMaxElementsPerPopup = 300;
    static constexpr int kMaxLinesPerRun = 100;

private:
    class Activity;

    void runList(const std::string& commands);
    void runCommand(std::string_view command);
    void assignment(std::string_view text);
    bool staticCommand(std::string_view left, std::string_view right);
    bool condition(std::string_view cond);
    rt::Value valueOf(std::string_view word);
    // The element a word's head names and the rest of the word; no element for a global.
    std::pair<std::shared_ptr<rt::Node>, std::string_view> targetOf(std::string_view word) const;
    void gotoTarget(std::string_view target);
    void spend();
    template <class F>
    void entry(std::string_view what, F&& run);

    void makePopup(const std::string& name);
    void removeCurPopup();
    void registerElement(const std::string& name, std::shared_ptr<rt::Node> el);
    void screenSizeStretch();
    void ensureFrameLoop();
    void ef();

    void save();
    void load();
    void writeTable();
    void afterChange(bool changed);
    void toGame();
    void disposePopups();
    void toPrivacy();
    void showSettings();
    void reloadRights(rt::Event& e);
    void log(const std::string& line);

    std::shared_ptr<rt::Node> bgShadow_;
    std::vector<script::Pair> popups_;
    bool parsed_ = false;
    rt::Connection frameLoop_;
    GlobalValues values_;
    // The table has been saved or restored: changes go to the store from then on.
    bool live_ = false;
    std::vector<std::pair<std::string, std::shared_ptr<rt::Node>>> elements_;
    std::unordered_map<std::string, size_t> elementIndex_;

    int depth_ = 0;
    int steps_ = 0;
    int lines_ = 0;
    // Popups opened and flow ends so far (ParseResult compares them around a parse).
    int popupsOpened_ = 0;
    int flowEnds_ = 0;
    // The text of a parse that waits for keepParsedText().
    std::optional<std::string> textToKeep_;
};

}  // namespace privacy
