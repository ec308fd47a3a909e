// A worker's SendMessage to a window whose thread runs its normal loop (the
// production-test worker fills the main dialog's list this way), against the
// same round trip written in plain Qt: a call queued to the UI thread with
// QMetaObject::invokeMethod(Qt::BlockingQueuedConnection) answering through a
// std::promise. Each iteration times one batch of sends on the worker while
// the UI thread sits in its event loop.

#include <QApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <benchmark/benchmark.h>

#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"

namespace {

constexpr int kSends = 2000;
constexpr UINT kAdd = WM_APP + 1;

class CTarget : public CWnd {
protected:
    LRESULT OnAdd(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) + l; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTarget, CWnd)
ON_MESSAGE(kAdd, &CTarget::OnAdd)
END_MESSAGE_MAP()

// Runs work on a worker while this (the UI) thread runs its event loop;
// returns the worker's time for the batch in seconds.
template <typename Work>
double TimeOnWorker(Work work) {
    QEventLoop loop;
    std::atomic<bool> done{false};
    double seconds = 0;
    std::thread worker([&] {
        auto start = std::chrono::steady_clock::now();
        work();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // The loop ends once the worker is done (the timer covers a quit posted early).
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done) {
            loop.quit();
        }
    });
    check.start(50);
    loop.exec();
    worker.join();
    return seconds;
}

void BM_CrossThreadSend(benchmark::State& state) {
    mfc::CUiDriver::EnsureApplication();
    CTarget target;
    target.CreateEx(0, AfxRegisterWndClass(0), "target", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    HWND h = target.m_hWnd;
    LRESULT sum = 0;
    for (auto _ : state) {
        state.SetIterationTime(TimeOnWorker([&] {
            for (int i = 0; i < kSends; ++i) {
                sum += ::SendMessage(h, kAdd, static_cast<WPARAM>(i), 1);
            }
        }));
    }
    benchmark::DoNotOptimize(sum);
    target.DestroyWindow();
    state.SetItemsProcessed(state.iterations() * kSends);
    state.counters["us_per_send"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kSends),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CrossThreadSend_Baseline(benchmark::State& state) {
    mfc::CUiDriver::EnsureApplication();
    QObject receiver;  // lives on the UI thread
    LRESULT sum = 0;
    for (auto _ : state) {
        state.SetIterationTime(TimeOnWorker([&] {
            for (int i = 0; i < kSends; ++i) {
                std::promise<LRESULT> answer;
                std::future<LRESULT> result = answer.get_future();
                QMetaObject::invokeMethod(
                    &receiver, [&answer, i] { answer.set_value(static_cast<LRESULT>(i) + 1); },
                    Qt::BlockingQueuedConnection);
                sum += result.get();
            }
        }));
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kSends);
    state.counters["us_per_send"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kSends),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_CrossThreadSend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CrossThreadSend_Baseline)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mfc::CUiDriver::ShutdownApplication();
    return 0;
}
