#include "bedrock/CModuleVersions.h"
#include "bedrock/CRandom.h"
#include "bedrock/SecureRandom.h"
#include "bedrock/Version.h"

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

TEST(Version, BedrockVersionText) {
    const char* text = ORLEX::version();
    EXPECT_TRUE(std::regex_match(
        text, std::regex(R"(V2\.8\.002 for linux build \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")))
        << text;
    EXPECT_EQ(ORLEX::version(), text);  // built once
}

TEST(Version, ServiceVersion) {
    EXPECT_EQ(ORLEX::serviceVersion("V1.0.001", "Jan  5 2018", "09:03:07"),
              "V1.0.001 build 2018-01-05 09:03:07");
}

TEST(CModuleVersions, RegistrationTable) {
    auto& table = ORLEX::CModuleVersions::Instance();
    EXPECT_EQ(&table, &ORLEX::CModuleVersions::Instance());
    const std::string bedrock = table.getVersion("Brevane");
    EXPECT_EQ(bedrock.rfind("V1.0.0 build ", 0), 0u) << bedrock;
    EXPECT_EQ(bedrock.size(), std::string("V1.0.0 build ").size() + 11);  // "Mmm dd yyyy"
    EXPECT_EQ(table.getVersion("unknown"), "");
    table.addModuleVersion("twice", "1", nullptr);
    ORLEX::CModuleVersionRegister reg("twice", "2", "Jan  5 2018", nullptr);
    EXPECT_EQ(table.getVersion("twice"), "1");
    EXPECT_EQ(table.getModuleVersions().back().version, "2 build Jan  5 2018");
}

TEST(CRandom, NumbersHaveTheirShape) {
    CRandom random;
    std::set<uint32_t> seen;
    for (int i = 0; i < 200; ++i) {
        const uint32_t v = random.RandomUInt32();
        EXPECT_EQ(v & 1u, 0u);
        seen.insert(v);
        const char* hex = random.RandomHexStr();
        EXPECT_TRUE(std::regex_match(hex, std::regex("[0-9a-f]{1,8}"))) << hex;
        EXPECT_EQ(std::strtoul(hex, nullptr, 16) & 1u, 0u);
        EXPECT_EQ(random.RandomUInt16() & 1u, 0u);
    }
    EXPECT_GT(seen.size(), 150u);
}

TEST(SecureRandom, BytesDiffer) {
    unsigned char a[32] = {0};
    unsigned char b[32] = {0};
    EXPECT_EQ(ORLEX::secureRandomBytes(a, sizeof(a)), 0);
    EXPECT_EQ(ORLEX::secureRandomBytes(b, sizeof(b)), 0);
    EXPECT_NE(std::string(reinterpret_cast<char*>(a), 32),
              std::string(reinterpret_cast<char*>(b), 32));
    const std::string id = ORLEX::secureRandomHex(16);
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_NE(id, ORLEX::secureRandomHex(16));
    EXPECT_EQ(ORLEX::secureRandomBytes(nullptr, 0), 0);
}

}  // namespace
