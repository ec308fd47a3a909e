// Statements per second through the database worker's batching, against the
// sqlite3 command-line tool inserting the same rows in one transaction.
// Prints its own ratio line (ratio = baseline time / our time).

#include "bedrock/CSqliteConnectionThread.h"

#include <Poco/File.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::string rowSql(int i) {
    return "insert into t values (" + std::to_string(i) + ",'value number " + std::to_string(i) +
           "')";
}

double ours(const std::string& db, int rows) {
    std::atomic<int> done{0};
    auto cb = [](void* ctx, int, char**, char**) -> int {
        ++*static_cast<std::atomic<int>*>(ctx);
        return 0;
    };
    ORLEX::CSqliteConnectionThread worker(db.c_str());
    worker.getDBObj().Exce("create table t (n integer primary key, v text)");
    worker.start();
    const auto start = Clock::now();
    for (int i = 0; i < rows; ++i) {
        const CData sql(rowSql(i).c_str());
        // A full task pool makes the caller wait for the running batch.
        while (worker.Exec(sql, cb, &done) != 0) {
            worker.setSignal();
            std::this_thread::yield();
        }
    }
    worker.setSignal();
    while (done.load() < rows) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    worker.stop();
    return s;
}

double baseline(const std::string& dir, const std::string& db, int rows) {
    const std::string script = dir + "/insert.sql";
    {
        std::ofstream out(script);
        out << "create table t (n integer primary key, v text);\nbegin;\n";
        for (int i = 0; i < rows; ++i) {
            out << rowSql(i) << ";\n";
        }
        out << "commit;\n";
    }
    const std::string cmd = "/usr/bin/sqlite3 '" + db + "' < '" + script + "'";
    const auto start = Clock::now();
    const int rc = std::system(cmd.c_str());
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    return rc == 0 ? s : -1;
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/bench-db-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) {
        return 1;
    }
    const std::string dir = tmpl;
    for (int rows : {2000, 20000}) {
        const double a = ours(dir + "/ours-" + std::to_string(rows) + ".db", rows);
        const double b = baseline(dir, dir + "/cli-" + std::to_string(rows) + ".db", rows);
        std::printf("%-40s %10.1f ms %10.0f stmt/s   baseline %10.1f ms   ratio %.3f\n",
                    ("BM_WorkerBatchInsert/" + std::to_string(rows)).c_str(), a * 1e3, rows / a,
                    b * 1e3, b > 0 ? b / a : 0.0);
    }
    Poco::File(dir).remove(true);
    return 0;
}
