#pragma once
// The privacy facade: one object per run, made at the first read of INS. It holds the library's
// settings (the consent gate sets them first), makes and places the popup interpreter, obtains the
// popup script (from the maker's server, the copy saved on an earlier run, or the built-in
// default script) and is the road to the global consent values, the consent report and the two
// main buttons. The same object is the privacy-policy panel (the artwork McPolicy: the text `txt`,
// the thumb `btnScroll`, the close button `btnClose`) and owns the EU bottom bar.
//
// Script loading: a returning user (`int_agree` 1) runs the saved script again; anyone else asks
// the server ("consent.php?&application_id=...&os=...", both values percent-encoded). The first
// source wins: the answer, an error (the default script at once and one report of its values), or
// 150 frame ticks without an answer (the default script). An answer with a status outside 2xx takes
// the error path; an answer that neither opens a popup nor ends the flow is no script (the game goes
// on as for an empty answer), and nothing of it is kept.
//
// The privacy text ("privacy.mobile.html") is asked for at construction and retried every 240
// ticks, at most 5 times, while the panel shows the please-connect message; a text under 3,000
// characters is unusable and never replaces a usable one that is shown. The last usable text is
// cached in "privacyPolicyCorvalane/privacypolicy.ptx" (a stored text record).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "com/privacy/PlatformPrivacy.h"
#include "com/privacy/StorageRights.h"
#include "runtime/core/Value.h"
#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"
#include "runtime/net/Net.h"

namespace privacy {

class CtrlEU;
class PrivacyBottomBar;

class PrivacyPolicy : public rt::Clip {
public:
    static inline const std::string SYMBOL = "McPolicy";
    // The facade; the first read of a run makes it.
    static std::shared_ptr<PrivacyPolicy> INS();
    // The facade when it has been made, else none (no side effects).
    static PrivacyPolicy* current();

    // Builds the panel, the platform probe and the bottom bar, and starts the privacy text.
    // The program reaches the object only through INS.
    PrivacyPolicy();
    ~PrivacyPolicy() override;

    // ---- settings (the consent gate sets them before init) ----
    double popupSize = 1;
    std::function<void()> allFormsClosedFun;
    std::function<void()> severStringLoaded;
    bool btnConfigMagnetCorner = false;
    double btnConfigSize = 1;
    int btnConfigBorder = 5;
    bool show_EUbar = false;
    int DEBUG = 0;
    int DEBUG_POPUP_ALWAYS_ASK_AGE = 0;
    int DEBUG_TRACE_ALLPARM_EVERYFORM = 0;
    // When it holds a text, a completed script request parses it in place of the server's answer.
    std::optional<std::string> DEBUG_POPUPS_DATA;
    // The cross-promotion library's installed-games store, which the interpreter asks to re-read its
    // rights after the consent form reopens: the rights afterwards, none while there is no store.
    // The consent gate wires it; unset, there is no store.
    std::function<std::optional<StorageRights>()> loadStorageRightsFun;

    static constexpr int POPUP_REQUST_DELAY = 150;
    static inline const std::string BUILT_IN_SCRIPT =
        "btnMainConsent.scaleX:'0', onStart:' int_callback=0; int_iba=1; int_age=null; str_country=null; "
        "int_agree=null; int_coppa=0; int_coppa_eu=0; int_parental_check=0; goto=game;'";

    // Makes the interpreter (once), adds it as the host's topmost child, scales it by
    // stageHeight / 768, puts it at the stage's centre, and obtains the script.
    void init(const std::shared_ptr<rt::Container>& host, int stageWidth, int stageHeight);
    const std::shared_ptr<CtrlEU>& ctrlEU() const { return ctrlEU_; }
    const PlatformPrivacy& platform() const { return platform_; }
    // A script has been taken (the server's, the saved one, or the default script).
    bool scriptTaken() const { return !popupDataFromServer_.empty(); }
    // Frame ticks the script watcher has counted.
    int popupRequestDelay() const { return popupRequestDelay_; }

    // A global consent value read through the facade of this run (no value without one), and
    // whether it is set and non-zero.
    static rt::Value global(const std::string& name);
    static bool globalFlag(const std::string& name);

