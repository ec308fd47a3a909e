// Writes the seed corpus of the verification-reply fuzzer into the folder argv[1].

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& seeds) {
        seeds.write("login", R"({"success":true,"code":200,"message":"ok","result":"tok"})");
        seeds.write("refused", R"({"success":false,"code":2,"message":"密码错误"})");
        seeds.write("check", R"({"success":true,"code":0,"result":{"totalElements":1}})");
        seeds.write("used", R"({"success":true,"code":1,"timestamp":1700000000999})");
        seeds.write("token", R"({"success":false,"code":401})");
        seeds.write("neutral", R"({"code":"3002","message":"lost"})");
        seeds.write("array", R"([{"code":0},null,1e999,"\u0000"])");
    });
}
