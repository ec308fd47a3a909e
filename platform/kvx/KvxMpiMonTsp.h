#pragma once

// KvxMpiMonTsp stand-in: the port-mapping relay client. A mapping opens a local TCP port on
// 127.0.0.1 that forwards every connection to the device a UID names. UIDs are resolved
// from a mapping file (lines "UID IP PORT", or the device simulator's status file, whose
// lines carry uid=, ip= and port=); the file is KVX_SetMappingFile's path, else the
// environment variable KVX_MAP_FILE.
//
// The relay account is checked against the settings KVX_RELAY_USER and KVX_RELAY_PASSWORD
// (environment; the defaults are the product's built-in account), the host against
// KVX_RELAY_HOST when it is set. Nothing of the account is ever logged.
//
// Threads: every function may be called from any thread. Each mapping runs an accept
// thread and one thread per forwarded connection.

#include <stdint.h>

#include "platform/kvx/KvxExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// Relay handle; 0 = none.
typedef int64_t KVX_HANDLE;

// Error results of the mapping functions.
#define KVX_OK 0
#define KVX_ERR_HANDLE -1      // unknown relay handle or null argument
#define KVX_ERR_UID -2         // the UID is not known to the relay
#define KVX_ERR_LISTEN -3      // no local port could be opened
#define KVX_ERR_NO_MAPPING -4  // DelPort: no mapping on that port

// Logs in to the relay host:port with user and password (flag ignored). Relay handle, 0 when
// an argument is null or the account is refused.
KVX_API KVX_HANDLE KVX_F_MPI_MON_DNP_CreateDevNetPortServer(const char* relayHost,
                                                            uint16_t relayPort, const char* user,
                                                            const char* password, int32_t flag);

// Maps the device `uid` (channel is recorded only): *localPort gets the local port that leads
// to it. timeoutMs bounds the UID lookup and each forwarded connect (<= 0: 2000 ms).
// KVX_OK or a KVX_ERR_* code.
KVX_API int32_t KVX_F_MPI_MON_DNP_AddPortByChNo(KVX_HANDLE relay, const char* uid, int32_t channel,
                                                uint16_t* localPort, int32_t timeoutMs);

// Removes the mapping on localPort and closes its connections. KVX_OK, KVX_ERR_HANDLE or
// KVX_ERR_NO_MAPPING (also for port 0).
KVX_API int32_t KVX_F_MPI_MON_DNP_DelPort(KVX_HANDLE relay, uint16_t localPort);

// Stand-in extensions.
// Sets the mapping file (null or "" falls back to KVX_MAP_FILE). Any thread.
KVX_API void KVX_SetMappingFile(const char* path);
// Closes every mapping of the relay and forgets it. KVX_OK or KVX_ERR_HANDLE.
KVX_API int32_t KVX_DestroyDevNetPortServer(KVX_HANDLE relay);

#ifdef __cplusplus
}
#endif
