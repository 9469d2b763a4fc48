/*
 * Keeps the more-games list with its icons, in memory and on disk, and feeds the screen. The
 * constructor restores the saved list, and newGamesListFromServer merges each server list into it.
 * _dicList holds the records by key, _viewList the order in which they are shown, and
 * _iconLoaderNeedArr the records still lacking an icon. An icon is first sought on disk, then
 * downloaded from a queue that a tick handler drives. Disk access depends on Rights::storage(),
 * which is asked at each use.
 */
#include "com/lumosnest/MoreGamesApp.h"

#include <algorithm>

#include "com/lumosnest/GameInfo.h"
#include "com/lumosnest/LumosNest.h"
#include "com/lumosnest/MoreGamesAppView.h"
#include "com/lumosnest/utils/Json.h"
#include "com/lumosnest/utils/Rights.h"
#include "runtime/core/Log.h"
#include "runtime/display/Bitmap.h"
#include "runtime/files/TextFile.h"
#include "runtime/media/Media.h"

namespace com::lumosnest {

namespace j = utils::json;
using utils::Rights;
namespace files = rt::files;

namespace {

// A whole number written as the library writes it (no sign but "-", no leading zeros).
bool canonicalInt(const std::string& s) {
    // Eleven characters is the length of "-2147483648", so longer text is refused before parsing.
    // Printing the number again and comparing rejects "+5", "007" and "-0"; the used count rejects
    // "12a", and text without digits throws.
    if (s.empty() || s.size() > 11) return false;
    try {
        size_t used = 0;
        long long n = std::stoll(s, &used);
        return used == s.size() && n >= INT32_MIN && n <= INT32_MAX && std::to_string(n) == s;
    } catch (const std::exception&) {
        return false;
    }
}

// A key as records make them: two whole numbers joined by "_".
bool isKey(const std::string& key) {
    // Cut at the first "_": "12_34" passes, "12_34_5" fails because "34_5" is no number. loadCache
    // makes folder names from the two halves, so they can hold nothing but digits and a leading
    // "-".
    size_t cut = key.find('_');
    if (cut == std::string::npos) return false;
    return canonicalInt(key.substr(0, cut)) && canonicalInt(key.substr(cut + 1));
}

// Empty pieces are kept: "a,,b" gives three, and an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t cut = text.find(sep, start);
        out.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos) return out;
        start = cut + 1;
    }
}

// Any other character counts as 0, so separators in a time stamp compare as equal in isNewVersion.
int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

}  // namespace

MoreGamesApp::MoreGamesApp(const std::string& key, ClickFun sendClickFun) : key_(key) {
    setName("moreGamesApp");
    setTimeOutlivesStage(true);
    // The view comes first, as a restored icon ends in redrawView, which uses it.
    _view = std::make_unique<View>(*this, std::move(sendClickFun));
    // A trial write decides where the cache lives: the documents folder if it accepts the file,
    // else the app's own storage. This must be settled before loadCache reads from place_.
    if (Rights::storage())
        place_ = files::writeAll(files::Root::Documents, DIRECTORY + "/support.tss", "") ? files::Root::Documents
                                                                                          : files::Root::AppStorage;
    loadCache();
    onTick([this] { updQueue(); });
}

// The network callbacks hold a plain this, so running requests are cancelled here; an id of 0
// means none is running. Decodes are tied to tokens that go with the map.
MoreGamesApp::~MoreGamesApp() {
    for (auto& [ptr, entry] : _iconLoaderLoadingNowDic)
        if (entry.second.request) rt::net::cancel(entry.second.request);
}

std::string MoreGamesApp::listFile() const { return DIRECTORY + "/list_" + key_ + ".jsn"; }

// Campaign 12 with game 34 lives in "12/34" below DIRECTORY, the same path loadCache derives from
// the key "12_34".
std::string MoreGamesApp::folderOf(const GameInfo& record) const {
    return DIRECTORY + "/" + std::to_string(record.campaign_id) + "/" + std::to_string(record.id_game);
}

