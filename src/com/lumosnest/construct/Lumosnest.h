#pragma once
// The banner's placeholder: a clip a game screen places where a cross-promotion banner belongs
// (its button `lumosnest_btn` gives the size). On the stage it sets its scale to 1, keeps its
// displayed size on the hidden button and asks the facade for a banner of that size inside itself,
// "horizontal" when wider than high, with the icon area and thumb size of that type's reference
// box scaled to it; off the stage it takes the banner down.
#include <map>
#include <memory>
#include <string>

#include "runtime/display/Clip.h"

namespace com::lumosnest::construct {

class Lumosnest : public rt::Clip {
public:
    static inline const std::string SYMBOL = "Lumosnest";

    // A reference box, in the symbol's units.
    struct Box {
        double b_w, b_h, c_x, c_y, c_w, c_h, t_s;
    };
    static constexpr Box VERTICAL{300, 780, 18, 28, 264, 742, 242};
    static constexpr Box HORIZONTAL{780, 300, 20, 20, 742, 264, 242};

    Lumosnest();
    ~Lumosnest() override;

    // Repeats the sizing and the banner request (nothing in the game calls it).
    void show();
    // Takes the banner down (errors ignored).
    static void hide();
    // The placeholder registered under `mc`'s name (placeholders register under their parent's).
    static std::shared_ptr<Lumosnest> getInstance(const rt::Node& mc);
    void setVisible(bool v);

    const std::string& type() const { return _type; }

private:
    void onAdded(rt::Event& e);
    void onRemoved(rt::Event& e);
    void start();
    void measure();
    void request();

    std::string _type = "horizontal";
    double _w = 0, _h = 0;
    rt::Connection added_, removed_;
    static std::map<std::string, std::weak_ptr<Lumosnest>>& registry();
};

}  // namespace com::lumosnest::construct
