// Log lines per second through ORLEX_LOG_INFO into the cached file channel,
// against Poco's plain file channel (BM_LogToFile_Baseline), 1 and 8 threads.

#include "bedrock/CCacheFileChannel.h"
#include "bedrock/Logging.h"

#include <Poco/AutoPtr.h>
#include <Poco/File.h>
#include <Poco/FormattingChannel.h>
#include <Poco/Logger.h>
#include <Poco/PatternFormatter.h>
#include <Poco/SimpleFileChannel.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::string g_dir;

void attach(const Poco::Channel::Ptr& file) {
    Poco::AutoPtr<Poco::PatternFormatter> f(new Poco::PatternFormatter);
    f->setProperty("pattern", "%H:%M:%S.%i [%I] %p - %t");
    Poco::AutoPtr<Poco::FormattingChannel> fc(new Poco::FormattingChannel(f, file));
    Poco::Logger::root().setChannel(fc);
    Poco::Logger::root().setLevel("debug");
}

void detach() {
    Poco::Logger::root().setChannel(nullptr);  // releases (and flushes) the file channel
}

const std::string kLine = "bench line with a typical length of a service log message";

void logLoop(benchmark::State& state) {
    for (auto _ : state) {
        ORLEX_LOG_INFO(kLine);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LogToFile(benchmark::State& state) {
    if (state.thread_index() == 0) {
        Poco::AutoPtr<ORLEX::CCacheFileChannel> ch(
            new ORLEX::CCacheFileChannel(g_dir + "/cached.log"));
        ch->setProperty("rotation", "never");
        attach(ch);
    }
    logLoop(state);
    if (state.thread_index() == 0) {
        detach();
        Poco::File(g_dir + "/cached.log").remove();
    }
}

void BM_LogToFile_Baseline(benchmark::State& state) {
    if (state.thread_index() == 0) {
        Poco::AutoPtr<Poco::SimpleFileChannel> ch(
            new Poco::SimpleFileChannel(g_dir + "/simple.log"));
        ch->setProperty("rotation", "never");
        attach(ch);
    }
    logLoop(state);
    if (state.thread_index() == 0) {
        detach();
        Poco::File(g_dir + "/simple.log").remove();
    }
}

BENCHMARK(BM_LogToFile)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_LogToFile_Baseline)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    char tmpl[] = "/tmp/bench-log-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) {
        return 1;
    }
    g_dir = tmpl;
    ORLEX::CLog::Instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Poco::File(g_dir).remove(true);
    return 0;
}
