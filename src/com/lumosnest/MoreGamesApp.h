#pragma once
// The model behind the more-games screen: the maker's other games as the cross-promotion server
// recommends them, one record a game, merged with a cache on the device (whose list lets the screen
// open at the next start before the server has answered), and each game's icon, fetched through a
// retry queue on the frame tick. It owns the screen and hands it the list in display order.
//
// Cache (in the folder "corvalane/moreApps" of the documents or of the app's private storage, as
// the probe file "support.tss" decides once; nothing is read or written while consent refuses
// storage): "list_<game key>.jsn", the keys of the last server list that changed anything; and per
// game "<campaign>/<game>/info.jsn" (its record) and "<campaign>/<game>/ico.ibm" (its icon, PNG).
// Only keys of two whole numbers ("12_345") name folders, so nothing outside the cache folder is
// read or written whatever a cache file says.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Node.h"
#include "runtime/files/Roots.h"
#include "runtime/net/Net.h"

namespace com::lumosnest {

class GameInfo;

class MoreGamesApp : public rt::Node {
public:
    class View;
    using ClickFun = std::function<void(const std::shared_ptr<GameInfo>&)>;

    static inline const std::string DIRECTORY = "corvalane/moreApps";
    static constexpr int ICON_LOADER_DELAY = 30;
    // More games than this in one list are left out; larger icons than this are not taken.
    static constexpr size_t kMaxGames = 500;
    static constexpr long long kMaxIconPixels = 1024 * 1024;

    MoreGamesApp(const std::string& key, ClickFun sendClickFun);
    ~MoreGamesApp() override;

    // Merges a list of the server: {"total": n, "games": [entry, ...]}.
    void newGamesListFromServer(const nlohmann::json& list);
    // The record at a display position, or none.
    std::shared_ptr<GameInfo> getGameInfo(int pos) const;
    // Opens the screen on the stage that holds `dsp`.
    void show(const std::shared_ptr<rt::Node>& dsp);
    // Closes the screen when it is open ("moreAppsDismissed" first); whether it was open.
    bool hide();
    // Nothing sets it.
    rt::Node* root() const { return nullptr; }

    // Whether `newer` is a later stamp than `stored`, compared digit by digit.
    static bool isNewVersion(const std::string& newer, const std::string& stored);

    // ---- for tests and tools ----
    const std::vector<std::string>& viewList() const { return _viewList; }
    std::shared_ptr<GameInfo> record(const std::string& key) const;
    size_t queued() const { return _iconLoaderNeedArr.size(); }
    View& view() { return *_view; }
    // Where the cache lives (decided by the probe).
    rt::files::Root place() const { return place_; }

private:
    // A picture read on its way for a record: a disk decode or a download (and its decode).
    struct Reader {
        rt::net::RequestId request = 0;
        std::shared_ptr<int> token = std::make_shared<int>(0);
    };

    void loadCache();
    void readIcon(const std::shared_ptr<GameInfo>& record);
    void queueDownload(const std::shared_ptr<GameInfo>& record);
    void updQueue();
    void download(const std::shared_ptr<GameInfo>& record);
    void downloaded(const std::shared_ptr<GameInfo>& record, const rt::BitmapDataPtr& picture);
    void saveList(const std::vector<std::string>& keys);
    void writeInfo(const GameInfo& record);
    Reader& reader(const std::shared_ptr<GameInfo>& record);
    void forget(const std::shared_ptr<GameInfo>& record);
    void redrawView();
    std::string folderOf(const GameInfo& record) const;
    std::string listFile() const;

    std::string key_;
    std::unique_ptr<View> _view;
    rt::files::Root place_ = rt::files::Root::AppStorage;
    std::map<std::string, std::shared_ptr<GameInfo>> _dicList;
    std::vector<std::string> _viewList;
    std::vector<std::shared_ptr<GameInfo>> _iconLoaderNeedArr;
    std::map<GameInfo*, std::pair<std::shared_ptr<GameInfo>, Reader>> _iconLoaderLoadingNowDic;
};

}  // namespace com::lumosnest