    // No value and no effect while there is no interpreter.
    rt::Value getGlobalValue(const std::string& name) const;
    void setGlobalValue(const std::string& name, const rt::Value& value);
    void makeCallbackToServer(bool checkCallBackVar = true);
    std::shared_ptr<rt::Clip> btnMainPrivacy() const;
    std::shared_ptr<rt::Clip> btnMainConsent() const;

    // ---- the privacy-policy panel ----
    static constexpr int CALL_TRY_EVERY_SEC = 240;  // frame ticks between retries
    static constexpr int CALL_TRY_MAX = 5;
    static constexpr int MIN_TEXT_LEN = 3000;
    static inline const std::string TXT_PLEASE_CONNECT = "Please connect to Internet to read our Privacy Rules";
    static constexpr uint32_t LINK_COLOR = 0xFF9715;
    static inline const std::string DIRECTORY = "privacyPolicyCorvalane";

    // Puts the panel on top of the stage of `display`, centred, scaled stage height / 768.
    void show(rt::Node* display);
    void hide();
    void disposeScrolling();
    void disposeLoading();
    std::shared_ptr<rt::TextField> txt() const { return txt_; }
    std::shared_ptr<rt::Clip> btnScroll() const { return btnScroll_; }
    std::shared_ptr<rt::Clip> btnClose() const { return btnClose_; }
    int txtYs() const { return txtYs_; }
    int txtYm() const { return txtYm_; }
    int callCount() const { return callCount_; }
    bool loadingWatched() const { return loadingWatcher_.connected(); }

    // ---- the EU bottom bar ----
    // Asks the cookie endpoint and shows the bar on `host` when the answer allows.
    void EUzone(const std::shared_ptr<rt::Clip>& host, int barHeight = 0);
    void hideBar();
    // Stores "1" in "agree.ptx".
    void saveAgree();
    const std::shared_ptr<PrivacyBottomBar>& bottomBar() const { return bottomBar_; }

    // The clean-up and cut a text from the server gets before it is shown: 500 passes, each
    // removing the first two consecutive blanks and the first tab, turning the first
    // "<br /><br />" into "<br />" and removing the first "<br />"; then the part from the first
    // "<body>" to the first "</body>" after it (both kept; from the start / to the end without them).
    static std::string cleanHtml(std::string text);

private:
    void buildPanel();
    // Script loading.
    void loadPopupSettings();
    void loadPopupData();
    void onPopupAnswer(const rt::net::Response& res);
    void popupLoadFailed(const std::string& why);
    void efPopup();
    void loadDefaultGlobVar();
    void closePopupRequest();
    // The privacy text.
    void startPrivacyText();
    void getTextFromHtml();
    void updText(const std::optional<std::string>& text, bool fromHtml = true);
    void efLoadingTextFromServer();
    void placeThumb();
    void efTextScrolling();
    void hndDown(rt::Event& e);
    void hndUp(rt::Event& e);
    // Files of the library: "privacyPolicyCorvalane/<name>" in application storage.
    static std::string getStoragePlace(const std::string& name);
    static bool saveString(const std::string& text, const std::string& name);
    static std::optional<std::string> loadString(const std::string& name);
    // "<makerServer>/<path>".
    static std::string serverUrl(const std::string& path);

    PlatformPrivacy platform_;
    std::shared_ptr<CtrlEU> ctrlEU_;
    std::weak_ptr<rt::Container> root_;
    std::shared_ptr<PrivacyBottomBar> bottomBar_;
    int barHeight_ = 150;

    // Script loading.
    int popupRequestDelay_ = 0;
    std::string popupDataFromServer_;
    std::optional<rt::net::RequestId> popupLoader_;
    rt::Connection popupWatcher_;

    // Panel.
    std::shared_ptr<rt::TextField> txt_;
    std::shared_ptr<rt::Clip> btnScroll_;
    std::shared_ptr<rt::Clip> btnClose_;
    int txtYs_ = 0;
    int txtYm_ = 0;
    bool press_ = false;
    double lastMouseY_ = 0;
    bool inited_ = false;
    int callDelay_ = CALL_TRY_EVERY_SEC;
    int callCount_ = 0;
    // A usable text is on show (an unusable answer never replaces it).
    bool usableShown_ = false;
    rt::Weak<rt::Clip> par_;
    int parFrm_ = 0;
    rt::Connection loadingWatcher_;
    rt::Connection scroller_;
    rt::Connection panelDown_;
    rt::Connection stageUp_;
};

}  // namespace privacy
