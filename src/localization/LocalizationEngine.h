#pragma once
// What the two string-table engines (Localization and the cross-promotion library's LocalizationLum)
// share: the language list, the choice of the language at start and the stored language, and the
// setting and fitting of texts with their redraw lists.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localization/LocLanguage.h"
#include "localization/LocalizationDictionary.h"
#include "runtime/core/Object.h"

namespace rt {
class TextField;
struct TextFormat;
}  // namespace rt

namespace localization {

class LocalizationEngine : public LocalizationDictionary, public rt::Object {
public:
    static inline const std::string MENU_ALIGNMENT_LEFT = "menuAlignmentLeft";
    static inline const std::string MENU_ALIGNMENT_CENTER = "menuAlignmentCenter";
    // The language store shared by every table object of both engines.
    static inline const std::string STORE_NAME = "localization";
    static inline const std::string STORE_KEY = "loc";
    // The file code of the chosen entry, so that entries sharing a short code come back as chosen.
    static inline const std::string STORE_KEY_FILE = "locFile";
    // Margin of the wrap test.
    static constexpr int WIDTH_MARGIN = 0;
    // Fitting tries at most this many sizes, one point apart, below the start size.
    static constexpr int kMaxFitPasses = 100;

    // Case rules.
    const std::string CASE_UP{"caseUp"};
    const std::string CASE_LOW{"caseLow"};
    const std::string CASE_UP_FIRST{"caseUpFirst"};
    const std::string CASE_UP_FIRST_ALL{"caseUpFirstAll"};
    const std::string CASE_NO{"caseNo"};

    ~LocalizationEngine() override;

    // Chooses the language (stored entry, stored code, the OS language, else the first entry) and
    // switches to it.
    void loadCookiesOrUseOSlangOrSetDefault();

    // Sets a field from a key, fitted to its box and line limit; the field always shows the key of
    // its first call and is re-rendered at every switch of language.
    void locText(const std::shared_ptr<rt::TextField>& tf, const std::string& dicKey, int maxLine = 3,
                 bool setY = true, const std::string& toCase = "caseNo", bool toCenter = true);
    // Fits a given text into a field (bold, shrunk point by point, the language's size offset added).
    // The field takes the language tag of the text: `language` when given (a text in a language of
    // its own, such as a language's name in the picker; remembered with the area), else the current
    // language's.
    void writeInArea(const std::shared_ptr<rt::TextField>& tf, const std::string& str, int maxLine = 1,
                     int size = -1, bool toCenter = true, bool setY = true, bool fromLoc = false,
                     const std::string& language = {});
    // Re-renders every field set through locText, then re-fits the areas.
    void redrawTextFieldsText();
    // Re-fits every field set directly through writeInArea.
    void redrawAreas();

    const std::vector<LocLanguage>& languages() const { return _arrLang; }
    // The current language; none before the first choice.
    const std::optional<LocLanguage>& langNow() const { return _langNow; }
    // Fields remembered for re-rendering (expired ones are dropped at the next redraw).
    size_t redrawListSize() const { return _redrawList.size(); }
    size_t redrawListAreasSize() const { return _redrawListAreas.size(); }
    // Sizes laid out and measured by the last fit (each one a pass of the engine's own wrap).
    int fitPasses() const { return _fitPasses; }

protected:
    // Writes `traceLine` and fills the size offsets.
    explicit LocalizationEngine(const std::string& traceLine);

    // Registers one language; `txtFile` names its data file resource ("LocalizationGAMETITLE_EN"),
    // whose last "_" part is the entry's file code.
    void addLanguage(const std::string& txtFile, const std::string& iconLabel, const std::string& shortCode,
                     const std::string& longName);
    // Switches to a language: store, parse, re-render, show.
    void changeLang(const LocLanguage& lang);

    // Hooks of the engine with a picker.
    virtual void languageAdded(const LocLanguage&) {}
    virtual void showChosenLang(const LocLanguage&) {}

    // The size offset of the current language (0 when there is none).
    int sizeAdditive() const;
    // The line count of the field's text under the engine's own wrap (with the width factor
    // _dSclX); leaves the wrapped text in the field.
    int claclLen(rt::TextField& tf, const rt::TextFormat& fmt);

    std::vector<LocLanguage> _arrLang;
    std::optional<LocLanguage> _langNow;
    double _dSclX = 1;
    int _fitPasses = 0;
    std::map<std::string, int> _langSizeAdditive;

private:
    struct TextParams {
        std::string key;
        int centre = 0;
        int maxLine = 1;
        std::string toCase;
        int startSize = 0;
        bool toCenter = true;
    };
    struct AreaParams {
        double centre = 0;
        int maxLine = 1;
        int startSize = 0;
        bool toCenter = true;
        std::string language;  // the tag given at the first call; empty: the current language's
    };
    struct TextEntry {
        std::weak_ptr<rt::TextField> tf;
        std::optional<TextParams> params;
    };
    struct AreaEntry {
        std::weak_ptr<rt::TextField> tf;
        std::optional<AreaParams> params;
    };

    std::optional<std::string> loadCookies() const;
    std::optional<std::string> loadCookiesFile() const;
    void saveCookies(const std::string& langNow, const std::string& fileCode);
    static std::string upFirstCase(const std::string& text, bool onlyFirst = false);
    std::string applyCase(const std::string& text, const std::string& toCase) const;
    // Horizontal over vertical scale of the field's transform to the stage (1 when not finite).
    static double ratioOf(const rt::TextField& tf);

    TextEntry* findText(const rt::TextField* tf);
    AreaEntry* findArea(const rt::TextField* tf);

    std::vector<TextEntry> _redrawList;
    std::vector<AreaEntry> _redrawListAreas;
};

}  // namespace localization
