/*
 * Runs a line-based script against the game in a headless harness. The script goes through the
 * same execute function twice: first without a harness, which only checks the words and numbers of
 * its lines, then with one, which carries them out. Between the passes run seeds the random
 * source, starts a dev server if the script has a bare server line, and builds the harness with
 * that server's address in its settings. The first line that fails ends the script, with status 1
 * for an unmet expect or until and 2 for other failures.
 */
#include "washday-drive/Driver.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "devserver/DevServer.h"
#include "runtime/core/Random.h"
#include "runtime/core/StrictNumber.h"
#include "runtime/input/Events.h"
#include "runtime/net/Net.h"
#include "runtime/store/Store.h"
#include "runtime/testing/Harness.h"

namespace drive {

namespace {
// Splits at white space and knows no quotes, so a file name, store key or path with a space in it
// cannot be written as one word.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

// Limits of the numbers a script line takes; past them a line is refused rather than run for ages.
constexpr long long kMaxTicks = 1000000;       // about nine hours at 30 frames a second
constexpr double kMaxMs = 3600000;             // one hour of game time
constexpr double kMaxCoord = 100000;           // stage coordinates (the stage is 1280 x 768)
// Together with kMaxTicks this stays well inside an int, which the casts in tick and drag rely on.
constexpr long long kMaxSteps = 10000;

// A value to compare with (expect, until): any number the game's values use.
bool number(const std::string& s, double& out) {
    // NaN is the sign that the text is no number; out is then left alone, and the caller compares
    // as text.
    double d = rt::Value::parseNumber(s);
    if (std::isnan(d) || s.empty()) return false;
    out = d;
    return true;
}

std::string showStored(const rt::store::StoreValue& v) {
    if (v.isText()) return v.asText();
    if (v.isNumber()) return rt::Value::formatNumber(v.asNumber());
    return v.json().dump();
}

// A value as the script shows it: numbers in their shortest form, texts as they are.
std::string show(const rt::Value& v) { return v.toText(); }

// A found value equals the expected text: numerically when both are numbers, else as text.
bool same(const rt::Value& found, const std::string& expected) {
    double e;
    if ((found.isNumeric() || found.isBool()) && number(expected, e)) {
        // A bool counts as 1 or 0 here, so true equals an expected 1 but not 2. An expected word
        // that is no number skips this branch and is compared with the shown text instead.
        if (found.isBool()) return (found.truthy() ? 1.0 : 0.0) == e;
        // The tolerance absorbs rounding: a value computed as 0.1 + 0.2 still equals an expected
        // 0.3.
        return std::abs(found.toNumber() - e) < 1e-9;
    }
    return show(found) == expected;
}

// Runs the script's lines on the harness; with no harness it only checks every line (its words and
// numbers), so that a faulty line stops the script before anything has run.
// The script has a bare `server` line: the dev server runs for the whole script.
bool wantsServer(const std::string& script) {
    // Scans the whole text, so the line counts wherever it stands. It is needed ahead of execution
    // because the server's address goes into the settings the harness is built from. A longer line
    // such as server release does not count.
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        auto w = words(line);
        if (w.size() == 1 && w[0] == "server") return true;
    }
    return false;
}

// Returns 0 when all lines pass, 1 for a failed expect or until, and 2 for other failures. harness
// and server may be null: a null harness means check only, so each command must validate its words
// before it touches the harness. A new command has to keep that order, or its mistakes would
// surface only halfway through a run.
int execute(const std::string& script, const std::string& scriptName, rt::testing::Harness* harness,
            devserver::DevServer* server, std::ostream& out, std::ostream& err) {
    // Taken from the text and not from the server pointer, which is null in the checking pass;
    // both passes thus judge the server commands alike.
    const bool served = wantsServer(script);
    std::istringstream in(script);
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being worked on, and returns 2
    // so that a branch can end with return bad(...).
    auto bad = [&](const std::string& why) {
        err << scriptName << ":" << lineNo << ": " << why << "\n";
        return 2;
    };
    const std::string coordRange = rt::decimalRange(-kMaxCoord, kMaxCoord);
    while (std::getline(in, line)) {
        ++lineNo;
        // words drops a trailing carriage return by itself, but expect cuts its value out of the
        // raw line and would keep it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto w = words(line);
        // Only a # at the start of the first word makes a comment; in tick 5 # wait the extra
        // words make the line faulty. The empty test must come first, as w[0] does not exist on a
        // blank line.
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& cmd = w[0];
        // Words `from` to `from + n - 1` of the line are coordinates.
        auto coords = [&](size_t from, size_t n, std::vector<double>& v) {
            // Words beyond the range are not refused here, so the callers check the line's word
            // count themselves.
            if (w.size() < from + n) return false;
            v.clear();
            for (size_t i = from; i < from + n; ++i) {
                auto d = rt::parseDecimal(w[i], -kMaxCoord, kMaxCoord);
                if (!d) return false;
                v.push_back(*d);
            }
            return true;
        };
        std::vector<double> v;
        if (cmd == "tick") {
            // A wrong word count and a number out of range both end as nullopt, so one message
            // serves for both.
            auto n = w.size() == 2 ? rt::parseWhole(w[1], 0, kMaxTicks) : std::nullopt;
            if (!n) return bad("tick needs a frame count, " + rt::wholeRange(0, kMaxTicks));
            if (harness) harness->tick(static_cast<int>(*n));
        } else if (cmd == "wait") {
            auto ms = w.size() == 2 ? rt::parseDecimal(w[1], 0, kMaxMs) : std::nullopt;
            if (!ms) return bad("wait needs milliseconds, " + rt::decimalRange(0, kMaxMs));
            if (harness) harness->advance(*ms);
        } else if (cmd == "tap" && w.size() == 2 && !coords(1, 1, v)) {
            // Reached only when the single word is not a coordinate, so it is an object's path. A
            // lone number, as in tap 640, goes on to the next branch and is refused there for its
            // missing Y. Whether the object exists can be told only in the real run.
            if (harness && !harness->tap(w[1])) return bad("tap: nothing at '" + w[1] + "'");
        } else if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
            if (w.size() != 3 || !coords(1, 2, v)) return bad(cmd + " needs X Y, each " + coordRange);
            if (!harness) continue;
            if (cmd == "tap") harness->tap(v[0], v[1]);
            else if (cmd == "press") harness->press(v[0], v[1]);
            else if (cmd == "move") harness->move(v[0], v[1]);
            else harness->release(v[0], v[1]);
        } else if (cmd == "drag") {
            auto steps = w.size() == 6 ? rt::parseWhole(w[5], 1, kMaxSteps) : std::nullopt;
            if (!coords(1, 4, v) || !steps)
                return bad("drag needs X1 Y1 X2 Y2 STEPS: each X and Y " + coordRange + ", STEPS " +
                           rt::wholeRange(1, kMaxSteps));
            if (harness) harness->drag(v[0], v[1], v[2], v[3], static_cast<int>(*steps));
        } else if (cmd == "key") {
            if (w.size() != 2) return bad("key needs back, menu, search or other");
            if (w[1] != "back" && w[1] != "menu" && w[1] != "search" && w[1] != "other")
                return bad("unknown key '" + w[1] + "'");
            if (!harness) continue;
            if (w[1] == "back") harness->back();
            else if (w[1] == "menu") harness->menu();
            else if (w[1] == "search") harness->search();
            else harness->key('A');
        } else if ((cmd == "deactivate" || cmd == "activate" || cmd == "restart") && w.size() == 1) {
            if (!harness) continue;
            if (cmd == "deactivate") harness->deactivate();
            else if (cmd == "activate") harness->activate();
            else if (!harness->restart()) {
                err << "washday-drive: restart failed: " << harness->error() << "\n";
                return 2;
            }
        } else if (cmd == "shot") {
            if (w.size() != 2) return bad("shot needs a file name");
            if (!harness) continue;
            // Folders on the way are made, so scripts can sort their pictures.
            std::error_code ec;
            auto parent = std::filesystem::path(w[1]).parent_path();
            // An error here is not reported by itself; it shows when the snapshot cannot be
            // written. A bare file name has an empty parent and skips this step.
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
            if (!harness->snapshot(w[1])) return bad("shot: cannot write '" + w[1] + "'");
            out << "shot " << w[1] << "\n";
        } else if (cmd == "print") {
            if (w.size() != 2) return bad("print needs PATH.PROPERTY");
            if (!harness) continue;
            // An absent property is printed as such and does not stop the script, unlike in
            // expect.
            auto found = harness->property(w[1]);
            out << w[1] << " = " << (found ? show(*found) : std::string("(absent)")) << "\n";
        } else if (cmd == "print-store") {
            if (w.size() != 3) return bad("print-store needs STORE KEY");
            if (!harness) continue;
            auto st = rt::store::Store::open(w[1]);
            auto val = st.get(w[2]);
            out << w[1] << " " << w[2] << " = " << (val ? showStored(*val) : std::string("(absent)")) << "\n";
        } else if (cmd == "set-store") {
            // Puts a number into a store and commits it: with `restart` after it, a script can start
            // from saved progress (set-store levelsss selectCnt 3).
            auto n = w.size() == 4 ? rt::parseDecimal(w[3], -1e15, 1e15) : std::nullopt;
            // Whole numbers within this range are exact in a double, so a saved count is not
            // rounded.
            if (!n) return bad("set-store needs STORE KEY NUMBER, " + rt::decimalRange(-1e15, 1e15));
            if (!harness) continue;
            auto st = rt::store::Store::open(w[1]);
            if (!st.set(w[2], rt::store::StoreValue(*n)) || !st.flush())
                return bad("set-store: cannot write " + w[1] + " " + w[2]);
        } else if (cmd == "set") {
            // Sets a number property of an object through its setProperty, such as the scene the shell
            // builds next: `set main.lev 4` (or `set main.lev 71` then `set main.frame 6`) starts a
            // script in a scene that only a transition, or no level choice, leads to.
            auto n = w.size() == 3 ? rt::parseDecimal(w[2], -1e15, 1e15) : std::nullopt;
            // The last dot divides object from property: main.menu.frame gives main.menu and
            // frame. A dot at either end would leave one of them empty and is refused below.
            auto dot = w.size() == 3 ? w[1].rfind('.') : std::string::npos;
            if (!n || dot == std::string::npos || dot == 0 || dot + 1 == w[1].size())
                return bad("set needs PATH.PROPERTY NUMBER, " + rt::decimalRange(-1e15, 1e15));
            if (!harness) continue;
            auto node = harness->find(w[1].substr(0, dot));
            if (!node) return bad("set: nothing at '" + w[1].substr(0, dot) + "'");
            if (!node->setProperty(w[1].substr(dot + 1), rt::Value(*n)))
                return bad("set: '" + w[1].substr(0, dot) + "' has no property '" + w[1].substr(dot + 1) + "' to set");
        } else if (cmd == "expect") {
            if (w.size() < 3) return bad("expect needs PATH.PROPERTY VALUE");
            if (!harness) continue;
            // Cut from the raw line instead of w[2], so a value may hold spaces: expect main.title
            // Wash  day keeps both inner spaces. The search starts behind the path so that a value
            // which also occurs in the path, such as the 4 in expect main.lev4 4, is not found
            // there.
            std::string expected = line.substr(line.find(w[2], line.find(w[1]) + w[1].size()));
            while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\t')) expected.pop_back();
            auto found = harness->property(w[1]);
            if (!found || !same(*found, expected)) {
                out << "expect failed at " << scriptName << ":" << lineNo << ": " << w[1] << " = "
                    << (found ? show(*found) : std::string("(absent)")) << ", expected " << expected << "\n";
                return 1;
            }
        } else if (cmd == "until") {
            // Exactly four words, so unlike in expect the value must be a single word.
            if (w.size() != 4) return bad("until needs PATH.PROPERTY VALUE MS");
            auto limit = rt::parseDecimal(w[3], 0, kMaxMs);
            if (!limit) return bad("until needs a time limit in ms, " + rt::decimalRange(0, kMaxMs));
            if (!harness) continue;
            bool okUntil = harness->runUntil([&] {
                auto found = harness->property(w[1]);
                // An absent property only means not yet, so a script can wait for an object that
                // is still to be created.
                return found && same(*found, w[2]);
            }, *limit);
            if (!okUntil) {
                // Read again after the time ran out, so the message shows the last state and not
                // an earlier one.
                auto found = harness->property(w[1]);
                out << "until failed at " << scriptName << ":" << lineNo << ": " << w[1] << " = "
                    << (found ? show(*found) : std::string("(absent)")) << " after " << w[3] << " ms, expected "
                    << w[2] << "\n";
                return 1;
            }
        } else if (cmd == "server") {
            if (w.size() == 1) continue;  // started before the game
            if (!served) return bad("server " + w[1] + ": the script has no 'server' line that starts the dev server");
            // Cannot be mistaken for a path, since paths must start with a slash.
            if (w.size() == 2 && w[1] == "release") {
                if (server) server->releaseHeld();
                continue;
            }
            static const char* kSwitches = "status CODE, delay MS, hold, refuse, garbage, empty or normal";
            if (w.size() < 3 || w[1].empty() || w[1][0] != '/') return bad("server needs PATH and one of " + std::string(kSwitches));
            // Starts from the defaults on each line, so it carries only what this line names:
            // after server /a hold, the line server /a delay 200 passes on a delay without the
            // hold.
            devserver::Switches sw;
            const std::string& what = w[2];
            if ((what == "status" || what == "delay") && w.size() == 4) {
                auto n = what == "status" ? rt::parseWhole(w[3], 100, 599) : rt::parseWhole(w[3], 0, 600000);
                if (!n) return bad("server " + w[1] + " " + what + " needs " +
                                   (what == "status" ? rt::wholeRange(100, 599) : rt::wholeRange(0, 600000)));
                if (what == "status") sw.status = static_cast<int>(*n);
                else sw.delayMs = static_cast<int>(*n);
            } else if (w.size() == 3 && (what == "hold" || what == "refuse" || what == "garbage" || what == "empty" ||
                                         what == "normal")) {
                // For normal all four comparisons are false, which leaves the default switches and
                // so clears a path's earlier ones.
                sw.hold = what == "hold";
                sw.refuse = what == "refuse";
                sw.garbage = what == "garbage";
                sw.empty = what == "empty";
            } else {
                return bad("server " + w[1] + ": expected " + std::string(kSwitches));
            }
            if (server) server->setSwitches(w[1], sw);
        } else if (cmd == "print-requests" && w.size() == 1) {
            if (!served) return bad("print-requests: the script has no 'server' line");
            if (!server) continue;
            for (const auto& r : server->requests()) out << "request " << devserver::DevServer::describe(r) << "\n";
        } else {
            return bad("unknown command '" + cmd + "'");
        }
    }
    return 0;
}
}  // namespace