// ---- the cache ----

void MoreGamesApp::loadCache() {
    if (!Rights::storage()) return;
    // The game key names the list file; one that could name another folder is not used.
    if (key_.empty() || key_.find_first_of("/\\") != std::string::npos || key_.find("..") != std::string::npos) return;
    auto list = files::readTextFile(place_, listFile());
    if (!list || list->empty()) return;
    for (const auto& key : split(*list, ',')) {
        // Malformed and repeated keys are passed over one by one, so a damaged entry does not cost
        // the rest of the list.
        if (!isKey(key) || _dicList.count(key)) continue;
        size_t cut = key.find('_');
        std::string folder = DIRECTORY + "/" + key.substr(0, cut) + "/" + key.substr(cut + 1);
        auto info = files::readTextFile(place_, folder + "/info.jsn");
        if (!info || info->empty()) continue;
        auto doc = j::parse(*info);
        if (!doc || !doc->is_object()) continue;
        auto record = GameInfo::fromJson(*doc);
        // The info file must describe the game under whose key it was filed.
        if (record->key() != key) continue;
        // icon_loaded only says that a picture was once obtained; readIcon falls back to a
        // download if the file is gone.
        if (record->icon_loaded) readIcon(record);
        else queueDownload(record);
        _dicList[key] = record;
        _viewList.push_back(key);
    }
    // The screen is available from the cache alone, before any server answer, and is switched off
    // when no saved entry was usable.
    LumosNest::setMoreGamesEnable(!_viewList.empty());
}

void MoreGamesApp::newGamesListFromServer(const nlohmann::json& list) {
    const auto& games = j::member(list, "games");
    // A negative total becomes 0 before the cast, which would otherwise make it a huge count. A
    // total of 5 with three games gives 3, and kMaxGames caps the result.
    size_t n = static_cast<size_t>(std::max(0, j::toInt(j::member(list, "total"))));
    if (games.is_array()) n = std::min(n, games.size());
    else n = 0;
    n = std::min(n, kMaxGames);
    bool changed = false;
    std::vector<std::string> keys;
    for (size_t i = 0; i < n; ++i) {
        const auto& entry = games[i];
        if (!entry.is_object()) continue;
        auto fresh = GameInfo::fromJson(entry);
        std::string key = fresh->key();
        // Of entries sharing a key the first one wins.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        auto it = _dicList.find(key);
        if (it == _dicList.end()) {
            changed = true;
            _dicList[key] = fresh;
            // Assumed loaded so that the disk is tried first and the record stays out of the
            // download queue meanwhile. readIcon takes the flag back and queues the record if no
            // usable file is found.
            fresh->icon_loaded = true;
            readIcon(fresh);
            continue;
        }
        const auto& old = *it->second;
        // A known game is replaced only for a newer icon stamp or a changed featured value;
        // otherwise the held record stays, with its icon.
        if (isNewVersion(fresh->icon_last_update.value_or(""), old.icon_last_update.value_or("")) ||
            fresh->featured != old.featured) {
            changed = true;
            // old refers to the record released here and must not be read after this line.
            it->second = fresh;
            queueDownload(fresh);
        }
    }
    // A held game missing from the new list makes the file be rewritten without it. Its record and
    // its row stay for this run.
    for (const auto& [key, record] : _dicList)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) changed = true;
    if (changed) saveList(keys);
    // New keys go to the end and old ones keep their place, so positions used with getGameInfo
    // stay valid.
    for (const auto& key : keys)
        if (std::find(_viewList.begin(), _viewList.end(), key) == _viewList.end()) _viewList.push_back(key);
    redrawView();
}

void MoreGamesApp::saveList(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys)
        if (_dicList.count(key)) text += (text.empty() ? "" : ",") + key;
    if (!Rights::storage()) return;
    files::writeTextFile(place_, listFile(), text);
}

void MoreGamesApp::writeInfo(const GameInfo& record) {
    if (!Rights::storage()) return;
    files::writeTextFile(place_, folderOf(record) + "/info.jsn", record.toInfoJson().dump());
}

