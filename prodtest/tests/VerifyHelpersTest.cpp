// Tables of the identity writing's small units: the scanner chain's steps,
// the network record, integer texts (the neutral service's codes, the port
// box) read as atoi reads them, and the English texts of these parts.

#include <gtest/gtest.h>

#include <cstring>

#include "prodtest/CConfigIni.h"
#include "prodtest/CScannerChain.h"
#include "prodtest/IntegerText.h"
#include "prodtest/NetworkRecord.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace {

using QCHELPER::ScanAction;

TEST(ScannerChainTable, EnterMovesTheUnitAlongByTheFocusedControl) {
    struct Case {
        int focus;
        bool autoVerify;
        int kind;
        bool uuidEmpty;
        ScanAction action;
    };
    const int mobile = QCHELPER::kVerifyKindMobile;
    const int neutral = QCHELPER::kVerifyKindNeutral;
    const Case cases[] = {
        {IDC_UUID, false, mobile, false, ScanAction::FocusCmei},
        {IDC_UUID, false, neutral, true, ScanAction::FocusCmei},
        {IDC_UUID, true, mobile, false, ScanAction::VerifyFromRecord},
        {IDC_UUID, true, mobile, true, ScanAction::VerifyFromRecord},  // the lookup misses
        {IDC_UUID, true, neutral, false, ScanAction::Verify},
        {IDC_UUID, true, neutral, true, ScanAction::None},
        {IDC_UUID, true, -1, false, ScanAction::None},  // no kind chosen
        {IDC_CMEI, true, mobile, false, ScanAction::FocusSetFactory},
        {IDC_SET_FACTORY, false, neutral, false, ScanAction::SetFactory},
        {IDC_DEVICE_KEY, false, neutral, false, ScanAction::FocusSetKey},
        {IDC_SET_KEY, false, neutral, false, ScanAction::SetKey},
        {IDC_SERIAL_NUMBER, false, neutral, false, ScanAction::SerialNumber},
        {IDC_MAC, true, mobile, false, ScanAction::None},
        {IDC_VERIFY, true, mobile, false, ScanAction::None},
        {0, true, mobile, false, ScanAction::None},
    };
    for (const Case& c : cases) {
        QCHELPER::ScanState state;
        state.autoVerify = c.autoVerify;
        state.verifyKind = c.kind;
        state.uuidEmpty = c.uuidEmpty;
        EXPECT_EQ(QCHELPER::ScannerChainAction(c.focus, state), c.action)
            << c.focus << " " << c.autoVerify << " " << c.kind << " " << c.uuidEmpty;
    }
}

TEST(NetworkRecord, BoxesInTheirFieldsAndTheDevicesMac) {
    QELSDK::QELDEVPAYLOAD device;
    std::memset(&device, 0x5A, sizeof device);
    std::memcpy(device.mac, "02-00-00-00-00-0B", 18);
    QCHELPER::NetworkFields f;
    f.port = "-9008x";
    f.address = "192.168.100.200";
    f.gateway = "192.168.100.1";
    f.netmask = "255.255.255.0";
    f.dns1 = "8.8.8.8";
    f.dns2 = "1234567890123456789";  // longer than its 16 bytes
    QELSDK::QELDEVPAYLOAD r = QCHELPER::NetworkRecord(f, device);
    EXPECT_EQ(static_cast<int32_t>(r.port), -9008);
    EXPECT_EQ(QCHELPER::FieldBytes(r.ip, sizeof r.ip), f.address);
    EXPECT_EQ(QCHELPER::FieldBytes(r.gateway, sizeof r.gateway), f.gateway);
    EXPECT_EQ(QCHELPER::FieldBytes(r.netmask, sizeof r.netmask), f.netmask);
    EXPECT_EQ(QCHELPER::FieldBytes(r.dns1, sizeof r.dns1), f.dns1);
    EXPECT_EQ(std::string(r.dns2, sizeof r.dns2), "1234567890123456");  // no terminator
    EXPECT_EQ(std::memcmp(r.mac, device.mac, sizeof r.mac), 0);
    // Everything else is zero.
    const auto* b = reinterpret_cast<const uint8_t*>(&r);
    for (size_t i = 112; i < sizeof r; ++i) {
        ASSERT_EQ(b[i], 0) << i;
    }
    for (size_t i = 4; i < 8; ++i) {
        ASSERT_EQ(b[i], 0) << i;
    }
}

TEST(IntegerText, ReadAsAtoiReadsItClampedToInt) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0},
        {"17", 17},
        {"3002", 3002},
        {" 42", 42},
        {"-5", -5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"+7", 7},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(QCHELPER::IntegerText(text), value) << text;
    }
}

TEST(VerifyTexts, EnglishFileHasEveryTextOfTheVerificationAndTheWrites) {
    const std::string file = std::string(ORLEX_SOURCE_DIR) + "/prodtest/CorvalaLang_en.ini";
    for (const char* key :
         {"msgLoginVerifySystemFailed", "msgVerifyFailed", "msgVerifyDevKeySuccess",
          "msgVerifyDevKeyFailed", "msgVerifyNoUrl", "msgVerifyBadUrl", "msgVerifyBadReply",
          "msgVerifyExcelLayout", "boxVerMobile", "boxVerNeutral", "msgSetFactoryInfoSuccess",
          "msgSetFactoryInfoFailed", "msgSetFactoryInfoResult", "msgSetNetInfoSuccess",
          "msgSetNetInfoFailed", "msgSetNetInfoResult"}) {
        EXPECT_NE(QCHELPER::ReadIniText("configuration", key, file), "") << key;
    }
}

}  // namespace
