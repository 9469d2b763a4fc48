// The asset generators (scripts/make-art-*, make-sounds, make-strings) run into a temporary folder
// reproduce the committed assets/ byte for byte, as scripts/make-devserver-content does the dev
// server's cross-promotion content, and the sound renderer that make-sounds uses to set levels agrees
// with the runtime's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/sound/Definition.h"

namespace fs = std::filesystem;

namespace {
// Two steps up from the fixture folder. The define must not end in a slash, since parent_path
// would use up one step just to remove it.
const fs::path kRepo = fs::path(WASHDAY_FIXTURE_DIR).parent_path().parent_path();

// Binary mode keeps the bytes untouched for exact comparison. A file that can't be opened reads as
// an empty string, so callers check that it exists before they compare.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Sounds compared sample by sample: every wave form, glides, low-pass noise and a loop.
const char* const kCompared[] = {"click", "give", "washing", "doorclose", "spin"};

// The generators run once for the whole suite and the tests only read what they left in out_. A
// failing command is noted in failed_ rather than stopping the setup, and each test first asserts
// that failed_ is empty.
class Generators : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string tmpl = (fs::temp_directory_path() / "washday-generated-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, which is why it gets the string's
        // own buffer.
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        out_ = tmpl;
        std::string names;
        // Gives one comma-separated argument: click,give,washing,doorclose,spin.
        for (const char* n : kCompared) names += std::string(names.empty() ? "" : ",") + n;
        for (const char* script : {"make-art-adverts", "make-art-dialogs", "make-art-levels", "make-art-lumosnest",
                                   "make-art-picker", "make-art-privacy", "make-art-shell", "make-sounds",
                                   "make-strings"}) {
            std::string cmd = "python3 '" + (kRepo / "scripts" / script).string() + "' --out '" + out_.string() + "'";
            if (std::string(script) == "make-sounds")
                cmd += " --samples '" + (out_ / "samples").string() + "' --names " + names;
            cmd += " >/dev/null";
            // Stores the full command line, so the failure message can be pasted into a shell.
            // Only standard output was discarded above, so a script's error text still reaches the
            // test log.
            failed_ += std::system(cmd.c_str()) == 0 ? "" : cmd + "\n";
        }
        // Gets a subfolder of its own, because this content is compared with a different committed
        // folder than the assets.
        std::string cmd = "python3 '" + (kRepo / "scripts" / "make-devserver-content").string() + "' --out '" +
                          (out_ / "devserver").string() + "' >/dev/null";
        failed_ += std::system(cmd.c_str()) == 0 ? "" : cmd + "\n";
    }
    static void TearDownTestSuite() { fs::remove_all(out_); }
    static inline fs::path out_;
    static inline std::string failed_;
};
}  // namespace

// Compares in both directions: the first loop finds committed files that are changed or no longer
// generated, the second finds generated files that were never committed.
TEST_F(Generators, ReproduceTheCommittedAssetsByteForByte) {
    ASSERT_EQ(failed_, "") << "these generators failed";
    const fs::path assets = kRepo / "assets";
    int compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(assets)) {
        if (!e.is_regular_file() || e.path().filename() == ".gitattributes") continue;
        const fs::path rel = fs::relative(e.path(), assets);
        const fs::path made = out_ / rel;
        ASSERT_TRUE(fs::exists(made)) << rel << " is committed but no generator makes it";
        EXPECT_TRUE(readFile(made) == readFile(e.path())) << rel << " differs from what its generator makes now";
        ++compared;
    }
    for (const auto& e : fs::recursive_directory_iterator(out_)) {
        const fs::path rel = fs::relative(e.path(), out_);
        // Skips what lies in out_ without being an asset. The first path component is tested for
        // devserver, so its nested folders are left out too, while samples is matched as the
        // direct parent of its files.
        if (!e.is_regular_file() || e.path().parent_path() == out_ / "samples" || *rel.begin() == "devserver") continue;
        EXPECT_TRUE(fs::exists(assets / fs::relative(e.path(), out_))) << fs::relative(e.path(), out_)
                                                                        << " is generated but not committed";
    }
    // Keeps the test from passing on an empty or nearly empty assets folder, where the loop would
    // have little to compare.
    EXPECT_GT(compared, 70);
}

TEST_F(Generators, ReproduceTheDevServersContent) {
    ASSERT_EQ(failed_, "") << "these generators failed";
    const fs::path content = kRepo / "tools" / "devserver" / "content";
    const fs::path made = out_ / "devserver";
    int compared = 0;
    // Walks the generated files, so this loop alone would miss a committed file that nothing
    // makes; the loop over icons below covers that for the icons.
    for (const auto& e : fs::recursive_directory_iterator(made)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), made);
        ASSERT_TRUE(fs::exists(content / rel)) << rel << " is generated but not committed";
        EXPECT_TRUE(readFile(content / rel) == readFile(e.path())) << rel << " differs from what its generator makes now";
        ++compared;
    }
    for (const auto& e : fs::directory_iterator(content / "icons"))
        EXPECT_TRUE(fs::exists(made / "icons" / e.path().filename())) << e.path().filename() << " is no generator's";
    EXPECT_EQ(compared, 15);  // the list, ten icons, two banner backgrounds, two creatives
}

// Renders each sound from its freshly generated definition and compares it with the samples
// make-sounds wrote for the same name. The lists match because both come from kCompared.
TEST_F(Generators, ThePythonAndTheRuntimeSoundRenderersAgree) {
    ASSERT_EQ(failed_, "") << "these generators failed";
    for (const char* name : kCompared) {
        SCOPED_TRACE(name);
        rt::sound::Definition def;
        // An empty string means the definition was parsed; otherwise the returned text shows up in
        // the failure.
        ASSERT_EQ(rt::sound::parseDefinition(readFile(out_ / "sounds" / (std::string(name) + ".json")), name, def), "");
        std::vector<float> ours = rt::sound::render(def);
        std::string raw = readFile(out_ / "samples" / (std::string(name) + ".f32"));
        // The file is bare 4-byte floats with no header, so 4000 bytes would be 1000 samples. They
        // are copied as they stand, which needs them to be in this machine's byte order.
        ASSERT_EQ(raw.size() % 4, 0u);
        std::vector<float> theirs(raw.size() / 4);
        std::memcpy(theirs.data(), raw.data(), raw.size());
        // Has to stop the test on a mismatch, since the loop below indexes both vectors by the
        // length of the first.
        ASSERT_EQ(ours.size(), theirs.size());
        double worst = 0;
        for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(double(ours[i]) - theirs[i]));
        // A small tolerance instead of equality: the two renderers do their arithmetic separately,
        // and rounding may differ. The limit applies to the single worst sample, so one bad spot
        // can't be averaged away.
        EXPECT_LT(worst, 1e-4);
    }
}
