#include "bedrock/CUniqueID.h"

#include <mutex>

namespace ORLEX {

namespace {

// Constant-initialised, so numbers taken by other units' static objects are
// already counted from 1.
std::mutex g_sequenceMutex;
uint32_t g_nextId = 1;

}  // namespace

CUniqueID::CUniqueID() : m_uniqueId(generateUniqueId()) {}

CUniqueID::~CUniqueID() = default;

uint32_t CUniqueID::generateUniqueId() {
    std::lock_guard<std::mutex> lock(g_sequenceMutex);
    return g_nextId++;
}

}  // namespace ORLEX
