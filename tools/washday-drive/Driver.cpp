#include "washday-drive/Driver.h"

#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <vector>

#include "runtime/input/Events.h"
#include "runtime/store/Store.h"
#include "runtime/testing/Harness.h"

namespace drive {

namespace {
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

bool number(const std::string& s, double& out) {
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
        if (found.isBool()) return (found.truthy() ? 1.0 : 0.0) == e;
        return std::abs(found.toNumber() - e) < 1e-9;
    }
    return show(found) == expected;
}
}  // namespace

int run(const std::string& script, const std::string& scriptName, const Options& options, std::ostream& out,
        std::ostream& err) {
    rt::testing::HarnessOptions ho;
    ho.boot = options.boot;
    ho.settings = options.settings;
    ho.dataDir = options.dataDir;
    ho.echoLog = options.echoLog;
    rt::testing::Harness h(ho);
    if (!h.ok()) {
        err << "washday-drive: start-up failed: " << h.error() << "\n";
        return 2;
    }
    std::istringstream in(script);
    std::string line;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        err << scriptName << ":" << lineNo << ": " << why << "\n";
        return 2;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& cmd = w[0];
        auto nums = [&](size_t from, size_t n, std::vector<double>& v) {
            if (w.size() != from + n) return false;
            v.clear();
            for (size_t i = from; i < from + n; ++i) {
                double d;
                if (!number(w[i], d)) return false;
                v.push_back(d);
            }
            return true;
        };
        std::vector<double> v;
        if (cmd == "tick") {
            if (!nums(1, 1, v) || v[0] < 0) return bad("tick needs a frame count");
            h.tick(static_cast<int>(v[0]));
        } else if (cmd == "wait") {
            if (!nums(1, 1, v) || v[0] < 0) return bad("wait needs milliseconds");
            h.advance(v[0]);
        } else if (cmd == "tap" && w.size() == 2) {
            if (!h.tap(w[1])) return bad("tap: nothing at '" + w[1] + "'");
        } else if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
            if (!nums(1, 2, v)) return bad(cmd + " needs X Y");
            if (cmd == "tap") h.tap(v[0], v[1]);
            else if (cmd == "press") h.press(v[0], v[1]);
            else if (cmd == "move") h.move(v[0], v[1]);
            else h.release(v[0], v[1]);
        } else if (cmd == "drag") {
            if (!nums(1, 5, v) || v[4] < 1) return bad("drag needs X1 Y1 X2 Y2 STEPS");
            h.drag(v[0], v[1], v[2], v[3], static_cast<int>(v[4]));
        } else if (cmd == "key") {
            if (w.size() != 2) return bad("key needs back, menu, search or other");
            if (w[1] == "back") h.back();
            else if (w[1] == "menu") h.menu();
            else if (w[1] == "search") h.search();
            else if (w[1] == "other") h.key('A');
            else return bad("unknown key '" + w[1] + "'");
        } else if (cmd == "deactivate" && w.size() == 1) {
            h.deactivate();
        } else if (cmd == "activate" && w.size() == 1) {
            h.activate();
        } else if (cmd == "shot") {
            if (w.size() != 2) return bad("shot needs a file name");
            // Folders on the way are made, so scripts can sort their pictures.
            std::error_code ec;
            auto parent = std::filesystem::path(w[1]).parent_path();
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
            if (!h.snapshot(w[1])) return bad("shot: cannot write '" + w[1] + "'");
            out << "shot " << w[1] << "\n";
        } else if (cmd == "print") {
            if (w.size() != 2) return bad("print needs PATH.PROPERTY");
            auto found = h.property(w[1]);
            out << w[1] << " = " << (found ? show(*found) : std::string("(absent)")) << "\n";
        } else if (cmd == "print-store") {
            if (w.size() != 3) return bad("print-store needs STORE KEY");
            auto st = rt::store::Store::open(w[1]);
            auto val = st.get(w[2]);
            out << w[1] << " " << w[2] << " = " << (val ? showStored(*val) : std::string("(absent)")) << "\n";
        } else if (cmd == "set-store") {
            // Puts a number into a store and commits it: with `restart` after it, a script can start
            // from saved progress (set-store levelsss selectCnt 3).
            if (w.size() != 4 || !nums(3, 1, v)) return bad("set-store needs STORE KEY NUMBER");
            auto st = rt::store::Store::open(w[1]);
            if (!st.set(w[2], rt::store::StoreValue(v[0])) || !st.flush())
                return bad("set-store: cannot write " + w[1] + " " + w[2]);
        } else if (cmd == "set") {
            // Sets a number property of a node, such as the scene the shell builds next
            // (set main.lev 4), so a script can start in a scene that only a transition leads to.
            if (w.size() != 3 || !nums(2, 1, v)) return bad("set needs PATH.PROPERTY NUMBER");
            auto dot = w[1].rfind('.');
            auto node = dot == std::string::npos ? nullptr : h.find(w[1].substr(0, dot));
            if (!node || !node->setProperty(w[1].substr(dot + 1), rt::Value(v[0])))
                return bad("set: nothing to set at '" + w[1] + "'");
        } else if (cmd == "expect") {
            if (w.size() < 3) return bad("expect needs PATH.PROPERTY VALUE");
            std::string expected = line.substr(line.find(w[2], line.find(w[1]) + w[1].size()));
            while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\t')) expected.pop_back();
            auto found = h.property(w[1]);
            if (!found || !same(*found, expected)) {
                out << "expect failed at " << scriptName << ":" << lineNo << ": " << w[1] << " = "
                    << (found ? show(*found) : std::string("(absent)")) << ", expected " << expected << "\n";
                return 1;
            }
        } else if (cmd == "until") {
            if (w.size() != 4) return bad("until needs PATH.PROPERTY VALUE MS");
            double limit;
            if (!number(w[3], limit)) return bad("until needs a time limit in ms");
            bool okUntil = h.runUntil([&] {
                auto found = h.property(w[1]);
                return found && same(*found, w[2]);
            }, limit);
            if (!okUntil) {
                auto found = h.property(w[1]);
                out << "until failed at " << scriptName << ":" << lineNo << ": " << w[1] << " = "
                    << (found ? show(*found) : std::string("(absent)")) << " after " << w[3] << " ms, expected "
                    << w[2] << "\n";
                return 1;
            }
        } else if (cmd == "restart" && w.size() == 1) {
            if (!h.restart()) {
                err << "washday-drive: restart failed: " << h.error() << "\n";
                return 2;
            }
        } else {
            return bad("unknown command '" + cmd + "'");
        }
    }
    return 0;
}

}  // namespace drive
