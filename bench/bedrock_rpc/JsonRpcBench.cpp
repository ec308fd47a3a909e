// Parse-dispatch-reply of a small JSON-RPC request through the shared
// dispatch, against RapidJSON parsing the same request and writing the same
// reply by hand (the least any JSON-RPC server must do).

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bedrock/CJsonRPCDispatcher.h"
#include "bedrock/CJsonRPCRegHelper.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"

namespace {

const char* const kRequest =
    R"({"jsonrpc":"2.0","method":"device.getChannel","params":{"channel":3,"stream":"main","user":"admin"},"id":42})";

int getChannel(ORLEX::CJsonRPCRequest& request, ORLEX::CJsonRPCResponse& response) {
    const int channel = request.getParamValue("channel", 0);
    ORLEX::CJsonWriter& w = response.beginWrite();
    w.StartObject();
    w.Key("channel");
    w.Int(channel);
    w.Key("state");
    w.String("online");
    w.EndObject();
    response.endWrite();
    return 0;
}

const ORLEX::CJsonRPCRegHelper kRegistration("device.getChannel", nullptr, getChannel);

void BM_JsonRpcDispatch(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        ORLEX::CJsonRPCRequest request;
        ORLEX::CJsonRPCResponse response;
        ORLEX::CJsonRPCDispatcher::dispatch(request, kRequest, response);
        bytes += response.msglen();
        benchmark::DoNotOptimize(response.msgstr());
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(bytes);
}

void BM_JsonRpcDispatch_Baseline(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(kRequest);
        const rapidjson::Value& params = doc["params"];
        const int channel = params["channel"].GetInt();
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        w.StartObject();
        w.Key("jsonrpc");
        w.String("2.0");
        w.Key("id");
        w.Int(doc["id"].GetInt());
        w.Key("method");
        w.String(doc["method"].GetString(), doc["method"].GetStringLength());
        w.Key("result");
        w.StartObject();
        w.Key("channel");
        w.Int(channel);
        w.Key("state");
        w.String("online");
        w.EndObject();
        w.EndObject();
        bytes += buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(bytes);
}

BENCHMARK(BM_JsonRpcDispatch);
BENCHMARK(BM_JsonRpcDispatch_Baseline);

}  // namespace

BENCHMARK_MAIN();
