#pragma once
// Pictures of the display tree: stage snapshots, drawing a node into a bitmap, PNG files.
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Geometry.h"

namespace rt {
class Node;
class Stage;
}  // namespace rt

namespace rt::render {

// Largest output side accepted for a snapshot or bitmap drawing.
inline constexpr int kMaxOutputSide = 16384;

// The stage stretched to width x height, opaque (drawn on the stage background). On a bad size
// returns nullptr and, when `error` is given, says why.
BitmapDataPtr snapshot(const Stage& stage, int width, int height, std::string* error = nullptr);

// Draws `node` (its subtree, its own alpha, colour transform, filters and mask, but not its own
// position) over the bitmap's pixels through `matrix` (node local space to bitmap pixels).
bool drawToBitmap(const Node& node, BitmapData& target, const Matrix& matrix = {}, std::string* error = nullptr);

// Writes the bitmap as a PNG file (through cairo). False with a message naming the file on failure.
bool savePng(const BitmapData& bitmap, const std::string& path, std::string* error = nullptr);

// snapshot() then savePng().
bool snapshotToPng(const Stage& stage, int width, int height, const std::string& path, std::string* error = nullptr);

}  // namespace rt::render