bool MoreGamesApp::isNewVersion(const std::string& newer, const std::string& stored) {
    // The first differing digit decides: "2024-02-01" is newer than "2024-01-31" because of 2
    // against 1 in the month. Equal or empty stamps are not newer, and a shorter stored one is
    // filled with zeros. This orders stamps correctly only if both have the same layout.
    for (size_t i = 0; i < newer.size(); ++i) {
        int a = digit(newer[i]);
        int b = i < stored.size() ? digit(stored[i]) : 0;
        if (a != b) return a > b;
    }
    return false;
}

// ---- icons ----

MoreGamesApp::Reader& MoreGamesApp::reader(const std::shared_ptr<GameInfo>& record) {
    // Makes the entry on first use. The map is keyed by the plain pointer, so the entry also holds
    // the record to keep that address from being reused.
    auto& entry = _iconLoaderLoadingNowDic[record.get()];
    entry.first = record;
    return entry.second;
}

// Dropping the entry also destroys its token, which ends the claim of callbacks still tied to it.
void MoreGamesApp::forget(const std::shared_ptr<GameInfo>& record) { _iconLoaderLoadingNowDic.erase(record.get()); }

void MoreGamesApp::readIcon(const std::shared_ptr<GameInfo>& record) {
    std::optional<std::string> bytes;
    std::string file = folderOf(*record) + "/ico.ibm";
    if (Rights::storage() && files::exists(place_, file)) bytes = files::readAll(place_, file);
    // A missing or empty file, or no right to storage, sends the record to the download queue.
    if (!bytes || bytes->empty()) {
        record->icon_loaded = false;
        queueDownload(record);
        return;
    }
    auto& r = reader(record);
    // A new token replaces the one of an earlier read or download of this record, whose late
    // result is then no longer wanted.
    r.token = std::make_shared<int>(0);
    rt::media::decodeAsync(
        std::move(*bytes),
        [this, record](const rt::media::ImageResult& result) {
            forget(record);
            if (result.ok()) {
                record->icon_bmp = std::make_shared<rt::Bitmap>(*result, true);
                redrawView();
            } else {
                // A file that cannot be decoded is treated like a missing one.
                record->icon_loaded = false;
                queueDownload(record);
            }
        },
        r.token, kMaxIconPixels);
}

void MoreGamesApp::queueDownload(const std::shared_ptr<GameInfo>& record) {
    if (record->icon_loaded) return;
    if (std::find(_iconLoaderNeedArr.begin(), _iconLoaderNeedArr.end(), record) != _iconLoaderNeedArr.end()) return;
    _iconLoaderNeedArr.push_back(record);
    // Counted in ticks and staggered by queue length: the first record waits one
    // ICON_LOADER_DELAY, the second one and a half, the third two, so that downloads do not all
    // start at once.
    record->icon_load_timer = static_cast<int>((1 + _iconLoaderNeedArr.size()) * ICON_LOADER_DELAY / 2);
}

void MoreGamesApp::updQueue() {
    if (_iconLoaderNeedArr.empty()) return;
    // From the last to the first; a download never changes the queue inside this loop.
    for (size_t i = _iconLoaderNeedArr.size(); i-- > 0;) {
        auto record = _iconLoaderNeedArr[i];
        if (record->icon_loaded) continue;
        if (auto current = _dicList.find(record->key()); current != _dicList.end() && current->second != record) {
            // Replaced by a newer record, which has its own place in the queue.
            _iconLoaderNeedArr.erase(_iconLoaderNeedArr.begin() + static_cast<long>(i));
            continue;
        }
        record->icon_load_timer -= 1;
        if (record->icon_load_timer > 0) continue;
        record->icon_load_try += 1;
        // Each try waits longer for the next: one delay after the first, two after the second. The
        // record keeps its place in the queue until downloaded() removes it, so this also sets the
        // time limit of a running download.
        record->icon_load_timer = record->icon_load_try * ICON_LOADER_DELAY;
        download(record);
    }
}

