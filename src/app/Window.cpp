#include "Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/core/Scheduler.h"
#include "runtime/device/Application.h"
#include "runtime/display/Bitmap.h"
#include "runtime/input/Input.h"
#include "runtime/render/Frame.h"
#include "runtime/render/Snapshot.h"

namespace app {

namespace {
rt::Point toStage(rt::Stage& stage, int x, int y) { return stage.outputToStage({double(x), double(y)}); }
}  // namespace

int runWindow(rt::Runtime& runtime, const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a display: ") + SDL_GetError() +
                " (is DISPLAY set? the game needs a graphical session, or run it under xvfb-run)";
        return 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* win = SDL_CreateWindow("Washday", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                       options.height, flags);
    if (!win) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!ren) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    SDL_Texture* tex = nullptr;
    int texW = 0, texH = 0;
    rt::render::Frame frame;
    SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    SDL_Cursor* hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    bool handShown = false;
    auto& app = rt::Application::instance();

    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0;  // wall time not yet turned into ticks, ms
    int frames = 0;
    bool quit = false;
    while (!quit && !app.exitRequested() && runtime.running()) {
        SDL_Event ev;
        rt::Stage& stage = runtime.stage();
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(ren, &outW, &outH);
        int winW = 0, winH = 0;
        SDL_GetWindowSize(win, &winW, &winH);
        stage.setOutputSize(std::max(1, winW), std::max(1, winH));
        while (SDL_PollEvent(&ev)) {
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
        double step = rt::scheduler().frameMs();
        owed = std::min(owed, step * 5);  // after a stall, catch up a little, not all at once
        bool ticked = false;
        if (options.maxFrames > 0) owed = step;  // a counted run ticks once per drawn frame
        while (owed >= step) {
            runtime.frame();
            owed -= step;
            ticked = true;
        }
        if (!runtime.running()) break;

        if (ticked || !tex) {
            frame.resize(std::max(1, outW), std::max(1, outH));
            frame.render(runtime.stage());
            if (!tex || texW != frame.width() || texH != frame.height()) {
                if (tex) SDL_DestroyTexture(tex);
                tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                        frame.height());
                texW = frame.width();
                texH = frame.height();
            }
            if (tex) SDL_UpdateTexture(tex, nullptr, frame.pixels(), frame.stride());
        }
        SDL_RenderClear(ren);
        if (tex) SDL_RenderCopy(ren, tex, nullptr, nullptr);
        SDL_RenderPresent(ren);
        bool wantHand = rt::input::handCursor(runtime.stage());
        if (wantHand != handShown && arrow && hand) {
            SDL_SetCursor(wantHand ? hand : arrow);
            handShown = wantHand;
        }
        ++frames;
        if (options.maxFrames > 0 && frames >= options.maxFrames) {
            if (!options.readbackPng.empty()) {
                // Read back what the window shows, to prove the pixels reached it.
                std::vector<uint32_t> px(size_t(outW) * size_t(outH));
                if (SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), outW * 4) == 0) {
                    rt::BitmapData bmp(outW, outH, false);
                    for (int y = 0; y < outH; ++y)
                        for (int x = 0; x < outW; ++x) bmp.setPixel32(x, y, px[size_t(y) * outW + x] | 0xFF000000u);
                    std::string err;
                    if (!rt::render::savePng(bmp, options.readbackPng, &err)) rt::log::trace("[app] " + err);
                } else {
                    rt::log::trace(std::string("[app] cannot read the window back: ") + SDL_GetError());
                }
            }
            break;
        }
        if (options.maxFrames == 0) SDL_Delay(1);
    }
    if (tex) SDL_DestroyTexture(tex);
    if (arrow) SDL_FreeCursor(arrow);
    if (hand) SDL_FreeCursor(hand);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return app.exitCode();
}

}  // namespace app
