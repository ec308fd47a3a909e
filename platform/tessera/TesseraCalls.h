#pragma once

// Helpers the exports share (private to the library): results and last errors, request
// payloads, stream start and stop, and the call journal.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/qxplayer/CallJournal.h"
#include "platform/tessera/TesseraLibrary.h"

namespace tessera {

inline TesseraLibrary& lib() {
    return TesseraLibrary::instance();
}

inline int32_t fail(int err) {
    setLastError(err);
    return 0;
}

inline int32_t ok() {
    setLastError(SDK_ERR_NONE);
    return 1;
}

// 1 for SDK_ERR_NONE, else 0 with the error kept.
inline int32_t result(int err) {
    return err == SDK_ERR_NONE ? ok() : fail(err);
}

// A read into the caller's buffer: the request's error, or the answer copied when it fits.
int32_t intoBuffer(int err, const std::string& reply, void* out, int32_t size, int32_t* retLen);

inline void appendTime(std::string& s, const SDK_TIME& t) {
    for (int32_t v : {t.year, t.month, t.day, t.hour, t.minute, t.second}) {
        wire::appendU32(s, static_cast<uint32_t>(v));
    }
}

inline void appendBytes(std::string& s, const void* data, size_t len) {
    s.append(static_cast<const char*>(data), len);
}

// A time argument in the journal: "2026-12-01T10:00:00" or "null".
inline standin::Shown timeArg(const SDK_TIME* t) {
    if (!t) {
        return standin::Shown{"null"};
    }
    char text[96];
    std::snprintf(text, sizeof text, "%d-%02d-%02dT%02d:%02d:%02d", t->year, t->month, t->day,
                  t->hour, t->minute, t->second);
    return standin::Shown{text};
}

// Sends a request and maps the outcome to 1 / 0 with the last error.
inline int32_t simpleRequest(int32_t loginId, uint16_t command, int32_t channel,
                             const std::string& payload, int waitMs, std::string* reply = nullptr) {
    return result(lib().request(loginId, command, channel, payload, waitMs, reply));
}

// A read of the device's store (wire::Store) with the request bytes; SDK_ERR_*.
inline int storeGet(int32_t loginId, uint32_t store, uint32_t number, int32_t channel,
                    const std::string& request, int waitMs, std::string* reply) {
    std::string p;
    wire::appendU32(p, store);
    wire::appendU32(p, number);
    p += request;
    return lib().request(loginId, wire::kStoreGet, channel, p, waitMs, reply);
}

// A write of the device's store; SDK_ERR_*.
inline int storeSet(int32_t loginId, uint32_t store, uint32_t number, int32_t channel,
                    const void* data, size_t len, int waitMs) {
    if (len > wire::kMaxPayload - 8) {
        return SDK_ERR_BAD_ARGUMENT;
    }
    std::string p;
    wire::appendU32(p, store);
    wire::appendU32(p, number);
    appendBytes(p, data, len);
    return lib().request(loginId, wire::kStoreSet, channel, p, waitMs, nullptr);
}

// Registers the stream and starts it on the device under the client-chosen id (the handle);
// a reply with a u32 gives the stream's total bytes. The handle, or 0 (stream removed).
int32_t openDeviceStream(const std::shared_ptr<Stream>& s, uint16_t command, int32_t channel,
                         const std::string& args);
// Removes a stream of the given kind and tells the device. 1 / 0.
int32_t stopDeviceStream(int32_t handle, Stream::Kind kind);

}  // namespace tessera

// Journals the calling export with its arguments (see platform/qxplayer/CallJournal.h).
#define TESSERA_CALL(...) STANDIN_CALL(::tessera::lib().journal(), __VA_ARGS__)
#define TESSERA_CALL0() STANDIN_CALL0(::tessera::lib().journal())
