#pragma once
// The language picker (symbol "LocComboBoxMc": `flag`, `txt`; frame 1 closed, 2 open). Closed it
// shows the current language's flag and upper-cased name; while the pointer is over it a grid of
// language buttons fades in above it; a tap on a button switches the engine and closes at once.
// The buttons get their names when the picker first opens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "localization/LocLanguage.h"
#include "runtime/core/Event.h"
#include "runtime/display/Clip.h"

namespace localization {

class Localization;
class LocBtnMc;

class McComboBox : public rt::Clip {
public:
    using ChangeLang = std::function<void(const LocLanguage&)>;

    // Builds the picker on the symbol "LocComboBoxMc" (a code-only clip when the symbol is missing).
    static std::shared_ptr<McComboBox> make(Localization* loc, ChangeLang eventChangeLang, int flagColumnNum = 3,
                                            const std::string& alignment = "menuAlignmentCenter");

    McComboBox(Localization* loc, ChangeLang eventChangeLang, int flagColumnNum, std::string alignment);
    ~McComboBox() override;

    // Makes the button of one language in the popup grid.
    void addLang(const LocLanguage& lang);
    // Writes every button's language name (done when the picker first opens).
    void labelButtons();
    // Shows a language on the closed picker.
    void redrawChosenLang(const LocLanguage& lang);

    const std::shared_ptr<rt::Container>& selectPopUp() const { return _selectPopUp; }
    const std::vector<std::shared_ptr<LocBtnMc>>& buttons() const { return _arrBtn; }
    bool selectPopUpShow() const { return _selectPopUpShow; }

private:
    void onOver(rt::Event& e);
    void onOut(rt::Event& e);
    void onFrame();
    void onAdded(rt::Event& e);
    void onRemoved(rt::Event& e);
    void onBtnClick(rt::Event& e);
    void onBtnOver(rt::Event& e);
    void onBtnOut(rt::Event& e);
    static LocBtnMc* buttonOf(rt::Event& e);
    void label(LocBtnMc& btn);

    rt::Weak<Localization> _loc;  // never calls into a destroyed engine
    rt::Connection frameTick_;
    ChangeLang _eventChangeLang;
    int _flagColumnNum;
    std::string _alignment;
    std::shared_ptr<rt::Container> _selectPopUp;
    bool _selectPopUpShow = false;
    bool _labelled = false;
    std::vector<std::shared_ptr<LocBtnMc>> _arrBtn;
};

}  // namespace localization
