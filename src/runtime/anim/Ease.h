#pragma once
// Easing curves: functions from progress 0..1 to eased progress. Every named curve maps 0 to 0 and
// 1 to 1 exactly; back and elastic overshoot in between. Inputs outside 0..1 are clamped.
#include <functional>
#include <string>
#include <string_view>

namespace rt::anim {

using Ease = std::function<double(double)>;

namespace ease {
double linear(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double cubicIn(double t);
double cubicOut(double t);
double cubicInOut(double t);
double quartIn(double t);
double quartOut(double t);
double quartInOut(double t);
double quintIn(double t);
double quintOut(double t);
double quintInOut(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double expoIn(double t);
double expoOut(double t);
double expoInOut(double t);
double circIn(double t);
double circOut(double t);
double circInOut(double t);
double backIn(double t);  // overshoot 1.70158
double backOut(double t);
double backInOut(double t);
double elasticIn(double t);  // amplitude 1, period 0.3
double elasticOut(double t);
double elasticInOut(double t);
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);
}  // namespace ease

// Quadratic ease-out: what a tween uses when it is given no easing.
Ease defaultEase();

// Looks a curve up by its "Family.easeKind" name as art and scripts write it: families Linear, None,
// Quad, Regular (= Quad), Cubic, Quart, Quint, Strong (= Quint), Sine, Expo, Circ, Back, Elastic,
// Bounce; kinds easeIn, easeOut, easeInOut, easeNone (linear families only). Case does not matter.
// An unknown name returns an empty Ease and, when `error` is given, a message naming it.
Ease easeByName(std::string_view name, std::string* error = nullptr);
// As easeByName, but an unknown name is logged and gives the default easing.
Ease easeOrDefault(std::string_view name);

}  // namespace rt::anim
