#include "prodtest/CVerifyWorkbook.h"

#include <cstdlib>

#include "prodtest/DeviceRecords.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/office/IllusionExcelFile.h"

std::map<std::string, QCHELPER::Ver3in1Ptr> g_Ver3in1Records;
IllusionExcelFile g_VerifyWorkbook;

namespace QCHELPER {

namespace {

// The columns a sheet has (A to XFD).
constexpr long kSheetColumns = 16384;
// A UUID needs more characters than this to be loaded.
constexpr size_t kShortestUuid = 8;

long SettingNumber(const char* key) {
    const std::string text = ReadIniText("configuration", key, GetConfigIniPath());
    return std::strtol(text.c_str(), nullptr, 10);
}

size_t CharacterCount(const std::string& utf8) {
    size_t count = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

bool IsColumn(long column) {
    return column >= 1 && column <= kSheetColumns;
}

// The record of one row (zero-filled; the last byte of each field stays
// zero, its terminator).
Ver3in1Ptr MakeRecord(const std::string& uuid, const std::string& cmei, const std::string& key) {
    auto record = std::make_shared<VERIFYSYSTEM::Ver3in1>();
    PutAnsiField(record->uuid, sizeof record->uuid - 1, uuid);
    PutAnsiField(record->cmei, sizeof record->cmei - 1, cmei);
    PutAnsiField(record->key, sizeof record->key - 1, key);
    return record;
}

}  // namespace

VerifyWorkbookLayout VerifyWorkbookLayout::FromSettings() {
    VerifyWorkbookLayout layout;
    layout.sheet = SettingNumber("verifyExcelSheet");
    layout.columnUuid = SettingNumber("verifyExcelColUUID");
    layout.columnCmei = SettingNumber("verifyExcelColCMEI");
    layout.columnKey = SettingNumber("verifyExcelColKey");
    return layout;
}

VerifyWorkbookLoad LoadVer3in1Records(const std::string& path, const VerifyWorkbookLayout& layout) {
    VerifyWorkbookLoad load;
    g_Ver3in1Records.clear();
    if (!IllusionExcelFile::AcquireExcelApp()) {
        return load;
    }
    if (g_VerifyWorkbook.OpenWorkbook(path.c_str())) {
        // A column the sheet cannot have would read nothing but empty cells.
        if (layout.sheet < 1 || !IsColumn(layout.columnUuid) || !IsColumn(layout.columnCmei) ||
            !IsColumn(layout.columnKey) || !g_VerifyWorkbook.SelectSheet(layout.sheet, TRUE)) {
            load.badLayout = true;
        } else {
            const long rows = g_VerifyWorkbook.UsedRowCount();
            for (long row = 1; row <= rows; ++row) {
                std::string uuid = g_VerifyWorkbook.ReadCellText(row, layout.columnUuid).str();
                if (CharacterCount(uuid) <= kShortestUuid) {
                    continue;
                }
                if (g_Ver3in1Records.count(uuid) != 0) {
                    load.duplicates.push_back(uuid);
                    continue;
                }
                g_Ver3in1Records.emplace(
                    uuid,
                    MakeRecord(uuid, g_VerifyWorkbook.ReadCellText(row, layout.columnCmei).str(),
                               g_VerifyWorkbook.ReadCellText(row, layout.columnKey).str()));
            }
        }
        g_VerifyWorkbook.CloseWorkbook(FALSE);
    }
    IllusionExcelFile::ReleaseExcelApp();
    return load;
}

Ver3in1Ptr FindVer3in1Record(const std::string& uuid) {
    if (uuid.empty()) {
        return nullptr;
    }
    auto it = g_Ver3in1Records.find(uuid);
    return it == g_Ver3in1Records.end() ? nullptr : it->second;
}

}  // namespace QCHELPER
