#pragma once

// Resource ids of the tool dialogs the main dialog opens: the batch IP
// change (batchip.rc) and the firmware upgrade (upgrade.rc).

// Dialogs.
constexpr unsigned IDD_UPGRADE = 136;
constexpr unsigned IDD_BATCHIP = 230;

// String resources shared by the tool dialogs (and IDS_TIP of Resource.h).
constexpr unsigned IDS_FAILED = 114;  // "失败"

// String resources of the batch IP change.
constexpr unsigned IDS_BATCH_TIP = 2046;     // "可以修改的IP范围 2~252"
constexpr unsigned IDS_NOT_MODIFIED = 2047;  // "未修改"

// String resources of the upgrade: 1001..1018 are the state texts of the
// progress codes of the same number, then the boxes.
constexpr unsigned IDS_UPGRADE_STATE_FIRST = 1001;
constexpr unsigned IDS_UPGRADE_STATE_LAST = 1018;
constexpr unsigned IDS_EXIT_UPGRADE = 1100;  // "确定要退出升级过程吗？"
constexpr unsigned IDS_EXIT_TIP = 1101;      // "退出提示"
constexpr unsigned IDS_UPGRADE_FILE_EMPTY = 1102;
constexpr unsigned IDS_ERR_TIP = 1103;  // "错误"

// Controls shared by both dialogs.
constexpr int IDC_TOOL_DEVICE_LIST = 1053;

// Controls of the batch IP change (230).
constexpr int IDC_START_IP = 1125;
constexpr int IDC_START_IP_LABEL = 1126;
constexpr int IDC_MODIFY = 1127;
constexpr int IDC_BATCH_TIP = 1128;
constexpr int IDC_DEFAULT_IP_LABEL = 1129;
constexpr int IDC_DEFAULT_IP_BUTTON = 1130;
constexpr int IDC_DEFAULT_IP = 1131;

// Controls of the upgrade (136).
constexpr int IDC_UPGRADE_ACCOUNT = 1031;
constexpr int IDC_UPGRADE_PASSWORD = 1032;
constexpr int IDC_FIRMWARE_PATH = 1055;
constexpr int IDC_BROWSE = 1056;
constexpr int IDC_START_UPGRADE = 1003;
constexpr int IDC_UPGRADE_ACCOUNT_LABEL = 1100;
constexpr int IDC_UPGRADE_PASSWORD_LABEL = 1101;
constexpr int IDC_FIRMWARE_LABEL = 1102;
