#include "Window.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/display/Bitmap.h"
#include "runtime/input/Input.h"
#include "runtime/render/Frame.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Snapshot.h"

namespace app {

namespace {
rt::Point toStage(rt::Stage& stage, int x, int y) { return stage.outputToStage({double(x), double(y)}); }

// SDL's drivers that show nothing: with no display SDL falls back to them, and the game would run
// unseen. They are used only when asked for by name (SDL_VIDEODRIVER).
bool invisibleDriver(const char* name) {
    if (!name) return true;
    for (const char* d : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(name, d) == 0) return true;
    return false;
}

// Draws the stage straight into the window's own pixels when they are 32-bit xRGB (what cairo draws),
// else into a frame that SDL converts. Returns false when the window has no surface.
// `kept`: the window's pixels are still those of the last draw (nothing exposed or resized since).
bool drawInto(SDL_Window* win, rt::Stage& stage, rt::render::Frame& fallback, bool kept) {
    SDL_Surface* ws = SDL_GetWindowSurface(win);
    if (!ws) return false;
    const Uint32 fmt = ws->format->format;
    if (fmt == SDL_PIXELFORMAT_RGB888 || fmt == SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0) return false;
        cairo_surface_t* cs = cairo_image_surface_create_for_data(static_cast<unsigned char*>(ws->pixels),
                                                                  CAIRO_FORMAT_RGB24, ws->w, ws->h, ws->pitch);
        if (cairo_surface_status(cs) == CAIRO_STATUS_SUCCESS) {
            cairo_t* cr = cairo_create(cs);
            rt::render::defaultRenderer().setTargetKept(kept);
            rt::render::defaultRenderer().drawStage(cr, stage, ws->w, ws->h);
            cairo_destroy(cr);
            cairo_surface_flush(cs);
        }
        cairo_surface_destroy(cs);
        if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
        return true;
    }
    fallback.resize(ws->w, ws->h);
    fallback.render(stage);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(fallback.pixels()), fallback.width(),
                                                          fallback.height(), 32, fallback.stride(),
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!src) return false;
    SDL_BlitSurface(src, nullptr, ws, nullptr);
    SDL_FreeSurface(src);
    return true;
}

// What the window's surface holds now, as an opaque bitmap.
bool saveWindow(SDL_Window* win, const std::string& path) {
    SDL_Surface* ws = SDL_GetWindowSurface(win);
    if (!ws) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(ws, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    rt::BitmapData bmp(argb->w, argb->h, false);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) bmp.setPixel32(x, y, row[x] | 0xFF000000u);
    }
    SDL_FreeSurface(argb);
    std::string err;
    if (!rt::render::savePng(bmp, path, &err)) {
        rt::log::trace("[app] " + err);
        return false;
    }
    return true;
}
}  // namespace

DisplayOpening::DisplayOpening()
    : worker_([this] {
          status_ = SDL_InitSubSystem(SDL_INIT_VIDEO);
          if (status_ != 0) error_ = SDL_GetError();  // SDL keeps errors per thread
      }) {}

