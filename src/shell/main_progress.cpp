#include <optional>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/core/Value.h"
#include "runtime/store/Store.h"
#include "shell/main.h"

// The progress store "levelsss": two unlock counters, four carried values and the nine
// first-completion flags. Loaded once at construction, written only by incFun and incFun1.
namespace shell {

namespace {

const std::string kStore = "levelsss";

void note(const std::string& line) { rt::log::trace("[main] " + line); }

// The stored number of a key: none when the key is missing or null; a value of another type reads
// as the key's default (and says so), so a damaged entry never turns into a wild counter.
std::optional<double> storedNumber(const rt::store::Store& st, const std::string& key, double fallback) {
    auto v = st.get(key);
    if (!v || v->isNull()) return std::nullopt;
    if (v->isNumber()) return v->asNumber();
    note("store \"" + kStore + "\" key \"" + key + "\" holds " + v->json().dump() +
         ", not a number: it reads as " + rt::Value(fallback).toText());
    return fallback;
}

void load(const rt::store::Store& st, const std::string& key, double& field, double fallback) {
    if (auto d = storedNumber(st, key, fallback)) field = *d;
}

// Int fields drop the fraction and wrap at 32 bits.
void load(const rt::store::Store& st, const std::string& key, int& field, int fallback) {
    if (auto d = storedNumber(st, key, fallback)) field = rt::Value::toInt32(*d);
}

// Collects the outcome of one save so that a failure is told once, naming what was not saved.
struct Save {
    rt::store::Store st;
    std::string failed;
    void put(const std::string& key, rt::store::StoreValue v) {
        if (!st.set(key, std::move(v))) failed += (failed.empty() ? "\"" : ", \"") + key + "\"";
    }
    void finish() {
        bool flushed = st.flush();
        if (!failed.empty() || !flushed)
            note("progress could not be saved to the store \"" + kStore + "\"" +
                 (failed.empty() ? std::string() : " (keys " + failed + ")") +
                 ": the game goes on with the values in memory");
    }
};

}  // namespace

void main::loadProgress() {
    auto st = rt::store::Store::open(kStore);
    if (!st.available()) {
        note("the store \"" + kStore + "\" cannot be read: progress starts from its first values");
        return;
    }
    load(st, "selectCnt", selectCnt, 1.0);
    load(st, "selectCnt1", selectCnt1, 1);
    load(st, "scCount", scCount, 0);
    load(st, "timeVar", timeVar, 0.0);
    load(st, "manVar", manVar, 1);
    load(st, "dressVar", dressVar, 1);
    for (int n = 1; n <= 9; ++n) load(st, "share" + std::to_string(n), *share(n), 1);
}

void main::incFun() {
    Save s{rt::store::Store::open(kStore), {}};
    if (selectCnt < 9) {
        // The stored counter wins over one raised in memory before this call.
        load(s.st, "selectCnt", selectCnt, 1.0);
        selectCnt = selectCnt + 1;
        if (lvar) {
            lvar = false;
            selectCnt = selectCnt + 1;
        }
        s.put("selectCnt", selectCnt);
    }
    if (scCount > 0) {
        s.put("scCount", scCount);
        s.put("timeVar", timeVar);
    }
    s.put("manVar", manVar);
    s.put("dressVar", dressVar);
    for (int n = 1; n <= 9; ++n) s.put("share" + std::to_string(n), *share(n));
    s.finish();
}

void main::incFun1() {
    Save s{rt::store::Store::open(kStore), {}};
    s.put("selectCnt1", selectCnt1);
    s.finish();
}

int* main::share(int n) {
    switch (n) {
        case 1: return &share1;
        case 2: return &share2;
        case 3: return &share3;
        case 4: return &share4;
        case 5: return &share5;
        case 6: return &share6;
        case 7: return &share7;
        case 8: return &share8;
        case 9: return &share9;
        default: return nullptr;
    }
}

int main::getShare(int n) const {
    int* flag = const_cast<main*>(this)->share(n);
    return flag ? *flag : 0;
}

void main::setShare(int n, int value) {
    if (int* flag = share(n)) *flag = value;
}

}  // namespace shell
