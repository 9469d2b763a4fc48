#pragma once
// The one worker thread behind rt::net: runs transfers on a curl multi handle and reports each
// finished one through its completion, called on the worker thread. Internal to rt::net.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/net/Net.h"

namespace rt::net {

class CurlWorker {
public:
    using Done = std::function<void(Response)>;

    CurlWorker();
    // Stops the thread; transfers still running are dropped without their completions.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Thread-safe. `request` must already be checked (scheme, headers).
    void start(RequestId id, const Request& request, Done done);
    // Thread-safe: drops the transfer; its completion does not run unless it is running already.
    void abort(RequestId id);

    struct Transfer;

private:
    struct Job {
        RequestId id;
        Request request;
        Done done;
    };
    void run();
    void begin(Job job);
    void finish(Transfer& transfer, int result);
    void drop(RequestId id);

    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::mutex mutex_;
    std::deque<Job> incoming_;
    std::vector<RequestId> aborts_;
    bool stopping_ = false;
    std::map<RequestId, std::unique_ptr<Transfer>> active_;  // worker thread only
    std::thread thread_;
};

}  // namespace rt::net
