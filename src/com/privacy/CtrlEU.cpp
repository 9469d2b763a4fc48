/*
 * Interprets the consent script: parse reads its settings and popup list, makePopup builds one
 * popup from named elements, and command lists from handlers set properties or global values, open
 * other popups or end the flow. Public entries catch script faults and log them, while Activity
 * and spend bound the nesting and the work of one run. The global values live in values_ and reach
 * the store only after a save or a successful load has set live_. toGame closes the flow, and
 * makeCallbackToServer reports the values.
 */
#include "com/privacy/CtrlEU.h"

#include <cctype>
#include <functional>
#include <map>

#include "com/privacy/AdvertConsent.h"
#include "com/privacy/ConsentSummary.h"
#include "com/privacy/IPopupEnterFramable.h"
#include "com/privacy/PrivacyPolicy.h"
#include "com/privacy/elements/LumAge20Btn.h"
#include "com/privacy/elements/LumAge9Btn.h"
#include "com/privacy/elements/LumButton.h"
#include "com/privacy/elements/LumEf.h"
#include "com/privacy/elements/LumParentsTask.h"
#include "com/privacy/elements/LumPicture.h"
#include "com/privacy/elements/LumScroll.h"
#include "com/privacy/elements/LumText.h"
#include "com/privacy/elements/LumVector.h"
#include "runtime/art/Link.h"
#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"
#include "runtime/device/Device.h"
#include "runtime/device/Settings.h"
#include "runtime/input/Events.h"
#include "runtime/net/Net.h"
#include "runtime/store/Store.h"

