// Invoke on the test server with random DISPIDs, flags, named arguments and
// argument lists of every kind (references and arrays included), and
// GetIDsOfNames with random names. Whatever comes in, the server answers
// with a result code; nothing leaks or crashes.

#include <fuzzer/FuzzedDataProvider.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/com/tests/TestServer.h"

namespace {

const DISPID kKnown[] = {
    comtest::kAdd,       comtest::kConcat,  comtest::kDescribe, comtest::kFail,     comtest::kPing,
    comtest::kMakeChild, comtest::kCount,   comtest::kName,     comtest::kRatio,    comtest::kTitle,
    comtest::kCell,      comtest::kVersion, DISPID_VALUE,       DISPID_PROPERTYPUT, DISPID_UNKNOWN};

// Holds the values that VT_BYREF arguments point to.
struct Targets {
    std::deque<COleVariant> variants;
    std::deque<LONG> longs;
};

COleVariant MakeValue(FuzzedDataProvider& in, IDispatch* self, Targets& targets, int depth) {
    COleVariant v;
    switch (in.ConsumeIntegralInRange<int>(0, 15)) {
        case 0:
            break;
        case 1:
            v.vt = VT_NULL;
            break;
        case 2:
            v = COleVariant(in.ConsumeIntegral<short>());
            break;
        case 3:
            v = COleVariant(static_cast<long>(in.ConsumeIntegral<int32_t>()));
            break;
        case 4:
            v = COleVariant(in.ConsumeFloatingPoint<float>());
            break;
        case 5:
            v = COleVariant(in.ConsumeFloatingPoint<double>());
            break;
        case 6:
            v = COleVariant(in.ConsumeFloatingPoint<double>(), VT_DATE);
            break;
        case 7:
            v = COleVariant(in.ConsumeRandomLengthString(64));
            break;
        case 8:
            v = COleVariant(in.ConsumeIntegral<short>(), VT_BOOL);
            break;
        case 9:
            v = in.ConsumeBool()
                    ? COleVariant(com::MissingArgument())
                    : COleVariant(static_cast<long>(in.ConsumeIntegral<int32_t>()), VT_ERROR);
            break;
        case 10:
            v = com::ToVariant(in.ConsumeBool() ? self : nullptr);
            v.vt = VT_DISPATCH;
            break;
        case 11: {
            if (depth > 1) {
                break;
            }
            COleSafeArray array;
            DWORD sizes[] = {in.ConsumeIntegralInRange<DWORD>(0, 3),
                             in.ConsumeIntegralInRange<DWORD>(0, 3)};
            array.Create(VT_VARIANT, 2, sizes);
            for (long r = 0; r < static_cast<long>(sizes[0]); ++r) {
                for (long c = 0; c < static_cast<long>(sizes[1]); ++c) {
                    LONG at[] = {static_cast<LONG>(r), static_cast<LONG>(c)};
                    COleVariant element = MakeValue(in, self, targets, depth + 1);
                    SafeArrayPutElement(array.parray, at, &element);  // bad kinds are refused
                }
            }
            VARIANT held = array.Detach();
            v.Attach(held);
            break;
        }
        case 12: {
            if (depth > 1) {
                break;
            }
            targets.variants.push_back(MakeValue(in, self, targets, depth + 1));
            v.vt = VT_BYREF | VT_VARIANT;
            v.pvarVal = &targets.variants.back();
            break;
        }
        case 13:
            targets.longs.push_back(in.ConsumeIntegral<int32_t>());
            v.vt = VT_BYREF | VT_I4;
            v.plVal = &targets.longs.back();
            break;
        case 14:
            v.vt = VT_INT;
            v.intVal = in.ConsumeIntegral<int>();
            break;
        default:
            // Any kind number, with nothing behind it.
            v.vt = in.ConsumeIntegral<VARTYPE>();
            v.llVal = 0;
            if ((v.vt & VT_BYREF) == 0 && (v.vt & VT_TYPEMASK) == VT_BSTR) {
                v.bstrVal = nullptr;
            }
            break;
    }
    return v;
}

void OneCall(FuzzedDataProvider& in, IDispatch* object) {
    Targets targets;
    DISPID dispid = in.ConsumeBool() ? in.PickValueInArray(kKnown) : in.ConsumeIntegral<DISPID>();
    WORD flags = in.ConsumeBool() ? static_cast<WORD>(1u << in.ConsumeIntegralInRange(0, 3))
                                  : in.ConsumeIntegral<WORD>();
    std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 6);
    std::vector<COleVariant> args;
    for (std::size_t i = 0; i < count; ++i) {
        args.push_back(MakeValue(in, object, targets, 0));
    }
    std::vector<VARIANT> rgvarg(args.begin(), args.end());
    DISPID named[2] = {DISPID_PROPERTYPUT, in.ConsumeIntegral<DISPID>()};
    DISPPARAMS params;
    params.rgvarg = rgvarg.empty() ? nullptr : rgvarg.data();
    params.cArgs = static_cast<UINT>(rgvarg.size());
    params.cNamedArgs = std::min<UINT>(params.cArgs, in.ConsumeIntegralInRange<UINT>(0, 2));
    params.rgdispidNamedArgs = params.cNamedArgs ? named : nullptr;
    COleVariant result;
    EXCEPINFO info;
    UINT argErr = 0;
    bool wantResult = in.ConsumeBool();
    object->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                   wantResult ? &result : nullptr, in.ConsumeBool() ? &info : nullptr, &argErr);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = [] {
        CoInitialize(nullptr);
        return true;
    }();
    (void)initialised;
    FuzzedDataProvider in(data, size);
    CComPtr<IDispatch> object = com::CreateObject<comtest::CTestServer>(com::ProcessModule());
    int events = 0;
    DWORD cookie = 0;
    CComPtr<IDispatch> sink =
        com::CEventSink::Create([&events](DISPID, const std::vector<COleVariant>&) { ++events; });
    if (in.ConsumeBool()) {
        AfxConnectionAdvise(object, comtest::IID_DTestServerEvents, sink, TRUE, &cookie);
    }
    for (int calls = 0; calls < 16 && in.remaining_bytes() > 0; ++calls) {
        if (in.ConsumeIntegralInRange(0, 7) == 0) {
            std::string name = in.ConsumeRandomLengthString(32);
            LPOLESTR names[] = {name.data()};
            DISPID id = 0;
            object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        } else {
            OneCall(in, object);
        }
    }
    if (cookie) {
        AfxConnectionUnadvise(object, comtest::IID_DTestServerEvents, sink, TRUE, cookie);
    }
    object.Release();
    if (comtest::CTestServer::s_instances.load() != 0) {
        __builtin_trap();  // an object outlived its last reference
    }
    return 0;
}