DisplayOpening::~DisplayOpening() {
    if (worker_.joinable()) worker_.join();
    if (!taken_ && status_ == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DisplayOpening::take(std::string& error) {
    if (worker_.joinable()) worker_.join();
    taken_ = true;
    if (status_ != 0) error = error_;
    return status_ == 0;
}

int runWindow(rt::Runtime& runtime, const WindowOptions& options, std::string& error, DisplayOpening* display) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = asked && *asked;
    std::string why;
    if (display ? !display->take(why) : SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (!display) why = SDL_GetError();
    } else if (!driverAsked && invisibleDriver(SDL_GetCurrentVideoDriver()))
        why = std::string("none found (SDL fell back to its '") + SDL_GetCurrentVideoDriver() + "' driver)";
    if (!why.empty()) {
        error = "cannot open a display: " + why +
                " (is DISPLAY set? the game needs a graphical session, or run it under xvfb-run)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    // The window's pixels stay in memory we draw into; SDL would otherwise put a GL texture behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* win = SDL_CreateWindow("Washday", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                       options.height, flags);
    if (!win) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    rt::render::Frame fallback;  // only for windows whose pixels are not 32-bit xRGB
    SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    SDL_Cursor* hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    bool handShown = false;
    auto& app = rt::Application::instance();

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0;  // wall time not yet turned into ticks, ms
    int frames = 0;
    bool quit = false, drawn = false, exposed = true;
    SDL_Event ev;
    bool pending = false;  // `ev` holds an event taken while waiting
    while (!quit && !app.exitRequested() && runtime.running()) {
        rt::Stage& stage = runtime.stage();
        int winW = 0, winH = 0;
        SDL_GetWindowSize(win, &winW, &winH);
        stage.setOutputSize(std::max(1, winW), std::max(1, winH));
        while (pending || SDL_PollEvent(&ev)) {
            pending = false;
            switch (ev.type) {
                case SDL_QUIT: app.exit(); quit = app.exitRequested(); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT) rt::input::pointerDown(stage, toStage(stage, ev.button.x, ev.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT) rt::input::pointerUp(stage, toStage(stage, ev.button.x, ev.button.y));
                    break;
                case SDL_MOUSEMOTION: rt::input::pointerMove(stage, toStage(stage, ev.motion.x, ev.motion.y)); break;
                case SDL_KEYDOWN:
                    if (!ev.key.repeat) rt::input::keyDown(rt::input::mapDesktopKey(ev.key.keysym.sym));
                    break;
                case SDL_KEYUP: rt::input::keyUp(rt::input::mapDesktopKey(ev.key.keysym.sym)); break;
                case SDL_WINDOWEVENT:
                    switch (ev.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED: app.deactivate(); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED: app.activate(); break;
                        // The window's pixels are gone or of another size: shown again at once.
                        case SDL_WINDOWEVENT_EXPOSED:
                        case SDL_WINDOWEVENT_SIZE_CHANGED: exposed = true; break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }
        if (app.exitRequested() || !runtime.running()) break;

        Uint64 nowCount = SDL_GetPerformanceCounter();
        owed += double(nowCount - last) * 1000.0 / double(freq);
        last = nowCount;
        const double step = rt::scheduler().frameMs();
        owed = std::min(owed, step * 5);  // after a stall, catch up a little, not all at once
        bool ticked = false;
        if (options.maxFrames > 0) owed = step;  // a counted run ticks once per drawn frame
        while (owed >= step) {
            runtime.frame();
            owed -= step;
            ticked = true;
        }
        if (!runtime.running()) break;

        if (ticked || !drawn || exposed) {
            // Drawn into the window's own pixels, then shown: nothing is copied on the way.
            if (drawInto(win, runtime.stage(), fallback, drawn && !exposed)) {
                SDL_UpdateWindowSurface(win);
                if (!drawn) rt::log::trace("[app] first frame shown");
                drawn = true;
                exposed = false;
                ++frames;
            }
            bool wantHand = rt::input::handCursor(runtime.stage());
            if (wantHand != handShown && arrow && hand) {
                SDL_SetCursor(wantHand ? hand : arrow);
                handShown = wantHand;
            }
            if (options.maxFrames > 0 && frames >= options.maxFrames) {
                // What the window shows, to prove the pixels reached it.
                if (!options.readbackPng.empty() && !saveWindow(win, options.readbackPng))
                    rt::log::trace(std::string("[app] cannot read the window back: ") + SDL_GetError());
                break;
            }
        }
        if (options.maxFrames > 0) continue;
        // Asleep until the next tick is due, or until input arrives.
        const double wait = step - owed;
        if (wait > 0 && SDL_WaitEventTimeout(&ev, static_cast<int>(std::ceil(wait)))) pending = true;
    }
    if (arrow) SDL_FreeCursor(arrow);
    if (hand) SDL_FreeCursor(hand);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return app.exitCode();
}

}  // namespace app