int run(const std::string& script, const std::string& scriptName, const Options& options, std::ostream& out,
        std::ostream& err) {
    // The checking pass. It runs before the seed, the server and the harness, so a typing mistake
    // in the last line costs no game time and leaves no pictures or stores behind.
    if (int status = execute(script, scriptName, nullptr, nullptr, out, err)) return status;
    // Must come before the harness is built, so that random numbers drawn while the game starts
    // already come from the seeded sequence.
    if (options.seed) {
        rt::setRandomSource({});
        rt::seedRandom(*options.seed);
    }
    rt::testing::HarnessOptions ho;
    ho.boot = options.boot;
    ho.settings = options.settings;
    ho.dataDir = options.dataDir;
    ho.echoLog = options.echoLog;
    // Declared before the harness and therefore destroyed after it, so the raw pointer in
    // ho.settled stays valid for the harness's whole life.
    std::unique_ptr<devserver::DevServer> server;
    if (wantsServer(script)) {
        try {
            server = std::make_unique<devserver::DevServer>();
        } catch (const std::exception& e) {
            err << "washday-drive: " << e.what() << "\n";
            return 2;
        }
        ho.settings.makerServer = server->baseUrl();
        ho.settings.crossPromoServer = server->baseUrl();
        ho.network = rt::testing::HarnessOptions::Network::Live;
        auto* s = server.get();
        // Held requests stay in flight until released, so waiting for zero could go on forever.
        // With three in flight and two held, 3 <= 2 is false; once the third is answered, 2 <= 2
        // is true and the network counts as settled.
        ho.settled = [s] { return rt::net::inFlight() <= static_cast<size_t>(s->heldCount()); };
    }
    rt::testing::Harness h(ho);
    if (!h.ok()) {
        err << "washday-drive: start-up failed: " << h.error() << "\n";
        return 2;
    }
    // The status is kept so that the server is stopped however the script ended.
    int status = execute(script, scriptName, &h, server.get(), out, err);
    if (server) server->stop();
    return status;
}

}  // namespace drive
