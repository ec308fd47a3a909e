#include "wirecore/CIMessageAnalyzer.h"
#include "wirecore/CMessageAnalyzer.h"
#include "wirecore/CRTSPInterleavedAnalyzer.h"

#include "bedrock/CData.h"

#include <map>

namespace ORLEX {
namespace Net {

namespace {

// Protocol name -> analyzer, filled at library load and read afterwards (no
// lock: no connection exists while it is filled). Never freed.
std::map<CData, CIMessageAnalyzer*>& analyzerTable() {
    static std::map<CData, CIMessageAnalyzer*>* table = new std::map<CData, CIMessageAnalyzer*>();
    return *table;
}

struct AnalyzerRegistration {
    AnalyzerRegistration(const char* name, CIMessageAnalyzer* analyzer) {
        registerMsgAnalyzer(name, analyzer);
    }
};

// The built-in analyzers live as long as the process; they hold no state.
CMessageAnalyzer s_httpAnalyzer;
CMessageAnalyzer s_sipAnalyzer;
CRTSPInterleavedAnalyzer s_rtspAnalyzer;
AnalyzerRegistration s_httpRegistration("HTTP", &s_httpAnalyzer);
AnalyzerRegistration s_sipRegistration("SIP", &s_sipAnalyzer);
AnalyzerRegistration s_rtspRegistration("RTSP", &s_rtspAnalyzer);

}  // namespace

int registerMsgAnalyzer(const char* name, CIMessageAnalyzer* analyzer) {
    if (name == nullptr || analyzer == nullptr) {
        return -1;
    }
    auto& table = analyzerTable();
    auto it = table.find(CData(name));
    if (it != table.end() && it->second->newInstance() != nullptr) {
        return -1;
    }
    table[CData(name)] = analyzer;
    return 0;
}

CIMessageAnalyzer* GetMessageAnalyzer(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    auto& table = analyzerTable();
    auto it = table.find(CData(name));
    return it == table.end() ? nullptr : it->second->newInstance();
}

}  // namespace Net
}  // namespace ORLEX
