#pragma once
// Colour and geometry functions of the privacy library. The popup elements use the tint
// (setColorHex); the other members are kept with it as the library has them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace rt {
class Node;
}

namespace privacy {

class GM {
public:
    // Red, green and blue multipliers of the object's colour transform from the low 24 bits of
    // `color`; alpha and offsets stay.
    static void setColorHex(rt::Node& object, uint32_t color);
    static void setColor(rt::Node& object, int r, int g, int b);
    // The multiplier for a channel value: x * 100 / 255 to the nearest whole number, / 100.
    static double colorHex(double x);
    static std::array<int, 3> HEXtoRGB(uint32_t color);
    static uint32_t RGBToHEX(int r, int g, int b);

    // Hue in degrees, saturation and value 0..1 (hexcone model).
    static std::array<double, 3> RGBtoHSV(uint32_t color);
    // Channels 0..255; a hue of 360 or more gives black.
    static std::array<int, 3> HSVtoRGB(double h, double s, double v);
    static int midHueColor(double from, double to);
    static int rotationF(double from, double to);
    // One step of the object's tint from `now` towards `need`; the new colour.
    static uint32_t updCol(rt::Node& object, uint32_t now, uint32_t need);
    static uint32_t middleCol(uint32_t now, uint32_t need);
    static void setRandomColor(rt::Node& object);

    static rt::Value choose(const std::vector<rt::Value>& values);
    static int pdis2(int x1, int y1, int x2, int y2);
    static int pdis(double x1, double y1, double x2, double y2);
    static int pdir(double x1, double y1, double x2, double y2);
    static void shuffle(std::vector<rt::Value>& list);
    // The stage's pointer against the object (by shape when `shapeFlag`); false without one.
    static bool hitM(const rt::Node* object, bool shapeFlag = true);
    static bool fadeIn(rt::Node& object, double step, double scale = 0);
    static bool fadeOut(rt::Node& object, double step, double scale = 0);
};

// A colour as a script writes it for a tint: "#" and hexadecimal digits, "0x" and hexadecimal
// digits, or a decimal number, read as an unsigned 32-bit number; a text that is no number gives 0.
uint32_t colorFromText(const std::string& text);

}  // namespace privacy