namespace privacy {

namespace {

// A weak reference, so INS() gives null once the object is gone. The static itself outlives a run,
// hence the hook that clears it.
rt::Weak<CtrlEU>& latest() {
    static rt::Weak<CtrlEU> ins;
    rt::run::onReset(&ins, [] { ins.reset(); });
    return ins;
}

using Factory = std::function<std::shared_ptr<rt::Node>()>;

template <class T>
Factory make() {
    return [] { return std::static_pointer_cast<rt::Node>(std::make_shared<T>()); };
}

// The element classes by the kind prefix of an element's name.
const std::map<std::string, Factory, std::less<>>& elementKinds() {
    static const std::map<std::string, Factory, std::less<>> kinds = {
        {"ctrl", make<LumEf>()},         {"pic", make<LumPicture>()},          {"vec", make<LumVector>()},
        {"txt", make<LumText>()},        {"btn", make<LumButton>()},           {"scroll", make<LumScroll>()},
        {"prtask", make<LumParentsTask>()}, {"agebtns9", make<LumAge9Btn>()}, {"agebtns20", make<LumAge20Btn>()},
    };
    return kinds;
}

// Missing artwork gives an empty clip, so the code that attaches listeners and sets the scale
// needs no null test.
std::shared_ptr<rt::Clip> makeButton(const std::string& symbol) {
    auto clip = rt::art::create<rt::Clip>(symbol);
    if (!clip) clip = std::make_shared<rt::Clip>();
    clip->setName(symbol == "BtnMainPrivacy" ? "btnMainPrivacy" : "btnMainConsent");
    return clip;
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

// One level of interpreter work. The outermost level starts a new run (budget and log lines);
// a level past kMaxNesting is refused with a fault, so recursion through scripts stays bounded.
class CtrlEU::Activity {
public:
    // The refusal comes before the count goes up. A constructor that throws gets no destructor
    // call, so depth_ stays balanced.
    explicit Activity(CtrlEU& c) : c_(c) {
        if (c_.depth_ == 0) {
            c_.steps_ = 0;
            c_.lines_ = 0;
        }
        if (c_.depth_ >= kMaxNesting) throw ScriptFault("commands and popups nested too deeply");
        ++c_.depth_;
    }
    ~Activity() { --c_.depth_; }
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

private:
    CtrlEU& c_;
};

CtrlEU* CtrlEU::INS() { return latest().get(); }

CtrlEU::CtrlEU(bool loadPrev) : defaultSettingsData(DEFAULT_SCRIPT) {
    setName("ctrlEU");
    // The newest object replaces any earlier one as the answer of INS().
    latest() = rt::Weak<CtrlEU>(this);
    if (loadPrev) load();
    btnMainPrivacy = makeButton("BtnMainPrivacy");
    btnMainConsent = makeButton("BtnMainConsent");
    btnMainPrivacy->on(rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { toPrivacy(); }, 0, false, lifeToken());
    btnMainConsent->on(rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { showSettings(); }, 0, false, lifeToken());
    // The button starts hidden; a script shows it with a command such as btnMainConsent=1.
    btnMainConsent->setScaleX(0);
    bgShadow_ = rt::art::create("McBgCover");
    if (!bgShadow_) bgShadow_ = std::make_shared<rt::Clip>();
    bgShadow_->setName("bgShadow");
    curPopUp = std::make_shared<LumPopup>();
    addChild(curPopUp);
    // Lets a script path such as this.x reach the popup clip itself.
    registerElement("this", curPopUp);
    rt::log::trace("CtrEU : showSettings set");
}

CtrlEU::~CtrlEU() = default;

const PropertyTable& CtrlEU::scriptProperties() const {
    static const PropertyTable t = [] {
        PropertyTable p(&clipProperties());
        p.object<CtrlEU>("btnMainPrivacy", [](CtrlEU& c) { return c.btnMainPrivacy; });
        p.object<CtrlEU>("btnMainConsent", [](CtrlEU& c) { return c.btnMainConsent; });
        p.object<CtrlEU>("curPopUp", [](CtrlEU& c) { return c.curPopUp; });
        p.add<CtrlEU>("defaultSettingsData", PropKind::Text, [](CtrlEU& c) { return rt::Value(c.defaultSettingsData); },
                      [](CtrlEU& c, const rt::Value& v) { c.defaultSettingsData = v.text(); });
        p.add<CtrlEU>("aspectStageWH", PropKind::Real, [](CtrlEU& c) { return rt::Value(c.aspectStageWH); },
                      [](CtrlEU& c, const rt::Value& v) { c.aspectStageWH = v.toNumber(); });
        return p;
    }();
    return t;
}

void CtrlEU::log(const std::string& line) {
    // Lines are counted only inside a run. The first one past the limit is replaced by a single
    // notice and later ones vanish, so a faulty script cannot flood the log.
    if (depth_ > 0 && ++lines_ > kMaxLinesPerRun) {
        if (lines_ == kMaxLinesPerRun + 1) rt::log::trace("[CtrlEU] more faults in this run are not logged");
        return;
    }
    rt::log::trace("[CtrlEU] " + line);
}

void CtrlEU::spend() {
    // The count stays above the limit until the next outermost Activity, so after a caught fault
    // each further spend() in the same run throws again and the rest drains away quickly.
    if (++steps_ > kMaxStepsPerRun) throw ScriptFault("the run has done too much work; the rest of it is skipped");
}

template <class F>
void CtrlEU::entry(std::string_view what, F&& run) {
    // Inside a run the fault travels on to the caller's own handler; only the outermost entry
    // turns it into a log line here.
    if (depth_ > 0) {
        run();
        return;
    }
    try {
        run();
    } catch (const ScriptFault& f) {
        log(std::string(what) + ": " + f.what());
    }
}

// ---- parsing ----

CtrlEU::ParseResult CtrlEU::parse(const std::string& text, bool keepText) {
    // Compared with the counters at the end, so the result covers popups opened and flows ended by
    // the onStart commands as well as by parse itself.
    const int popups = popupsOpened_, ends = flowEnds_;
    textToKeep_.reset();
    // The text is a candidate for keeping only while no agreement is recorded. With keepText false
    // it waits in textToKeep_ for a later keepParsedText().
    if (getVal("int_agree").isNone()) {
        textToKeep_ = text;
        if (keepText) keepParsedText();
    }
    entry("parse", [&] {
        Activity a(*this);
        parsed_ = true;
        script::Parts parts = script::split(text);
        for (const auto& pair : script::quotedPairs(parts.top)) {
            // Caught pair by pair, so a bad setting does not stop those after it.
            try {
                spend();
                // onStart holds commands to run; other names are property paths on this object.
                if (pair.name == "onStart") runList(pair.value);
                else setPath(*this, pair.name, rt::Value(pair.value));
            } catch (const ScriptFault& f) {
                log("top-level pair " + inQuotes(pair.name) + ": " + f.what());
            }
        }
        screenSizeStretch();
        // Too short to hold a popup group, so the earlier popup list stays.
        if (parts.group.size() < 2) return;
        auto groups = script::braceObjects(parts.group);
        if (groups.empty()) {
            log("the popup group holds no braces; the earlier popup list stays");
            return;
        }
        popups_ = script::braceObjects(groups.front().value);
        // Asked again because the onStart commands may have set it. The popup list is already
        // replaced, so later goto commands work although nothing opens now.
        if (!getVal("int_agree").isNone()) return;
        try {
            makePopup(popups_.empty() ? std::string() : popups_.front().name);
        } catch (const ScriptFault& f) {
            log("first popup: " + std::string(f.what()));
        }
    });
    return {popupsOpened_ > popups, flowEnds_ > ends};
}

void CtrlEU::keepParsedText() {
    // The candidate is cleared once written, so a second call does nothing.
    if (!textToKeep_) return;
    defaultSettingsData = std::move(*textToKeep_);
    textToKeep_.reset();
    auto store = rt::store::Store::open(SAVE_NAME);
    store.set("defaultSettingsData", defaultSettingsData);
    store.flush();
}

void CtrlEU::screenSizeStretch() {
    if (!stage()) return;
    int sw = rt::device::screenWidth(), sh = rt::device::screenHeight();
    // Guards the division below and a zero aspect ratio.
    if (sw <= 0 || sh <= 0) return;
    double a = static_cast<double>(sw) / sh;
    auto* facade = PrivacyPolicy::current();
    double popupSize = facade ? facade->popupSize : 1;
    curPopUp->setScaleY(curPopUp->scaleY() * popupSize);
    // Corrects the width for a screen whose shape differs from the design. With aspectStageWH 1.5,
    // a 2000 by 1000 screen and scaleY 1, the ratio is 2 and scaleX becomes 0.75.
    curPopUp->setScaleX(curPopUp->scaleY() * (aspectStageWH / a));
    curPopUp->setX(curPopUp->x() * curPopUp->scaleX());
}

// ---- popups ----

void CtrlEU::registerElement(const std::string& name, std::shared_ptr<rt::Node> el) {
    // A repeated name takes over the existing position, so the positions held in elementIndex_
    // stay valid and the order of the list does not change.
    auto it = elementIndex_.find(name);
    if (it != elementIndex_.end()) {
        elements_[it->second].second = std::move(el);
        return;
    }
    elementIndex_.emplace(name, elements_.size());
    elements_.emplace_back(name, std::move(el));
}

std::shared_ptr<rt::Node> CtrlEU::element(std::string_view name) const {
    auto it = elementIndex_.find(std::string(name));
    return it == elementIndex_.end() ? nullptr : elements_[it->second].second;
}

void CtrlEU::removeCurPopup() {
    // The list is moved out and reset before anything is disposed, so a lookup made during
    // dispose() finds only "this". The popup clip goes last, after its elements.
    auto old = std::move(elements_);
    elements_.clear();
    elementIndex_.clear();
    registerElement("this", curPopUp);
    for (auto& [name, el] : old)
        if (name != "this")
            if (auto* e = dynamic_cast<IPopupElement*>(el.get())) e->dispose();
    curPopUp->dispose();
}

void CtrlEU::makePopup(const std::string& name) {
    // Before the first parse there is no popup list to choose from.
    if (!parsed_) return;
    Activity a(*this);
    if (auto* host = parent())
        if (auto self = weak_from_this().lock()) host->addChild(std::static_pointer_cast<rt::Node>(self));
    // The shade is added before the popup so that the popup comes after it in the child order.
    addChild(bgShadow_);
    addChild(curPopUp);
    ensureFrameLoop();
    removeCurPopup();
    const script::Pair* popup = nullptr;
    // The first popup with the name wins when the list holds duplicates.
    for (const auto& p : popups_)
        if (p.name == name) {
            popup = &p;
            break;
        }
    // The previous popup is already cleared here, so an unknown name leaves an empty popup, and
    // popupsOpened_ does not count it.
    if (!popup) {
        log("no popup " + inQuotes(name) + " in the popup list");
        return;
    }
    ++popupsOpened_;
    auto elements = script::braceObjects(popup->value);
    if (elements.size() > kMaxElementsPerPopup) {
        log("popup " + inQuotes(name) + " has " + std::to_string(elements.size()) + " elements; only the first " +
            std::to_string(kMaxElementsPerPopup) + " are built");
        elements.resize(kMaxElementsPerPopup);
    }
    for (const auto& [elName, body] : elements) {
        // Charged outside the inner try: an exhausted budget ends the whole popup here, while a
        // fault in one pair costs only that pair.
        spend();
        auto pairs = script::quotedPairs(body);
        auto prefix = script::prefixOf(elName);
        auto kind = prefix ? elementKinds().find(*prefix) : elementKinds().end();
        if (kind == elementKinds().end()) {
            log("element " + inQuotes(elName) + " of popup " + inQuotes(name) + " is of no known kind; skipped");
            continue;
        }
        auto el = kind->second();
        el->setName(elName);
        curPopUp->addChild(el);
        // Registered before its pairs are applied, so the element can already be found by name
        // while they are set.
        registerElement(elName, el);
        for (const auto& pair : pairs) {
            try {
                spend();
                setPath(*el, pair.name, rt::Value(pair.value));
            } catch (const ScriptFault& f) {
                log("element " + inQuotes(elName) + " pair " + inQuotes(pair.name) + ": " + f.what());
            }
        }
    }
}

void CtrlEU::ensureFrameLoop() {
    // The test keeps repeated popups from adding a second frame handler.
    if (!frameLoop_.connected()) frameLoop_ = onTick([this] { ef(); });
}

void CtrlEU::ef() {
    entry("frame", [&] {
        Activity a(*this);
        // A handler may open another popup and so change elements_ in the middle of the loop. The
        // pass therefore walks its own list of names and weak references.
        std::vector<std::pair<std::string, std::weak_ptr<rt::Node>>> pass;
        pass.reserve(elements_.size());
        for (auto& [name, el] : elements_) pass.emplace_back(name, el);
        for (auto& [name, weak] : pass) {
            auto el = weak.lock();
            // Comparing with the current entry also rejects an element whose name now belongs to a
            // new one.
            if (!el || element(name) != el) continue;  // unregistered meanwhile
            auto* framable = dynamic_cast<IPopupEnterFramable*>(el.get());
            if (!framable || framable->onEf().empty()) continue;
            runHandler(framable->onEf());
        }
    });
}

void CtrlEU::disposePopups() {
    // Stopped first, so no frame handler runs for a popup that is being taken down.
    frameLoop_.disconnect();
    removeCurPopup();
    if (bgShadow_->parent() == this) removeChild(bgShadow_.get());
}

void CtrlEU::popupXY(int x, double y) { curPopUp->setPosition(x, y); }

// ---- commands ----

void CtrlEU::parseCmdList(const std::string& commands) {
    entry("commands", [&] { runList(commands); });
}

void CtrlEU::runHandler(const std::string& commands) {
    std::string copy = commands;  // the handler's text may be replaced while it runs
    try {
        runList(copy);
    } catch (const ScriptFault& f) {
        log("handler: " + std::string(f.what()));
    }
}

void CtrlEU::gotoPopup(const std::string& target) {
    entry("goto " + target, [&] { gotoTarget(target); });
}

// Splits a list into commands and calls itself for each part until one part is left, which runs as
// a command. Each level opens an Activity, so deeply nested brackets meet the nesting limit and
// not the end of the stack.
void CtrlEU::runList(const std::string& commands) {
    Activity a(*this);
    auto parts = script::splitCommands(commands);
    if (!parts) {
        log("a '[' is never closed; the command list does not run");
        return;
    }
    if (parts->size() == 1) {
        runCommand(commands);
        return;
    }
    for (auto part : *parts) runList(std::string(part));
}

// Handles three shapes: a bare assignment, a conditional with its commands in brackets, and a
// bracketed assignment. From if(int_age>=16)[goto=game] the condition is int_age>=16 and the list
// to run is goto=game.
void CtrlEU::runCommand(std::string_view c) {
    spend();
    if (c.empty()) return;
    auto group = script::firstGroup(c, '[', ']');
    if (!group || group->empty()) {
        assignment(c);
        return;
    }
    if (c.find("if") != std::string_view::npos) {
        auto cond = script::firstGroup(c, '(', ')');
        if (cond && condition(*cond)) runList(std::string(*group));
        return;
    }
    assignment(*group);
}

void CtrlEU::assignment(std::string_view text) {
    // The first "=" divides the sides; a text without one is ignored silently.
    size_t eq = text.find('=');
    if (eq == std::string_view::npos) return;
    std::string_view left = script::leftWord(text, eq);
    std::string_view right = script::rightWord(text, eq + 1);
    // Tried before the right side is evaluated, because these commands need the word itself: in
    // goto=game, "game" is a target and not the name of a value.
    if (staticCommand(left, right)) return;
    rt::Value value = valueOf(right);
    // For this.x=10 the element is the popup clip and the path is x; for int_age=10 there is no
    // element, so the global value is set.
    auto [el, path] = targetOf(left);
    if (el) setPath(*el, path, value);
    else setVal(std::string(path), value);
}

// True means the command was dealt with, even when its right side was unusable, and assignment
// then stops.
bool CtrlEU::staticCommand(std::string_view left, std::string_view right) {
    if (left == "save") {
        save();
    } else if (left == "goto") {
        gotoTarget(right);
    } else if (left == "tr") {
        log("\t" + std::string(right) + " = " + valueOf(right).toText());
    } else if (left == "btnMainConsent") {
        double scale = rt::Value::parseNumber(right);
        if (std::isfinite(scale)) btnMainConsent->setScaleX(scale);
        else log("btnMainConsent=" + std::string(right) + ": not a number; the button keeps its scale");
        bool changed = false;
        // Stores the scale the button really has, so a rejected number records the old one.
        values_.setRaw("int_btn_consent", rt::Value(btnMainConsent->scaleX()), &changed);
        afterChange(changed);
    } else {
        return false;
    }
    return true;
}

void CtrlEU::gotoTarget(std::string_view target) {
    // "game" and "privacy" are taken first, so a popup with either name cannot be opened by goto.
    if (target == "game") toGame();
    else if (target == "privacy") toPrivacy();
    else makePopup(std::string(target));
}

// An unknown word before the dot is dropped and the rest is read as a global name. The returned
// path is a view into the given word, whose text must outlive it.
std::pair<std::shared_ptr<rt::Node>, std::string_view> CtrlEU::targetOf(std::string_view word) const {
    size_t dot = word.find('.');
    if (dot == std::string_view::npos) return {nullptr, word};
    std::string_view path = word.substr(dot + 1);
    if (auto el = element(word.substr(0, dot))) return {el, path};
    return {nullptr, path};
}

// The tests go from literals to names. str_EU gives the text EU, cmd_save gives "save;", .5 gives
// a number, and other words are looked up as an element's property or a global value. Since the
// str_ prefix marks a literal, a bare str_country yields "country"; behind a dotted word that
// names no element, the same name reads the global value.
rt::Value CtrlEU::valueOf(std::string_view word) {
    if (word == "true") return true;
    if (word == "false") return false;
    if (!word.empty() && (word[0] == '.' || std::isdigit(static_cast<unsigned char>(word[0]))))
        return rt::Value::parseNumber(word);
    if (startsWith(word, "str_")) return rt::Value(word.substr(4));
    if (startsWith(word, "cmd_")) return rt::Value(std::string(word.substr(4)) + ";");
    auto [el, path] = targetOf(word);
    if (el) return getPath(*el, path);
    return getVal(path);
}

bool CtrlEU::condition(std::string_view cond) {
    // The two-character operators come first; otherwise the ">" in ">=" would match and leave the
    // "=" to the right side.
    static constexpr std::string_view kOps[] = {"==", "!=", ">=", "<=", ">", "<"};
    std::string_view op;
    size_t at = std::string_view::npos;
    for (auto o : kOps) {
        at = cond.find(o);
        if (at != std::string_view::npos) {
            op = o;
            break;
        }
    }
    // A condition without an operator is false, so its commands do not run.
    if (op.empty()) return false;
    rt::Value l = valueOf(script::leftWord(cond, at));
    rt::Value r = valueOf(script::rightWord(cond, at + op.size()));
    // A missing value compares as the word "null". A script can thus test int_age==null, where the
    // right side is itself a lookup that normally finds nothing.
    if (l.isNone()) l = rt::Value("null");
    if (r.isNone()) r = rt::Value("null");
    // Equality compares texts, while the four ordering operators below compare numbers.
    if (op == "==") return l.toText() == r.toText();
    if (op == "!=") return l.toText() != r.toText();
    double a = l.toNumber(), b = r.toNumber();
    if (op == ">=") return a >= b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a < b;
}

// ---- global values and their store ----

void CtrlEU::setVal(const std::string& name, const rt::Value& value) {
    bool changed = false;
    values_.set(name, value, &changed);
    afterChange(changed);
}

void CtrlEU::afterChange(bool changed) {
    // Until live_ is set, changes stay in memory; from then on each real change is written at
    // once, and setting an equal value costs no write.
    if (live_ && changed) writeTable();
}

void CtrlEU::writeTable() {
    auto store = rt::store::Store::open(SAVE_NAME);
    store.set("level", values_.toStore());
    store.flush();
}

void CtrlEU::save() {
    // Makes this save the start of continuous saving, through afterChange.
    live_ = true;
    writeTable();
}

void CtrlEU::load() {
    auto store = rt::store::Store::open(SAVE_NAME);
    // An absent, non-text or empty entry leaves the built-in script in place.
    if (auto text = store.get("defaultSettingsData"); text && text->isText() && !text->asText().empty())
        defaultSettingsData = text->asText();
    if (auto level = store.get("level")) {
        // A table that cannot be read leaves values_ and live_ untouched, so it is not overwritten
        // before an explicit save.
        if (auto table = GlobalValues::fromStore(*level)) {
            values_ = std::move(*table);
            live_ = true;
        } else {
            log("the stored table 'level' of '" + SAVE_NAME + "' is no table; it is not restored");
        }
    }
}

// ---- ends of the flow ----

void CtrlEU::toGame() {
    ++flowEnds_;
    // Marks the report as due only when no mark exists, so a 0 left by a delivered report is not
    // raised again.
    if (getVal("int_callback").isNone()) setVal("int_callback", 1);
    // Stored before the hook runs, so a failure inside the hook does not lose the choices. The
    // popups are taken down after it.
    save();
    if (auto* facade = PrivacyPolicy::current())
        if (auto hook = facade->allFormsClosedFun) hook();
    disposePopups();
}

void CtrlEU::toPrivacy() {
    if (auto* facade = PrivacyPolicy::current()) facade->show(this);
    else log("no privacy facade to show the privacy panel");
}

void CtrlEU::showSettings() {
    // Set on both paths, before a form or popup opens, so the script can tell that the flow began
    // from the menu.
    setVal("int_from_menu", 1);
    if (getVal("int_fundingchoice").toInt32() == 1) {
        log("show consent form from funding choice");
        // Once subscribed, every later end of a consent flow re-reads the rights.
        AdvertConsent::dispatcher().addEventListener(AdvertConsent::COMPLETED, this, &CtrlEU::reloadRights);
        try {
            // The form shows only if the returned status is 3; otherwise the flow completes
            // without it, and the listener above still gets COMPLETED.
            AdvertConsent::instance()->loadConsent(3);
        } catch (const std::logic_error& e) {
            // Before the popups first closed there is no advertising consent yet.
            log(std::string("the consent form cannot open: ") + e.what());
        }
        return;
    }
    log("show consent form normal popup");
    gotoPopup("popup_parents_flag");
}

void CtrlEU::reloadRights(rt::Event&) {
    // Stays empty without a facade or a loader, and the summary then writes both rights as "0".
    std::optional<StorageRights> rights;
    if (auto* facade = PrivacyPolicy::current())
        if (facade->loadStorageRightsFun) rights = facade->loadStorageRightsFun();
    ConsentSummary::log("RESUME CONSENT BUTTON", rights);
}

void CtrlEU::makeCallbackToServer(bool checkCallBackVar) {
    // With the check on, only a value of 1 lets the report go out, so calls after a delivered
    // report return here.
    if (checkCallBackVar && getVal("int_callback").toInt32() != 1) return;
    std::string base = rt::settings().makerServer;
    if (!base.empty() && base.back() != '/') base += '/';
    // The pairs follow a "?"; an empty table leaves the bare address.
    std::string query = values_.reportQuery();
    std::string url = base + "consent.php" + (query.empty() ? std::string() : "?" + query);
    rt::net::Request req;
    req.url = url;
    rt::net::send(
        std::move(req),
        [this](const rt::net::Response& res) {
            // A failed report leaves int_callback as it was, so a later checked call can send it
            // again.
            if (!res.ok()) {
                log("the consent report failed (" + (res.error.empty() ? std::to_string(res.status) : res.error) +
                    "); it stays due");
                return;
            }
            // Clears the due mark only after the server's good answer. The save that follows
            // writes it even when saving was not live before.
            values_.setRaw("int_callback", rt::Value(0));
            save();
        },
        lifeToken());
}

}  // namespace privacy