void MoreGamesApp::download(const std::shared_ptr<GameInfo>& record) {
    // Pictures come only over http and https.
    if (!record->icon_url) return;
    std::string scheme = rt::net::schemeOf(*record->icon_url);
    if (scheme != "http" && scheme != "https") return;
    auto& r = reader(record);
    // A try that is still running gives way to the new one, and its token expires with the
    // assignment below.
    if (r.request) rt::net::cancel(r.request);
    r.token = std::make_shared<int>(0);
    // The callbacks get a weak token; a shared one would keep itself alive and forget() could no
    // longer end them.
    std::weak_ptr<const void> token = r.token;
    rt::net::Request req;
    req.url = *record->icon_url;
    r.request = rt::net::send(
        std::move(req),
        [this, record, token](const rt::net::Response& res) {
            auto it = _iconLoaderLoadingNowDic.find(record.get());
            // The request is over, so its id is cleared lest the destructor or the next try cancel
            // it.
            if (it != _iconLoaderLoadingNowDic.end()) it->second.second.request = 0;
            // A failed download has no handler: the record waits for its next try.
            if (!res.ok()) return;
            rt::media::decodeAsync(
                res.body,
                [this, record](const rt::media::ImageResult& result) {
                    // A picture that cannot be decoded is left for the next try, just like a
                    // failed download.
                    if (result.ok()) downloaded(record, *result);
                },
                token, kMaxIconPixels);
        },
        token);
}

void MoreGamesApp::downloaded(const std::shared_ptr<GameInfo>& record, const rt::BitmapDataPtr& picture) {
    forget(record);
    _iconLoaderNeedArr.erase(std::remove(_iconLoaderNeedArr.begin(), _iconLoaderNeedArr.end(), record),
                             _iconLoaderNeedArr.end());
    if (record->icon_loaded) return;
    // A record that a newer list replaced meanwhile: its icon and stamp are not the game's any more.
    auto current = _dicList.find(record->key());
    if (current == _dicList.end() || current->second != record) return;
    // Set before writeInfo, so that the stored record carries the flag loadCache tests. If the
    // picture itself is not written afterwards, the next start finds no file and downloads it
    // again.
    record->icon_loaded = true;
    writeInfo(*record);
    record->icon_bmp = std::make_shared<rt::Bitmap>(picture, true);
    redrawView();
    if (!Rights::storage()) return;
    // Whatever format arrived, the file holds a PNG made from the decoded picture. Without storage
    // the icon lives only in memory.
    auto png = rt::media::encodePng(*picture);
    if (png) files::writeAll(place_, folderOf(*record) + "/ico.ibm", *png);
}

// ---- the screen ----

std::shared_ptr<GameInfo> MoreGamesApp::getGameInfo(int pos) const {
    // Rows may ask for positions beyond the list; they get nullptr, as does a key without a
    // record.
    if (pos < 0 || pos >= static_cast<int>(_viewList.size())) return nullptr;
    return record(_viewList[pos]);
}

std::shared_ptr<GameInfo> MoreGamesApp::record(const std::string& key) const {
    auto it = _dicList.find(key);
    return it == _dicList.end() ? nullptr : it->second;
}

void MoreGamesApp::redrawView() { _view->redraw(_viewList); }

void MoreGamesApp::show(const std::shared_ptr<rt::Node>& dsp) {
    if (!dsp) return;
    // A node that is not on a stage gives the screen nowhere to appear, so the call does nothing.
    if (auto* stage = dsp->stage()) _view->show(*stage);
}

bool MoreGamesApp::hide() {
    // Callers may call this at any time: a closed screen sends no event and returns false. For an
    // open one the dismissal is dispatched before the view is hidden.
    if (!_view->visible()) return false;
    LumosNest::DISPACHER().dispatch(LumosNest::MOREAPPS_DISMISSED);
    _view->setVisible(false);
    return true;
}

}  // namespace com::lumosnest
