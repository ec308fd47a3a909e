#pragma once

// Records camclient exchanges with devices (search channel, firmware upgrade)
// and hands to its callers. Every record is a byte layout shared with devices
// and with the production-test program: fixed-width fields, little-endian,
// texts NUL-padded to their field size. The structs are read and written in
// place, so the host must be little-endian.

#include <cstddef>
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are little-endian in place");

namespace QELSDK {

constexpr uint16_t kPacketMagic = 0xE0AF;
constexpr int kPacketSize = 544;
constexpr int kPayloadSize = 488;
constexpr int kKeySize = 76;

// Packet types of the search channel and the upgrade.
enum PacketType : uint16_t {
    kTypeSearchReq = 0x2001,  // search, read device parameters (cmd 1024)
    kTypeSearchRep = 0x2002,
    kTypeParamWriteReq = 0x2005,  // cmd 1025
    kTypeParamWriteRep = 0x2006,
    kTypeNetWriteReq = 0x0C01,  // cmd 1027
    kTypeNetWriteRep = 0x0C02,
    kTypeRebootReq = 0x0E03,  // cmd 4097
    kTypeRebootRep = 0x0E04,
    kTypeKeyReadReq = 0x0C0B,  // cmd 1280
    kTypeKeyReadRep = 0x0C0C,
    kTypeKeyWriteReq = 0x0C09,  // cmd 1281
    kTypeKeyWriteRep = 0x0C0A,
    kTypeUpgradeLoginReq = 0xFF07,
    kTypeUpgradeLoginRep = 0x0102,
    kTypeUpgradeFileReq = 0x2101,
    kTypeUpgradeFileRep = 0x2102,
};

constexpr uint16_t kThirdGenFlag = 0x2A17;  // flag word of third-generation requests
constexpr int kSearchMarkOffset = 293;      // packet offset of the 0xA1 search mark
constexpr uint8_t kSearchMark = 0xA1;

// Device payload (488 bytes): packet offset 12, record offset 4 of
// QELDEVSEARCHINFOREQ. Fields named opaque are carried unchanged.
struct QELDEVPAYLOAD {
    uint32_t port;           // 0: service (login) port
    uint8_t reserved4[4];    // 4
    char ip[16];             // 8: dotted IPv4 text
    char gateway[16];        // 24
    char netmask[16];        // 40
    char mac[24];            // 56: six hex pairs, one separator between pairs
    char dns1[16];           // 80
    char dns2[16];           // 96
    char model[20];          // 112: factory model
    char devNo[64];          // 132: device number; the 12 MAC digits follow its last '-'
    uint8_t opaque196[26];   // 196
    char devName[24];        // 222
    char vendor[32];         // 246
    uint8_t opaque278;       // 278
    uint8_t reserved279[3];  // 279 (byte 281 is the search mark in requests)
    uint8_t opaque282;       // 282
    uint8_t reserved283;     // 283
    uint32_t opaque284;      // 284
    char hwVersion[32];      // 288
    char swVersion[32];      // 320
    uint8_t opaque352[32];   // 352
    uint32_t opaque384;      // 384
    uint32_t opaque388;      // 388
    uint32_t opaque392;      // 392
    uint32_t opaque396[4];   // 396, 400, 404, 408
    char uuid[32];           // 412
    uint32_t onlineTime;     // 444: seconds online
    uint32_t freeMem;        // 448: free memory in bytes
    uint8_t reserved452[4];  // 452
    char cmei[32];           // 456
};
static_assert(sizeof(QELDEVPAYLOAD) == 488, "device payload");
static_assert(
    offsetof(QELDEVPAYLOAD, ip) == 8 && offsetof(QELDEVPAYLOAD, mac) == 56 &&
        offsetof(QELDEVPAYLOAD, model) == 112 && offsetof(QELDEVPAYLOAD, devNo) == 132 &&
        offsetof(QELDEVPAYLOAD, devName) == 222 && offsetof(QELDEVPAYLOAD, vendor) == 246 &&
        offsetof(QELDEVPAYLOAD, opaque282) == 282 && offsetof(QELDEVPAYLOAD, opaque284) == 284 &&
        offsetof(QELDEVPAYLOAD, hwVersion) == 288 && offsetof(QELDEVPAYLOAD, swVersion) == 320 &&
        offsetof(QELDEVPAYLOAD, opaque384) == 384 && offsetof(QELDEVPAYLOAD, opaque396) == 396 &&
        offsetof(QELDEVPAYLOAD, uuid) == 412 && offsetof(QELDEVPAYLOAD, onlineTime) == 444 &&
        offsetof(QELDEVPAYLOAD, freeMem) == 448 && offsetof(QELDEVPAYLOAD, cmei) == 456,
    "device payload offsets");

// Header view of the 544-byte packet.
struct NETMSGHEAD {
    uint16_t magic;     // 0: kPacketMagic
    uint16_t type;      // 2: PacketType
    uint16_t id0;       // 4: device id, first half (replies and de-duplication key on it)
    uint16_t id1;       // 6: device id, second half
    uint16_t flag;      // 8: kThirdGenFlag in third-generation requests
    uint16_t progress;  // 10: device upgrade progress (0..100, 101 finished)
    uint8_t payload[kPayloadSize];  // 12
    uint8_t tail[44];               // 500: never interpreted
};

// The packet of the search channel and the upgrade: raw bytes or header view.
union NETMSGPACKET {
    uint8_t raw[kPacketSize];
    NETMSGHEAD head;
};
static_assert(sizeof(NETMSGPACKET) == 544, "packet size");
static_assert(offsetof(NETMSGHEAD, id0) == 4 && offsetof(NETMSGHEAD, flag) == 8 &&
                  offsetof(NETMSGHEAD, progress) == 10 && offsetof(NETMSGHEAD, payload) == 12 &&
                  offsetof(NETMSGHEAD, tail) == 500,
              "packet offsets");

// Device record of the packet search callback (492 bytes).
struct QELDEVSEARCHINFOREQ {
    uint16_t id0;
    uint16_t id1;
    QELDEVPAYLOAD payload;
};
static_assert(sizeof(QELDEVSEARCHINFOREQ) == 492, "search record size");
static_assert(offsetof(QELDEVSEARCHINFOREQ, payload) == 4, "search record payload");

// Product record of the text-probe search (200 bytes).
struct qel_PRODUCTINFO {
    uint32_t size;  // always 200
    uint16_t word0;
    uint16_t word2;
    uint16_t word84;
    uint16_t word86;
    uint16_t word88;
    uint8_t zero14[10];
    char name[80];  // 24
    uint8_t zero104[64];
    char mac[32];  // 168: "%02X:%02X:%02X:%02X:%02X:%02X"
};
static_assert(sizeof(qel_PRODUCTINFO) == 200, "product record size");
static_assert(offsetof(qel_PRODUCTINFO, name) == 24 && offsetof(qel_PRODUCTINFO, mac) == 168,
              "product record offsets");

// Network record of the text-probe search (336 bytes).
struct qel_INETCONFIG {
    char ip[64];       // 0
    char netmask[64];  // 64
    char gateway[64];  // 128
    char dns1[64];     // 192
    char dns2[64];     // 256
    uint16_t port;     // 320
    uint16_t word26;   // 322
    uint16_t word28;   // 324
    uint8_t zero326[2];
    uint32_t word32;  // 328
    uint32_t word36;  // 332
};
static_assert(sizeof(qel_INETCONFIG) == 336, "network record size");
static_assert(offsetof(qel_INETCONFIG, port) == 320 && offsetof(qel_INETCONFIG, word32) == 328,
              "network record offsets");

// Firmware-upgrade target given by the caller (52 bytes). The 32-bit word at 0
// (port and reserved) must be nonzero; texts that fill their field need no NUL.
struct qel_IPCAMIFNO {
    uint16_t port;  // TCP port of the upgrade service
    uint16_t reserved;
    char ip[16];        // 4
    char user[16];      // 20
    char password[16];  // 36
};
static_assert(sizeof(qel_IPCAMIFNO) == 52, "upgrade target size");
static_assert(offsetof(qel_IPCAMIFNO, ip) == 4 && offsetof(qel_IPCAMIFNO, user) == 20 &&
                  offsetof(qel_IPCAMIFNO, password) == 36,
              "upgrade target offsets");

// File information of the upgrade (136 bytes, payload of the 0x2101 packet).
struct qel_UPGRADEFILEINFO {
    uint32_t kind;   // always 4
    uint32_t size;   // file size in bytes
    char name[128];  // "app" + base name; no terminator when exactly 128
};
static_assert(sizeof(qel_UPGRADEFILEINFO) == 136, "file information size");

// Time of the file search condition and list (32 bytes).
struct qel_TIME {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t reserved3;  // not read
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t reserved7;  // not read
};
static_assert(sizeof(qel_TIME) == 32, "time size");

// File search condition (76 bytes).
struct qel_FINDCOND {
    uint32_t channel;
    uint32_t fileType;
    uint32_t tag;  // copied into every result
    qel_TIME from;
    qel_TIME to;
};
static_assert(sizeof(qel_FINDCOND) == 76 && offsetof(qel_FINDCOND, from) == 12 &&
                  offsetof(qel_FINDCOND, to) == 44,
              "search condition layout");

// File list entry (184 bytes).
struct qel_FILEINFO {
    uint32_t value0;  // from the device library's record, offset 0
    uint32_t value4;  // from its offset 132
    uint32_t tag;     // the condition's tag
    char name[108];   // always NUL-terminated
    qel_TIME start;   // 120
    qel_TIME end;     // 152
};
static_assert(sizeof(qel_FILEINFO) == 184 && offsetof(qel_FILEINFO, name) == 12 &&
                  offsetof(qel_FILEINFO, start) == 120 && offsetof(qel_FILEINFO, end) == 152,
              "file entry layout");

}  // namespace QELSDK

// Text-probe search: once per new device, (null, null, user) once at the end.
typedef int (*fSearchDevicesCallBack)(QELSDK::qel_PRODUCTINFO* product, QELSDK::qel_INETCONFIG* net,
                                      void* user);
// Packet search: once per new id0 of a 0x2002 reply, (null, user) once at the end.
// The record belongs to camclient and is reused: copy it to keep it.
typedef int (*fSearchDevicesExCallBack)(QELSDK::QELDEVSEARCHINFOREQ* record, void* user);
// Firmware upgrade progress: (cbArg, code 1001..1018, value, user).
typedef int (*fUpgradeProgressCallBack)(unsigned cbArg, unsigned code, int value, void* user);
