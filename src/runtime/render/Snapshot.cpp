/*
 * Turns a stage or a node into pixels, and a bitmap into a PNG file. `wrap` lends a bitmap's own
 * memory to cairo, so what cairo draws lands in the bitmap without a copy back; each surface is
 * flushed or written out and then destroyed before the function returns. A stage picture is drawn
 * by a temporary renderer with its shape cache off, while a single node goes through the shared
 * one. Problems are logged and put in the optional `error` by `fail`.
 */
#include "runtime/render/Snapshot.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace rt::render {

namespace {
// Returns false whatever happens, so a bool function can report and leave in one statement;
// functions that return a pointer call it and then return nullptr themselves.
bool fail(std::string* error, const std::string& msg) {
    log::rt("render", msg);
    if (error) *error = msg;
    return false;
}

// A cairo surface over the bitmap's own pixels (drawing into it changes the bitmap).
cairo_surface_t* wrap(BitmapData& bd, bool opaqueFormat) {
    cairo_format_t fmt = opaqueFormat ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    // The bitmap's rows must be laid out just as cairo wants them, because the pixels are shared
    // and not converted.
    if (bd.width() <= 0 || bd.height() <= 0 || bd.stride() != cairo_format_stride_for_width(fmt, bd.width()))
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_for_data(bd.data(), fmt, bd.width(), bd.height(), bd.stride());
    // On failure cairo hands back an error surface, not null, and that too has to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

bool sizeOk(int w, int h, std::string* error, const char* what) {
    if (w >= 1 && h >= 1 && w <= kMaxOutputSide && h <= kMaxOutputSide) return true;
    return fail(error, std::string(what) + ": size " + std::to_string(w) + "x" + std::to_string(h) +
                           " is outside 1.." + std::to_string(kMaxOutputSide));
}
}  // namespace

BitmapDataPtr snapshot(const Stage& stage, int width, int height, std::string* error) {
    if (!sizeOk(width, height, error, "snapshot")) return nullptr;
    uint32_t bg = stageBackground(stage);
    // The background colour has no alpha byte, so full alpha is added: 0x336699 becomes
    // 0xFF336699.
    auto bd = std::make_shared<BitmapData>(width, height, false, 0xFF000000u | bg);
    cairo_surface_t* s = wrap(*bd, false);
    if (!s) {
        fail(error, "snapshot: cannot make a drawing surface");
        return nullptr;
    }
    cairo_t* cr = cairo_create(s);
    // Drawn plainly by a renderer of its own, so a snapshot shows the stage as it is whatever the
    // window's renderer has cached (and comes out the same on every build).
    Renderer plain;
    plain.setShapeCache(false);
    plain.drawStage(cr, stage, width, height);
    cairo_destroy(cr);
    // Finishes any pending drawing into the shared pixels before the bitmap is handed on.
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    return bd;
}

bool drawToBitmap(const Node& node, BitmapData& target, const Matrix& matrix, std::string* error) {
    if (!sizeOk(target.width(), target.height(), error, "drawToBitmap")) return false;
    cairo_surface_t* s = wrap(target, false);
    if (!s) return fail(error, "drawToBitmap: cannot draw into this bitmap");
    cairo_t* cr = cairo_create(s);
    // This is the shared renderer, so call this on the loop thread only.
    defaultRenderer().draw(cr, node, matrix);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    return true;
}

bool savePng(const BitmapData& bitmap, const std::string& path, std::string* error) {
    if (path.empty()) return fail(error, "savePng: no file name given");
    if (bitmap.width() <= 0 || bitmap.height() <= 0) return fail(error, "savePng " + path + ": the bitmap is empty");
    // cairo only reads the pixels here.
    cairo_surface_t* s = wrap(const_cast<BitmapData&>(bitmap), !bitmap.transparent());
    if (!s) return fail(error, "savePng " + path + ": cannot read the bitmap");
    // Written beside the target and renamed into place, so a failed write never leaves half a file.
    std::string tmp = path + ".part";
    cairo_status_t st = cairo_surface_write_to_png(s, tmp.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        // The cleanup result is ignored, so the message still gives cairo's reason.
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return fail(error, "savePng " + path + ": " + cairo_status_to_string(st));
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return fail(error, "savePng " + path + ": cannot move the file into place");
    }
    return true;
}

bool snapshotToPng(const Stage& stage, int width, int height, const std::string& path, std::string* error) {
    BitmapDataPtr bd = snapshot(stage, width, height, error);
    if (!bd) return false;
    return savePng(*bd, path, error);
}

}  // namespace rt::render
