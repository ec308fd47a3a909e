#include "bedrock/CRandom.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The generator state of each thread (the C library's rand() is one state
// for the whole process on Linux).
thread_local bool t_seeded = false;
thread_local unsigned t_state = 1;

// One draw in the 0..32767 range the combination below expects.
unsigned draw() {
    return static_cast<unsigned>(::rand_r(&t_state)) % 32768u;
}

}  // namespace

CRandom::CRandom() {
    CreateSTLKey();
    if (!t_seeded) {
        InitSeed();
        t_seeded = true;
    }
    std::memset(m_text, 0, sizeof(m_text));
}

int CRandom::CreateSTLKey() {
    // The per-thread flag is a thread_local; there is no key to create.
    return 0;
}

int CRandom::InitSeed() {
    using namespace std::chrono;
    const uint32_t pid = static_cast<uint32_t>(::getpid());
    const uint32_t seconds = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t millis = static_cast<uint32_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    const uint32_t self = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
    const uint32_t thread = static_cast<uint32_t>(
        reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(::pthread_self())));
    t_state = ((pid + seconds - millis) ^ self) | thread;
    return 0;
}

uint32_t CRandom::RandomUInt32() {
    const uint32_t r1 = static_cast<uint32_t>(draw() * 65536.0 / 32768.0);
    const uint32_t r2 = static_cast<uint32_t>(draw() * 65536.0 / 32768.0);
    const uint32_t r3 = static_cast<uint32_t>(draw() * 65536.0 / 32768.0);
    return r1 ^ (r2 << 8) ^ (r3 << 16);
}

uint16_t CRandom::RandomUInt16() {
    return static_cast<uint16_t>(RandomUInt32() & 0xFFFFu);
}

const char* CRandom::RandomHexStr() {
    std::snprintf(m_text, sizeof(m_text), "%x", RandomUInt32());
    return m_text;
}
