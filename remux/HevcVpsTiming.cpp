#include "remux/HevcVpsTiming.h"

#include "muxcore/BitReader.h"

namespace ORLEX {
namespace Media {

namespace {

constexpr int kProfileBits = 88;  // profile space .. the 43 reserved bits of one layer

}  // namespace

bool readHevcVpsTiming(const unsigned char* data, int length, uint32_t& numUnitsInTick,
                       uint32_t& timeScale) {
    if (data == nullptr || length <= 0) {
        return false;
    }
    T_BitReader br;
    bitInit(br, data, length);
    skipBits(br, 4 + 1 + 1 + 6);  // vps id, base layer flags, vps_max_layers_minus1
    int maxSubLayersMinus1 = static_cast<int>(readBits(br, 3));
    if (maxSubLayersMinus1 > 6) {
        return false;
    }
    skipBits(br, 1 + 16);  // temporal id nesting, reserved 0xffff
    // profile_tier_level (profilePresentFlag 1)
    skipBits(br, kProfileBits + 8);
    bool profilePresent[8] = {};
    bool levelPresent[8] = {};
    for (int i = 0; i < maxSubLayersMinus1; ++i) {
        profilePresent[i] = readBit(br) != 0;
        levelPresent[i] = readBit(br) != 0;
    }
    if (maxSubLayersMinus1 > 0) {
        skipBits(br, 2 * (8 - maxSubLayersMinus1));
    }
    for (int i = 0; i < maxSubLayersMinus1; ++i) {
        skipBits(br, (profilePresent[i] ? kProfileBits : 0) + (levelPresent[i] ? 8 : 0));
    }
    bool orderingInfo = readBit(br) != 0;
    for (int i = orderingInfo ? 0 : maxSubLayersMinus1; i <= maxSubLayersMinus1; ++i) {
        readUE(br);
        readUE(br);
        readUE(br);
    }
    uint32_t maxLayerId = readBits(br, 6);
    uint32_t layerSetsMinus1 = readUE(br);
    if (layerSetsMinus1 > 1023) {
        return false;
    }
    skipBits(br, int64_t(layerSetsMinus1) * (maxLayerId + 1));
    if (bitsLeft(br) < 65 || !readBit(br)) {
        return false;
    }
    numUnitsInTick = readBits(br, 32);
    timeScale = readBits(br, 32);
    return numUnitsInTick != 0 && timeScale != 0;
}

}  // namespace Media
}  // namespace ORLEX
