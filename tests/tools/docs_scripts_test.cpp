// The drive scripts under docs/screens play through the game as documented, each the way
// docs/screens/make-shots runs it (the settings file beside it, an English device unless the file
// says otherwise, the random source seeded with 1), and their snapshots come out byte for byte as
// committed. The snapshots go to a temporary folder here so the repository stays as it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/Game.h"
#include "washday-drive/Driver.h"

namespace fs = std::filesystem;

namespace {
const fs::path kScreens = fs::path(WASHDAY_FIXTURE_DIR).parent_path().parent_path() / "docs" / "screens";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) text.replace(pos, from.size(), to);
    return text;
}

class DocsScripts : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "washday-docs-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        out = tmpl;
    }
    void TearDown() override { fs::remove_all(out); }

    // Runs one script seeded, its snapshots going to `out`; checks each against the committed one.
    void play(const std::string& name, std::string script, rt::Settings settings) {
        SCOPED_TRACE(name);
        std::vector<std::string> shots;
        const std::regex shotLine(R"(shot docs/screens/(\S+))");
        for (auto it = std::sregex_iterator(script.begin(), script.end(), shotLine); it != std::sregex_iterator(); ++it)
            shots.push_back((*it)[1]);
        script = replaced(script, "shot docs/screens/", "shot " + out.string() + "/");
        drive::Options o;
        o.boot = [](rt::Stage& s) { washday::boot(s); };
        o.settings = std::move(settings);
        if (o.settings.language.empty()) o.settings.language = "en";
        o.seed = 1;
        std::ostringstream so, se;
        ASSERT_EQ(drive::run(script, name, o, so, se), 0) << so.str() << se.str();
        for (const auto& shot : shots) {
            ASSERT_TRUE(fs::exists(kScreens / shot)) << shot << " is drawn but not committed";
            EXPECT_TRUE(readFile(out / shot) == readFile(kScreens / shot))
                << shot << " differs from the committed picture (docs/screens/make-shots draws them again)";
        }
        pictures += static_cast<int>(shots.size());
    }

    fs::path out;
    int pictures = 0;
};
}  // namespace

TEST_F(DocsScripts, EveryDriveScriptReproducesItsSnapshots) {
    ASSERT_TRUE(fs::exists(kScreens)) << kScreens;
    int scripts = 0;
    for (auto& entry : fs::directory_iterator(kScreens)) {
        if (entry.path().extension() != ".drive") continue;
        ++scripts;
        rt::Settings settings;
        auto settingsFile = entry.path();
        settingsFile.replace_extension(".settings.json");
        if (fs::exists(settingsFile)) {
            std::string error;
            auto loaded = rt::Settings::load(settingsFile.string(), error);
            ASSERT_TRUE(loaded) << error;
            settings = *loaded;
        }
        const std::string script = readFile(entry.path());
        EXPECT_NE(script.find("washday-drive --seed 1 "), std::string::npos)
            << entry.path().filename() << " should say how to run it seeded";
        play(entry.path().filename().string(), script, settings);
    }
    EXPECT_GT(scripts, 4);
    EXPECT_GE(pictures, 20);
}

TEST_F(DocsScripts, LanguageShotsReproduceTheirSnapshots) {
    const std::string tmpl = readFile(kScreens / "language-shots.drive-template");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(tmpl, m, std::regex(R"(# languages: ([a-z ]+))")));
    std::istringstream langs(m[1].str());
    std::string lang;
    while (langs >> lang) {
        rt::Settings s;
        s.language = lang;
        play("language-shots (" + lang + ")", replaced(tmpl, "@LANG@", lang), s);
    }
    EXPECT_EQ(pictures, 12);
}
