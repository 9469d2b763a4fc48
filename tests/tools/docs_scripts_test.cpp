// The drive scripts under docs/screens play through the game as documented (each with the settings
// file beside it, when there is one); their snapshots go to a temporary folder here so the
// repository stays as it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "washday-drive/Driver.h"

namespace {
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST(DocsScripts, EveryDriveScriptPlaysThrough) {
    auto docs = std::filesystem::path(WASHDAY_FIXTURE_DIR).parent_path().parent_path() / "docs" / "screens";
    ASSERT_TRUE(std::filesystem::exists(docs)) << docs;
    std::string tmpl = (std::filesystem::temp_directory_path() / "washday-docs-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    int scripts = 0;
    for (auto& entry : std::filesystem::directory_iterator(docs)) {
        if (entry.path().extension() != ".drive") continue;
        ++scripts;
        std::string script = readFile(entry.path());
        // Snapshots land in the temporary folder.
        std::string from = "shot docs/screens/", to = "shot " + tmpl + "/";
        for (size_t pos = 0; (pos = script.find(from, pos)) != std::string::npos; pos += to.size())
            script.replace(pos, from.size(), to);
        drive::Options o;
        o.boot = [](rt::Stage& s) { washday::boot(s); };
        // A script may come with its own settings file beside it (name.settings.json).
        auto settingsFile = entry.path();
        settingsFile.replace_extension(".settings.json");
        if (std::filesystem::exists(settingsFile)) {
            std::string error;
            auto loaded = rt::Settings::load(settingsFile.string(), error);
            ASSERT_TRUE(loaded) << error;
            o.settings = *loaded;
        }
        if (o.settings.language.empty()) o.settings.language = "en";
        std::ostringstream out, err;
        int status = drive::run(script, entry.path().filename().string(), o, out, err);
        EXPECT_EQ(status, 0) << entry.path().filename() << "\n" << out.str() << err.str();
    }
    EXPECT_GT(scripts, 0);
    std::filesystem::remove_all(tmpl);
}
