#pragma once

// The project's one process-wide singleton holder, behind the names the
// classes give it (instance / Instance / getDefault and closeSingleton):
//
//   CFoo* CFoo::instance()      { return ORLEX::Singleton<CFoo>::instance(); }
//   void  CFoo::closeSingleton() { ORLEX::Singleton<CFoo>::close(); }
//
// Instantiate it in the owning class's .cpp only: a template's static lives
// once per shared library, so the class's own functions must be the only way
// in. instance() creates on first call (thread-safe); existing() never
// creates; close() deletes it, and a later instance() makes a new one. close()
// must not race with users of the object (callers stop those first).

#include <atomic>
#include <memory>
#include <mutex>

namespace ORLEX {

template <typename T>
class Singleton {
public:
    // The object, made with `new T(args...)` on the first call. Later calls
    // ignore args.
    template <typename... Args>
    static T* instance(Args&&... args) {
        T* p = state().object.load(std::memory_order_acquire);
        if (p != nullptr) {
            return p;
        }
        std::lock_guard<std::mutex> lock(state().mutex);
        p = state().object.load(std::memory_order_relaxed);
        if (p == nullptr) {
            p = new T(std::forward<Args>(args)...);
            state().object.store(p, std::memory_order_release);
        }
        return p;
    }

    // The object when one exists, else nullptr.
    static T* existing() {
        return state().object.load(std::memory_order_acquire);
    }

    // Deletes the object (outside the lock, so its destructor may log or use
    // other singletons); no-op when none exists.
    static void close() {
        std::unique_ptr<T> doomed;
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            doomed.reset(state().object.exchange(nullptr, std::memory_order_acq_rel));
        }
    }

private:
    struct State {
        std::mutex mutex;
        std::atomic<T*> object{nullptr};
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace ORLEX
