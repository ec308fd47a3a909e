#pragma once

// Process-wide count of live objects per class name: constructors report one
// more object of their class, destructors one less, so that an operator can
// see which kinds of objects pile up. All members are thread-safe;
// closeSingleton must not race with users of the instance (shutdown only).

#include <iosfwd>
#include <memory>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

class CClassInstanceStatImp;

class BEDROCK_API CClassInstanceStat {
public:
    // The process-wide instance, created empty on first call.
    static CClassInstanceStat* instance();
    // Deletes the instance; a later instance() starts empty again.
    static void closeSingleton();

    CClassInstanceStat();
    // Copies share the counts.
    CClassInstanceStat(const CClassInstanceStat& o) = default;
    CClassInstanceStat& operator=(const CClassInstanceStat& o) = default;
    ~CClassInstanceStat();

    // One more live object of className (entry created with 1).
    void classConstruct(const char* className);
    // One less for a known name (may go below 0); unknown names are ignored.
    void classDestruct(const char* className);
    // Writes " Classes information: \n" and " class <name> <count>\n" per entry
    // in CData order of the names.
    void toStream(std::ostream& out);

private:
    std::shared_ptr<CClassInstanceStatImp> m_imp;
};

}  // namespace ORLEX
