// Opens the real window (under the X server the test command provides), draws a few frames and
// reads the window's pixels back.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
uint32_t pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
}
}  // namespace

TEST(WindowSmoke, DrawsAFrameAndReadsItBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test command runs this under xvfb-run)";
    std::string tmpl = (std::filesystem::temp_directory_path() / "washday-smoke-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    std::string png = tmpl + "/frame.png";
    // Leak checks are off for the window process: the X and GL drivers keep allocations of their own
    // past exit, outside our code.
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '") + WASHDAY_BINARY_DIR + "/src/app/washday' --frames 5 --size 640x384 --data-dir '" +
                      tmpl + "/data' --readback '" + png + "'";
    int status = std::system(cmd.c_str());
    ASSERT_EQ(status, 0) << cmd;
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << png;
    EXPECT_EQ(cairo_image_surface_get_width(s), 640);
    EXPECT_EQ(cairo_image_surface_get_height(s), 384);
    // The preloader's sky at the top left and its grass at the bottom, stretched to the window.
    auto r = [](uint32_t p) { return (p >> 16) & 0xFF; };
    auto g = [](uint32_t p) { return (p >> 8) & 0xFF; };
    auto b = [](uint32_t p) { return p & 0xFF; };
    uint32_t sky = pixel(s, 20, 20), grass = pixel(s, 20, 375);
    EXPECT_GT(b(sky), r(sky)) << std::hex << sky;
    EXPECT_GT(b(sky), 200u) << std::hex << sky;
    EXPECT_GT(g(grass), r(grass)) << std::hex << grass;
    EXPECT_GT(g(grass), b(grass)) << std::hex << grass;
    cairo_surface_destroy(s);
    std::filesystem::remove_all(tmpl);
}

TEST(WindowSmoke, ClearMessageWithoutADisplay) {
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '") + WASHDAY_BINARY_DIR +
                      "/src/app/washday' --frames 1 --data-dir \"$(mktemp -d)\" 2>&1 | grep -q 'cannot open a display'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// With no display and no video driver asked for, SDL would fall back to a driver that shows nothing:
// the game stops at once with the message and a failure status instead of running unseen.
TEST(WindowSmoke, NoDisplayStopsInsteadOfRunningUnseen) {
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 60 '") +
                      WASHDAY_BINARY_DIR + "/src/app/washday' --data-dir \"$(mktemp -d)\" 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;  // not 124: timeout's status when it had to stop it
    EXPECT_NE(out.find("cannot open a display"), std::string::npos) << out;
}
