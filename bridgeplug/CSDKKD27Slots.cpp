// The mechanical operations of CSDKKD27, one per row of CSDKKD27Slots.inc.

#include "bridgeplug/AdapterRules.h"
#include "bridgeplug/CSDKKD27.h"
#include "platform/qxplayer/QxPlayer.h"
#include "platform/tessera/TesseraSdk.h"

using namespace bridgeplug;

#define NO_CHECK
#define NEED(...)               \
    if (anyZero(__VA_ARGS__)) { \
        return -1;              \
    }
#define ZERO_OK(handle)  \
    if ((handle) == 0) { \
        return 1;        \
    }
#define FAIL_IF(condition) \
    if (condition) {       \
        return -1;         \
    }

#define EQ_1 return eq1(r);
#define NONZERO return nonzero(r);
#define ALWAYS_1 return 1;
#define PASS return r;
#define OUT(p) \
    *(p) = r;  \
    return 1;
#define HANDLE(p) return handleResult(r, p);
#define NONNEG(p)  \
    if (r < 0) {   \
        return -1; \
    }              \
    *(p) = r;      \
    return 1;

#define SLOT(name, params, guard, call, rule)       \
    int CSDKKD27::name params {                     \
        guard [[maybe_unused]] const auto r = call; \
        rule                                        \
    }
#define SAME(name, params, other, args) \
    int CSDKKD27::name params {         \
        return other args;              \
    }
#define FIXED(name, params, value) \
    int CSDKKD27::name params {    \
        return value;              \
    }

#include "bridgeplug/CSDKKD27Slots.inc"
