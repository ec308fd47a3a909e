#include "bedrock/CClassInstanceStat.h"
#include "bedrock/CDataBuffer.h"
#include "bedrock/CUniqueID.h"

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ORLEX::CClassInstanceStat;
using ORLEX::CUniqueID;

std::string report(CClassInstanceStat& stat) {
    std::ostringstream os;
    stat.toStream(os);
    return os.str();
}

// Count of `name` in the process-wide report, or -1000 when it is absent.
int liveCount(const std::string& name) {
    std::istringstream in(report(*CClassInstanceStat::instance()));
    std::string line;
    const std::string prefix = " class " + name + " ";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stoi(line.substr(prefix.size()));
        }
    }
    return -1000;
}

TEST(CClassInstanceStat, CountsAndOrder) {
    CClassInstanceStat stat;
    stat.classConstruct("X");
    stat.classConstruct("X");
    stat.classDestruct("X");
    stat.classConstruct("a");
    stat.classConstruct("ATask");
    stat.classDestruct("never");
    stat.classDestruct("Y");
    EXPECT_EQ(report(stat), " Classes information: \n class ATask 1\n class X 1\n class a 1\n");
    stat.classDestruct("a");
    stat.classDestruct("a");
    EXPECT_NE(report(stat).find(" class a -1\n"), std::string::npos);

    CClassInstanceStat shared;
    shared = stat;  // copies share the counts
    shared.classConstruct("Z");
    EXPECT_NE(report(stat).find(" class Z 1\n"), std::string::npos);
}

TEST(CClassInstanceStat, DataBuffersCountThemselves) {
    ORLEX::CDataBuffer first;
    const int before = liveCount("CDataBuffer");
    {
        ORLEX::CDataBuffer b(8);
        EXPECT_EQ(liveCount("CDataBuffer"), before + 1);
        // A copy counts too, so that its destruction keeps the count right.
        ORLEX::CDataBuffer view(b);
        EXPECT_EQ(liveCount("CDataBuffer"), before + 2);
    }
    EXPECT_EQ(liveCount("CDataBuffer"), before);
}

TEST(CClassInstanceStat, ConcurrentCountingIsExact) {
    CClassInstanceStat stat;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&stat] {
            for (int i = 0; i < 1000; ++i) {
                stat.classConstruct("T");
                if (i % 2 == 0) {
                    stat.classDestruct("T");
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_NE(report(stat).find(" class T 2000\n"), std::string::npos);
}

TEST(CUniqueID, NumbersShareOneSequenceAndCopiesKeepTheirs) {
    CUniqueID first;
    const uint32_t generated = CUniqueID::generateUniqueId();
    CUniqueID second;
    EXPECT_EQ(generated, first.uniqueId() + 1);
    EXPECT_EQ(second.uniqueId(), generated + 1);
    CUniqueID copy(second);
    EXPECT_EQ(copy.uniqueId(), second.uniqueId());
    CUniqueID assigned;
    assigned = first;
    EXPECT_EQ(assigned.uniqueId(), first.uniqueId());
}

TEST(CUniqueID, UniqueAcrossThreads) {
    std::vector<std::vector<uint32_t>> got(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&got, t] {
            for (int i = 0; i < 500; ++i) {
                got[t].push_back(CUniqueID::generateUniqueId());
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    std::set<uint32_t> all;
    for (const auto& v : got) {
        all.insert(v.begin(), v.end());
    }
    EXPECT_EQ(all.size(), 2000u);
}

}  // namespace
