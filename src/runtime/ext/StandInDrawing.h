#pragma once
// What the desktop stand-ins draw with: the palette of the art guide and a centred label.
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class Container;
class TextField;
}

namespace rt::ext::palette {
constexpr uint32_t kInk = 0x3D3A4B, kCream = 0xFFF4E0, kSky = 0x8FD3F4, kSea = 0x3FA7D6, kSun = 0xFFD23F,
                   kCoral = 0xFF6B6B, kMint = 0x6BCB77, kRose = 0xF7A1C4, kNight = 0x2E2B3F, kWhite = 0xFFFFFF;
}  // namespace rt::ext::palette

namespace rt::ext {

// A centred, wrapping label that takes no pointer input.
std::shared_ptr<TextField> standInLabel(const std::string& text, double x, double y, double w, double h, double size,
                                        uint32_t color, bool bold);
// A full-stage card: a dim backdrop and a cream panel with a title and a text; it takes every press.
std::shared_ptr<Container> standInCard(const std::string& name, const std::string& title, const std::string& text);
// A wide rounded button with a white caption (220 x 96, its origin at the centre).
std::shared_ptr<Container> standInButton(const std::string& name, const std::string& caption, uint32_t face);

}  // namespace rt::ext
