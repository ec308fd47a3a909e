#pragma once

// Resource ids of Corvala: dialogs, controls, string resources, icons and
// commands (the numbers of corvala.rc).

// Dialogs.
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDD_QELCFGHELPER_DIALOG = 102;

// String resources.
constexpr unsigned IDS_ABOUTBOX = 101;            // "关于 QelCfgHelper(&A)..."
constexpr unsigned IDS_SUCCESSFULLY = 113;        // "成功"
constexpr unsigned IDS_LOGIN_FAILED = 2024;       // "登录设备失败"
constexpr unsigned IDS_CONNECT_TIMEOUT = 2025;    // "连接设备超时"
constexpr unsigned IDS_ACCOUNT_OR_PWD = 2026;     // "错误的用户名或密码"
constexpr unsigned IDS_ACCOUNT_LOCKED = 2027;     // "账号已锁定"
constexpr unsigned IDS_ACCOUNT_BLACKLIST = 2029;  // "账号黑名单"

// Icons.
constexpr unsigned IDR_MAINFRAME = 128;

// System-menu command of the About box.
constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Controls of dialog 102.
constexpr int IDC_DEVICE_LIST = 1000;
constexpr int IDC_NIC = 1001;
constexpr int IDC_SEARCH = 1002;
constexpr int IDC_UPGRADE = 1003;
constexpr int IDC_SELECT_ALL = 1004;
constexpr int IDC_BATCH_IP = 1005;
constexpr int IDC_SET_TIME = 1006;
constexpr int IDC_LANGUAGE = 1007;
constexpr int IDC_RESTORE_DEFAULTS = 1008;
constexpr int IDC_LOGIN = 1009;
constexpr int IDC_NIC_LABEL = 1099;
constexpr int IDC_LANGUAGE_LABEL = 1100;
constexpr int IDC_BUILD_LABEL = 1118;
constexpr int IDC_PAGE_MODE = 1119;
constexpr int IDC_ACCOUNT_LABEL = 1199;
constexpr int IDC_PASSWORD_LABEL = 1200;
constexpr int IDC_ACCOUNT = 1201;
constexpr int IDC_PASSWORD = 1202;
constexpr int IDC_DATE = 1203;
constexpr int IDC_TIME = 1204;
constexpr int IDC_SYNC_PC = 1205;

// Controls of the About box 100.
constexpr int IDC_ABOUT_VERSION = 1300;
