// Builds the seed folders of the fuzz targets from the repository's own files:
//   make_seeds <source dir> <out dir>
// writes <out dir>/<target>/... afresh: art documents (whole and one symbol each), the path data
// and texts they hold, sound definitions, settings files, string data files and their texts, and
// small PNG and JPEG pictures in every layout the decoders take.
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Seeds of one target, unique by content, named after where they came from.
class Seeds {
public:
    // The folder is made at once, so anything that empties the output folder has to run before a
    // Seeds object exists.
    explicit Seeds(fs::path dir) : dir_(std::move(dir)) { fs::create_directories(dir_); }
    // Content decides what is kept: the second of two equal byte strings is dropped whatever its
    // name, so the first name wins. The name is flattened into one folder, for example "docs/a
    // b.json" becomes "docs_a_b.json"; names that flatten alike would share one file.
    void add(const std::string& name, const std::string& bytes) {
        if (!seen_.insert(bytes).second) return;
        std::string safe = name;
        for (char& c : safe)
            if (c == '/' || c == '\\' || c == ' ') c = '_';
        std::ofstream(dir_ / safe, std::ios::binary) << bytes;
    }
    // Counts distinct contents, not calls to add; main uses it to find a target left without
    // seeds.
    size_t size() const { return seen_.size(); }

private:
    fs::path dir_;
    std::set<std::string> seen_;
};

// A file that cannot be opened reads as an empty string; for a JSON file main then skips it, since
// empty text does not parse to an object.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives an empty list when the folder does not exist. The extension is compared exactly and with
// its dot. Sorting makes the result independent of the directory's own order, which matters
// because Seeds keeps the first name for equal content.
std::vector<fs::path> filesUnder(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Every string held under `key` anywhere in `j`.
void collect(const json& j, const std::string& key, std::vector<std::string>& out) {
    // A string under the key is taken, while an object or array under it is not taken itself but
    // still searched. Results are appended, so the caller has to clear the list between two keys.
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (k == key && v.is_string()) out.push_back(v.get<std::string>());
            collect(v, key, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j) collect(v, key, out);
    }
}

// ---- pictures ----

std::vector<uint8_t> rgbaSample(int w, int h) {
    // The cast comes first so that the whole product is computed in size_t rather than int.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // The colour values wrap at 256 through the cast: at x 8, y 8 the sum is 336 and is
            // stored as 80.
            p[0] = static_cast<uint8_t>(x * 37 + y * 5);
            p[1] = static_cast<uint8_t>(y * 53);
            p[2] = static_cast<uint8_t>(x * y * 11);
            // Alpha rises from 0 at the left edge to 255 at the right; with width 7, x 3 gives 765
            // / 6 = 127. Width 1 would divide by zero, so its single column is opaque.
            p[3] = static_cast<uint8_t>(w > 1 ? x * 255 / (w - 1) : 255);
        }
    return px;
}

// PNG through libpng's simplified writer, in the given layout (converted from 8-bit RGBA).
std::string pngSimple(int w, int h, png_uint_32 format) {
    auto rgba = rgbaSample(w, h);
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = PNG_FORMAT_RGBA;
    // Read the sample back in the wanted layout by a round trip through an RGBA PNG.
    png_alloc_size_t size = 0;
    // This call only works out the byte count, which sizes the string for the real write below. A
    // row stride of 0 means tightly packed rows.
    if (!png_image_write_get_memory_size(img, size, 0, rgba.data(), 0, nullptr)) return {};
    std::string rgbaPng(size, '\0');
    if (!png_image_write_to_memory(&img, rgbaPng.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&in, rgbaPng.data(), size)) return {};
    // Replacing the format found in the file makes the final read convert to the wanted one. It
    // must be set before the sizes below are taken: at 7 by 5, a 16-bit RGBA layout needs 280
    // bytes, a palette layout 35 index bytes.
    in.format = format;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(in));
    in.colormap_entries = 256;  // room for the largest map; the reader sets the count it made
    // Its size depends on both the format and the entry count, so both are set first. Layouts
    // without a palette ignore this buffer.
    std::vector<uint8_t> colormap(PNG_IMAGE_COLORMAP_SIZE(in));
    png_color white{255, 255, 255};  // what alpha is flattened onto for a layout without it
    if (!png_image_finish_read(&in, &white, buf.data(), 0, colormap.data())) return {};
    png_alloc_size_t outSize = 0;
    // The structure filled by the read now describes the picture to write, including the palette's
    // real entry count. The 0 after the size keeps the linear layouts at 16 bits instead of
    // reducing them to 8.
    if (!png_image_write_get_memory_size(in, outSize, 0, buf.data(), 0, colormap.data())) return {};
    std::string out(outSize, '\0');
    if (!png_image_write_to_memory(&in, out.data(), &outSize, 0, buf.data(), 0, colormap.data())) return {};
    png_image_free(&in);
    out.resize(outSize);
    return out;
}

