#pragma once

// Bounded waiting for tests: poll a condition until it holds or the time is up.

#include <chrono>
#include <functional>
#include <thread>

namespace orlextest {

// True as soon as pred() holds; false when `limit` passes first. Polls every
// `step` on the steady clock; pred runs on the calling thread.
inline bool waitFor(const std::function<bool()>& pred,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000),
                    std::chrono::milliseconds step = std::chrono::milliseconds(2)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end) {
            return pred();
        }
        std::this_thread::sleep_for(step);
    }
    return true;
}

// The same with the limit in milliseconds.
inline bool waitFor(const std::function<bool()>& pred, int limitMs) {
    return waitFor(pred, std::chrono::milliseconds(limitMs));
}

}  // namespace orlextest