// libpng hands over the file in consecutive pieces, so each is appended to the string registered
// as the io pointer in pngInterlaced.
void pngAppend(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

// An interlaced 8-bit RGBA PNG (the simplified writer cannot interlace).
std::string pngInterlaced(int w, int h) {
    auto rgba = rgbaSample(w, h);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so it has to stand before the
    // writing calls. Failed creation takes the same way out, and the empty result tells main that
    // the picture could not be made.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngAppend, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    // The rows point into the sample rather than copying it, so rgba must stay alive and unresized
    // until the picture is written.
    for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = &rgba[static_cast<size_t>(y) * w * 4];
    png_set_rows(png, info, rows.data());
    // Writes header, pixels and end in one call and runs the interlace passes itself, so each row
    // is supplied once.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Encodes the RGBA sample, whose alpha JPEG cannot hold. Returns an empty string on failure, like
// the PNG makers.
std::string jpeg(int w, int h, int subsamp, int quality, int flags) {
    auto rgba = rgbaSample(w, h);
    tjhandle tj = tjInitCompress();
    if (!tj) return {};
    // A null buffer with size 0 lets the library allocate the output, which therefore has to be
    // released with tjFree, also after a failed compression.
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    std::string out;
    if (tjCompress2(tj, rgba.data(), w, w * 4, h, TJPF_RGBA, &buf, &size, subsamp, quality, flags) == 0)
        out.assign(reinterpret_cast<const char*>(buf), size);
    if (buf) tjFree(buf);
    tjDestroy(tj);
    return out;
}

// ---- texts that no repository file holds ----

const char* const kHtml[] = {
    "<font color=\"#FF0000\" size=\"+2\" face=\"Noto Sans\">red <b>bold <i>both</i></b></font>",
    "<p align=\"center\">one<br>two</p><p align=\"right\">three</p><p align=\"justify\">four</p>",
    "<u>under</u> <a href=\"https://example.invalid/\">link</a> <FONT SIZE='-3'>small</FONT>",
    "&amp; &lt; &gt; &quot; &apos; &nbsp; &#65; &#x1F600; &#0; &bogus; & alone",
    "a < b > c <unknown>kept</unknown> <b unclosed <font color=bad>x</font>",
};

// Mixes value kinds on purpose of coverage: frameRate is a fraction within the range the settings
// target checks, and initMs is a word while loadMs and showMs are numbers.
const char* const kSettings =
    "{\n"
    "  \"gameKey\": \"k-0123456789\",\n"
    "  \"adUnits\": {\"banner\": \"unit-banner-1\", \"interstitial\": \"unit-inter-2\"},\n"
    "  \"storeId\": \"2860347159\",\n"
    "  \"makerServer\": \"http://127.0.0.1:8470/\",\n"
    "  \"crossPromoServer\": \"http://127.0.0.1:8471/\",\n"
    "  \"applicationId\": \"com.washday.game\",\n"
    "  \"version\": \"1.0.0\",\n"
    "  \"device\": \"ios\",\n"
    "  \"language\": \"de\",\n"
    "  \"screenWidth\": 1024,\n"
    "  \"screenHeight\": 768,\n"
    "  \"dataDir\": \"data\",\n"
    "  \"frameRate\": 24.5,\n"
    "  \"extensions\": {\"rater\": {\"installerStore\": \"amazon\"}, \"admob\": {\"initMs\": \"never\", \"fill\": false,\n"
    "    \"loadMs\": 10, \"showMs\": 0, \"tap\": \"leave\", \"appSwitch\": \"activateAfterClose\"},\n"
    "    \"reachability\": {\"reachable\": false, \"changes\": [{\"atMs\": 100, \"reachable\": true}]}}\n"
    "}\n";

}  // namespace

// Collects seeds from the source tree first, then adds the built-in texts and generated pictures,
// and last checks that no target came out empty. Returns 2 for wrong arguments and 1 when a
// picture or a target's seeds are lacking.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_seeds <source dir> <out dir>\n";
        return 2;
    }
    const fs::path src = argv[1], out = argv[2];
    // Deletes the whole output folder with whatever it holds. It must precede the Seeds objects
    // below, whose constructors create the folders that this would remove.
    fs::remove_all(out);
    Seeds art(out / "fuzz_art"), svg(out / "fuzz_svg_path"), html(out / "fuzz_html"), settings(out / "fuzz_settings"),
        sound(out / "fuzz_sound"), strings(out / "fuzz_strings"), image(out / "fuzz_image");

    for (const char* root : {"assets", "tests/fixtures", "docs"}) {
        for (auto& p : filesUnder(src / root, ".json")) {
            // Forward slashes on every platform keep seed names equal and let the "strings/" test
            // further down work.
            std::string rel = fs::relative(p, src).generic_string();
            std::string bytes = readFile(p);
            // With false as the last argument a malformed file yields a discarded value instead of
            // an exception, and the object test then skips it.
            json doc = json::parse(bytes, nullptr, false);
            if (!doc.is_object()) continue;
            // The first matching test decides, so a document with both symbols and notes goes to
            // the art seeds alone, whatever its file name.
            if (doc.contains("symbols")) {
                art.add(rel, bytes);
                if (doc["symbols"].is_array())
                    for (size_t i = 0; i < doc["symbols"].size(); ++i)
                        art.add(rel + ".symbol" + std::to_string(i), json{{"symbols", {doc["symbols"][i]}}}.dump());
                std::vector<std::string> found;
                collect(doc, "d", found);
                // The number is the position among all strings found, so it can skip where a
                // repeated path was dropped.
                for (size_t i = 0; i < found.size(); ++i) svg.add(rel + ".d" + std::to_string(i), found[i]);
                // Without this the path data would be added to the html seeds as well, because
                // collect appends.
                found.clear();
                collect(doc, "text", found);
                for (size_t i = 0; i < found.size(); ++i) html.add(rel + ".text" + std::to_string(i), found[i]);
            } else if (doc.contains("notes")) {
                sound.add(rel, bytes);
            } else if (p.filename().string().find("settings") != std::string::npos) {
                settings.add(rel, bytes);
            }
        }
        for (auto& p : filesUnder(src / root, ".txt")) {
            std::string rel = fs::relative(p, src).generic_string();
            if (rel.find("strings/") == std::string::npos) continue;
            std::string bytes = readFile(p);
            strings.add(rel, bytes);
            std::istringstream lines(bytes);
            std::string line;
            // Lines are numbered from 1, including those that give no seed. The text starts after
            // the first equals sign: "title=a=b" gives "a=b", while "title=" has nothing after it
            // and is skipped.
            for (int n = 1; std::getline(lines, line); ++n)
                if (auto eq = line.find('='); eq != std::string::npos && line.size() > eq + 1)
                    html.add(rel + ".line" + std::to_string(n), line.substr(eq + 1));
        }
    }
    for (size_t i = 0; i < std::size(kHtml); ++i) html.add("markup" + std::to_string(i), kHtml[i]);
    settings.add("every-key.json", kSettings);

    struct { const char* name; png_uint_32 format; } pngs[] = {
        {"gray", PNG_FORMAT_GRAY}, {"gray-alpha", PNG_FORMAT_GA}, {"rgb", PNG_FORMAT_RGB},
        {"rgba", PNG_FORMAT_RGBA}, {"bgra", PNG_FORMAT_BGRA}, {"palette", PNG_FORMAT_RGB_COLORMAP},
        {"palette-alpha", PNG_FORMAT_RGBA_COLORMAP}, {"gray16", PNG_FORMAT_LINEAR_Y},
        {"rgba16", PNG_FORMAT_LINEAR_RGB_ALPHA},
    };
    bool pictureFailed = false;
    // Takes an empty string as a failed encoder and only notes it, so that one run names every
    // picture that failed before main returns 1.
    auto picture = [&](const std::string& name, const std::string& bytes) {
        if (bytes.empty()) {
            std::cerr << "make_seeds: cannot make the picture " << name << "\n";
            pictureFailed = true;
        }
        image.add(name, bytes);
    };
    for (auto& [name, format] : pngs) {
        picture(std::string(name) + "-7x5.png", pngSimple(7, 5, format));
        // The single pixel takes the width 1 branch of the sample's alpha.
        picture(std::string(name) + "-1x1.png", pngSimple(1, 1, format));
    }
    // Nine pixels reach past one 8 by 8 interlace tile, so all seven passes hold pixels and the
    // tiles at the edges are partial.
    picture("interlaced-9x9.png", pngInterlaced(9, 9));
    picture("baseline-444-8x8.jpg", jpeg(8, 8, TJSAMP_444, 90, 0));
    // At 4:2:0 a coded unit covers 16 by 16 pixels, so 17 by 9 needs two units across, both only
    // partly filled by the picture; the 8 by 8 picture above fills its 4:4:4 unit exactly.
    picture("baseline-420-17x9.jpg", jpeg(17, 9, TJSAMP_420, 60, 0));
    picture("baseline-422-5x3.jpg", jpeg(5, 3, TJSAMP_422, 75, 0));
    picture("gray-6x6.jpg", jpeg(6, 6, TJSAMP_GRAY, 80, 0));
    picture("progressive-16x16.jpg", jpeg(16, 16, TJSAMP_420, 80, TJFLAG_PROGRESSIVE));
    if (pictureFailed) return 1;

    const std::pair<const char*, size_t> counts[] = {
        {"fuzz_art", art.size()},         {"fuzz_svg_path", svg.size()}, {"fuzz_html", html.size()},
        {"fuzz_settings", settings.size()}, {"fuzz_sound", sound.size()},  {"fuzz_strings", strings.size()},
        {"fuzz_image", image.size()}};
    for (auto& [name, n] : counts) {
        // The art, path, sound and string seeds come from the source tree alone, so a wrong source
        // folder ends here instead of leaving empty seed folders unnoticed.
        if (n == 0) {
            std::cerr << "make_seeds: no seed for " << name << " (is " << src.string() << " the source folder?)\n";
            return 1;
        }
    }
    return 0;
}
