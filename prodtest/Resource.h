#pragma once

// Resource ids of Corvala: dialogs, controls, string resources, icons and
// commands (the numbers of corvala.rc).

// Dialogs.
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDD_QELCFGHELPER_DIALOG = 102;
constexpr unsigned IDD_CONFIGURATION = 129;

// String resources.
constexpr unsigned IDS_ABOUTBOX = 101;                // "关于 QelCfgHelper(&A)..."
constexpr unsigned IDS_TIP = 105;                     // "提示"
constexpr unsigned IDS_VERIFY = 106;                  // "校验"
constexpr unsigned IDS_GET = 107;                     // "获取"
constexpr unsigned IDS_SET = 108;                     // "设置"
constexpr unsigned IDS_VERSION = 109;                 // "版本"
constexpr unsigned IDS_WARM_LIGHT = 111;              // "暖光灯"
constexpr unsigned IDS_HARD_INFRARED = 112;           // "红外硬光敏"
constexpr unsigned IDS_SOFT_INFRARED = 115;           // "红外软光敏"
constexpr unsigned IDS_DOUBLE_LIGHT = 116;            // "双光源"
constexpr unsigned IDS_FULL_COLOR = 117;              // "全彩"
constexpr unsigned IDS_SUCCESSFULLY = 113;            // "成功"
constexpr unsigned IDS_LOGIN_FAILED = 2024;           // "登录设备失败"
constexpr unsigned IDS_CONNECT_TIMEOUT = 2025;        // "连接设备超时"
constexpr unsigned IDS_ACCOUNT_OR_PWD = 2026;         // "错误的用户名或密码"
constexpr unsigned IDS_ACCOUNT_LOCKED = 2027;         // "账号已锁定"
constexpr unsigned IDS_ACCOUNT_BLACKLIST = 2029;      // "账号黑名单"
constexpr unsigned IDS_AUTO_VERIFY = 2038;            // "自动校验"
constexpr unsigned IDS_TEMP_CALIBRATE_OK = 2050;      // "测温校准成功"
constexpr unsigned IDS_TEMP_CALIBRATE_FAILED = 2051;  // "测温校准失败"

// Icons.
constexpr unsigned IDR_MAINFRAME = 128;
constexpr unsigned IDI_DEVICE = 135;  // the device items of the pages' trees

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

// Controls of the configuration page 129.
constexpr int IDC_VIDEO = 1000;
constexpr int IDC_PTZ_SPEED = 1005;
constexpr int IDC_DEVICE_NAME = 1006;
constexpr int IDC_DEVICE_NUMBER = 1007;
constexpr int IDC_MANUFACTURER = 1008;
constexpr int IDC_MODEL = 1009;
constexpr int IDC_UUID = 1010;
constexpr int IDC_MAC = 1011;
constexpr int IDC_SET_FACTORY = 1012;
constexpr int IDC_IP_ADDRESS = 1013;
constexpr int IDC_NET_PORT = 1014;
constexpr int IDC_SUBNET_MASK = 1015;
constexpr int IDC_GATEWAY = 1016;
constexpr int IDC_DNS1 = 1017;
constexpr int IDC_DNS2 = 1018;
constexpr int IDC_PTZ_LEFT = 1019;
constexpr int IDC_PTZ_DOWN = 1020;
constexpr int IDC_PTZ_UP = 1021;
constexpr int IDC_PTZ_RIGHT = 1022;
constexpr int IDC_DEVICE_TREE = 1023;
constexpr int IDC_PTZ_ZOOM_IN = 1024;
constexpr int IDC_PTZ_FOCUS_NEAR = 1025;
constexpr int IDC_PTZ_IRIS_OPEN = 1026;
constexpr int IDC_PTZ_ZOOM_OUT = 1027;
constexpr int IDC_PTZ_FOCUS_FAR = 1028;
constexpr int IDC_PTZ_IRIS_CLOSE = 1029;
constexpr int IDC_SET_NETWORK = 1030;
constexpr int IDC_LOGIN_ACCOUNT = 1031;
constexpr int IDC_LOGIN_PASSWORD = 1032;
constexpr int IDC_PTZ_UP_LEFT = 1033;
constexpr int IDC_PTZ_UP_RIGHT = 1034;
constexpr int IDC_PTZ_DOWN_LEFT = 1035;
constexpr int IDC_PTZ_DOWN_RIGHT = 1036;
constexpr int IDC_OPEN_DEVICE = 1037;  // the disabled "灯光" button; the page posts its command
constexpr int IDC_PTZ_WIPER = 1038;
constexpr int IDC_RTMP_URL = 1039;
constexpr int IDC_CMEI = 1040;
constexpr int IDC_PTZ_ASSISTANCE = 1041;
constexpr int IDC_PTZ_AUTO = 1042;
constexpr int IDC_DEVICE_KEY = 1043;
constexpr int IDC_WIFI_TEST = 1044;
constexpr int IDC_AUDIO = 1045;
constexpr int IDC_STORAGE = 1046;
constexpr int IDC_WIFI_SIGNAL = 1047;
constexpr int IDC_AUDIO_FORMAT = 1048;
constexpr int IDC_SOFTWARE_VERSION = 1049;
constexpr int IDC_HARDWARE_VERSION = 1050;
constexpr int IDC_REBOOT = 1051;
constexpr int IDC_RESET_DEVICE = 1052;
constexpr int IDC_AUDIO_MODE = 1053;
constexpr int IDC_SWITCH_IRCUT = 1054;
constexpr int IDC_VERIFY = 1055;
constexpr int IDC_WRITE_MAC_FILE = 1056;
constexpr int IDC_IRCUT_MODE = 1057;
constexpr int IDC_SERIAL_NUMBER = 1058;
constexpr int IDC_SWITCH_LIGHT = 1059;
constexpr int IDC_LIGHT_MODE = 1060;
constexpr int IDC_LOGIN_PORT = 1061;
constexpr int IDC_TXT_ZOOM = 1062;
constexpr int IDC_TXT_FOCUS = 1063;
constexpr int IDC_TXT_IRIS = 1064;
constexpr int IDC_PTZ_GROUP = 1065;
constexpr int IDC_TXT_PTZ_SPEED = 1066;
constexpr int IDC_TXT_DEVICE_NAME = 1067;
constexpr int IDC_TXT_SERIAL_NUMBER = 1068;
constexpr int IDC_TXT_MANUFACTURER = 1069;
constexpr int IDC_TXT_MODEL = 1070;
constexpr int IDC_TXT_UUID = 1071;
constexpr int IDC_TXT_MAC = 1072;
constexpr int IDC_TXT_IP_ADDRESS = 1073;
constexpr int IDC_TXT_NET_PORT = 1074;
constexpr int IDC_TXT_SUBNET_MASK = 1075;
constexpr int IDC_TXT_GATEWAY = 1076;
constexpr int IDC_TXT_DNS1 = 1077;
constexpr int IDC_TXT_DNS2 = 1078;
constexpr int IDC_TXT_ACCOUNT = 1079;
constexpr int IDC_TXT_PASSWORD = 1080;
constexpr int IDC_TXT_STORAGE = 1081;
constexpr int IDC_TXT_WIFI_SIGNAL = 1082;
constexpr int IDC_FACTORY_GROUP = 1083;
constexpr int IDC_NET_GROUP = 1084;
constexpr int IDC_TXT_SOFTWARE = 1085;
constexpr int IDC_TXT_HARDWARE = 1086;
constexpr int IDC_DEVICE_OPS_GROUP = 1087;
constexpr int IDC_TXT_TCP_PORT = 1091;
constexpr int IDC_AUTO_CHECK = 1092;
constexpr int IDC_AUTO_CONFIG = 1093;
constexpr int IDC_SET_RTMP = 1097;
constexpr int IDC_RTMP_ENABLE = 1098;
constexpr int IDC_GET_RTMP = 1099;
constexpr int IDC_SET_KEY = 1100;
constexpr int IDC_GET_KEY = 1101;
constexpr int IDC_GET_LED = 1102;
constexpr int IDC_SET_LED = 1103;
constexpr int IDC_VERIFY_KIND = 1113;
constexpr int IDC_TXT_VERSION = 1114;
constexpr int IDC_AUTO_VERIFY = 1115;
constexpr int IDC_AUTO_CHECK_BOX = 1116;
constexpr int IDC_SAVE_RESULT = 1117;
constexpr int IDC_AUTO_SAVE_MAC = 1120;
constexpr int IDC_LED_STATE = 1121;
constexpr int IDC_ENCODE_CONFIG = 1122;
constexpr int IDC_FEEDER_CALIBRATION = 1124;
constexpr int IDC_TEMP_CALIBRATION = 1125;
constexpr int IDC_MES_GROUP = 1179;
constexpr int IDC_MES_CONFIG = 1187;
constexpr int IDC_PRINT = 1188;
constexpr int IDC_UNBIND = 1189;
constexpr int IDC_MES_VERDICT = 1190;
constexpr int IDC_MES_STATUS = 1191;
constexpr int IDC_WRITE_CODE = 1192;

// String resources of the identity verification and writing
// (verification.rc).
constexpr unsigned IDS_SET_FACTORY_INFO_SUCCESS = 2001;  // "修改厂商信息成功"
constexpr unsigned IDS_SET_FACTORY_INFO_FAILED = 2002;   // "修改厂商信息超时!结果未知!"
constexpr unsigned IDS_SET_FACTORY_INFO_RESULT = 2003;  // "请重新搜索设备以便更新厂商信息!"
constexpr unsigned IDS_SET_NET_INFO_SUCCESS = 2004;  // "修改网络参数成功"
constexpr unsigned IDS_SET_NET_INFO_FAILED = 2005;   // "修改网络参数超时!结果未知!"
constexpr unsigned IDS_SET_NET_INFO_RESULT = 2006;  // "请重新搜索设备以便更新网络参数!"
constexpr unsigned IDS_LOGIN_VERIFY_SYSTEM_FAILED = 2034;  // "登录校验平台失败,错误:"
constexpr unsigned IDS_VERIFY_FAILED = 2035;               // "校验失败,错误:"
constexpr unsigned IDS_VERIFY_DEVKEY_SUCCESS = 2036;       // "设备[%s]密钥匹配成功!"
constexpr unsigned IDS_VERIFY_DEVKEY_FAILED = 2037;        // "设备[%s]密钥匹配失败!"
constexpr unsigned IDS_VERIFY_MOBILE = 2039;               // "移动"
constexpr unsigned IDS_VERIFY_NEUTRAL = 2040;              // "中性"
// ---- Device operations, audio tests, Wi-Fi test and result workbook ----

// The Wi-Fi throughput test's dialog and controls.
constexpr unsigned IDD_BANDWIDTH = 137;
constexpr int IDC_BANDWIDTH_OUTPUT = 1088;
constexpr int IDC_BANDWIDTH_START = 1089;

// String resources of the device operations and audio tests.
constexpr unsigned IDS_AUTO = 102;                     // "自动"
constexpr unsigned IDS_OPEN = 103;                     // "开"
constexpr unsigned IDS_CLOSE = 104;                    // "关"
constexpr unsigned IDS_INVALID_PARAMETER = 110;        // "无效的配置参数"
constexpr unsigned IDS_GET_CAMERA_INFO_FAILED = 2007;  // "获取视频采集信息失败"
constexpr unsigned IDS_SET_CAMERA_INFO_FAILED = 2008;  // "设置视频采集信息失败"
constexpr unsigned IDS_SET_CAMERA_INFO_RESULT = 2009;  // "夜视切换成功,已切换IR_CUT模式为:"
constexpr unsigned IDS_CAMERA_INFO_TIP = 2010;         // "夜视切换"
constexpr unsigned IDS_REBOOT_TIMEOUT = 2013;          // "重启设备超时!结果未知!"
constexpr unsigned IDS_REBOOT_SUCCESS = 2014;          // "重启设备成功"
constexpr unsigned IDS_SET_RTMP_FAILED = 2015;         // "设置RTMP配置信息失败"
constexpr unsigned IDS_GET_RTMP_FAILED = 2016;         // "获取RTMP配置信息失败"
constexpr unsigned IDS_AUDIO_TALK_BUTTON = 2017;       // "语音对讲"
constexpr unsigned IDS_TALK_FAILED = 2018;             // "开始音频对讲失败"
constexpr unsigned IDS_BROADCAST_FAILED = 2019;        // "开始音频广播失败"
constexpr unsigned IDS_AUDIO_PLAY_FAILED = 2020;       // "开始音频播放失败"
constexpr unsigned IDS_UNSUPPORTED_FORMAT = 2022;      // "暂不支持此格式"
constexpr unsigned IDS_AUDIO_TALK = 2023;              // "音频对讲"
constexpr unsigned IDS_SET_KEY_SUCCESS = 2030;         // "设置设备密钥成功"
constexpr unsigned IDS_SET_KEY_FAILED = 2031;          // "设置设备密钥失败"
constexpr unsigned IDS_GET_KEY_SUCCESS = 2032;         // "获取设备密钥成功"
constexpr unsigned IDS_GET_KEY_FAILED = 2033;          // "获取设备密钥失败"
constexpr unsigned IDS_SET_LED_FAILED = 2041;          // "设置补光灯状态失败"
constexpr unsigned IDS_GET_LED_FAILED = 2042;          // "获取补光灯状态失败"
constexpr unsigned IDS_LIGHT_MODE_TIP = 2048;          // "镜头灯光"
constexpr unsigned IDS_SET_LIGHT_MODE_RESULT = 2049;  // "灯光模式切换成功,已切换模式为:"

// ---- The engineering page (141), the preview page (142) and the encoding
// page (228): debuger.rc, devmonitor.rc, encodecfg.rc. Controls that mean
// what they mean on page 129 keep its ids above (tree, video, PTZ, login,
// versions, network, device fields and buttons).

constexpr unsigned IDD_DEBUGER = 141;
constexpr unsigned IDD_DEVICEMONITOR = 142;
constexpr unsigned IDD_ENCODECFG = 228;

// String resources of the device pages (besides those above).
constexpr unsigned IDS_EXIT_CONFIGURATION = 2011;      // "确定要退出[设备配置]吗？"
constexpr unsigned IDS_EXIT_CONFIGURATION_TIP = 2012;  // "退出提示"

// Controls of the engineering page 141 (besides those of page 129).
constexpr int IDC_DBG_PRODUCT_ID = 1051;
constexpr int IDC_DBG_REGISTRATION_CODE = 1052;
constexpr int IDC_DBG_DEVICE_IDENTIFIER = 1053;
constexpr int IDC_DBG_TXT_PRODUCT_ID = 1088;
constexpr int IDC_DBG_TXT_REGISTRATION_CODE = 1089;
constexpr int IDC_DBG_TXT_DEVICE_IDENTIFIER = 1090;
constexpr int IDC_DBG_SET_IDENTITY = 1116;
constexpr int IDC_DBG_GET_IDENTITY = 1117;

// Controls of the encoding page 228.
constexpr int IDC_ENC_FRAME = 303;
constexpr int IDC_ENC_CHANNEL_NAME = 307;
constexpr int IDC_ENC_BITRATE_MAIN = 308;
constexpr int IDC_ENC_BITRATE_SECOND = 309;
constexpr int IDC_ENC_IFRAME_MAIN = 310;
constexpr int IDC_ENC_IFRAME_SECOND = 311;
constexpr int IDC_ENC_SAVE = 321;
constexpr int IDC_ENC_REFRESH = 322;
constexpr int IDC_ENC_CHANNEL = 333;
constexpr int IDC_ENC_VIDEO_MAIN = 334;
constexpr int IDC_ENC_CODEC = 335;
constexpr int IDC_ENC_SECOND_STREAM = 336;
constexpr int IDC_ENC_AUDIO_MAIN = 337;
constexpr int IDC_ENC_VIDEO_SECOND = 338;
constexpr int IDC_ENC_AUDIO_SECOND = 339;
constexpr int IDC_ENC_RESOLUTION_MAIN = 340;
constexpr int IDC_ENC_RESOLUTION_SECOND = 341;
constexpr int IDC_ENC_FPS_MAIN = 342;
constexpr int IDC_ENC_FPS_SECOND = 343;
constexpr int IDC_ENC_BRCTL_MAIN = 344;
constexpr int IDC_ENC_BRCTL_SECOND = 345;
constexpr int IDC_ENC_QUALITY_MAIN = 346;
constexpr int IDC_ENC_QUALITY_SECOND = 347;
constexpr int IDC_ENC_BITRATES_MAIN = 348;
constexpr int IDC_ENC_BITRATES_SECOND = 349;
constexpr int IDC_ENC_COLOUR_SET = 350;
constexpr int IDC_ENC_COVER = 351;
constexpr int IDC_ENC_COVER_SET = 352;
constexpr int IDC_ENC_TXT_CHANNEL = 353;
constexpr int IDC_ENC_TIME_TITLE = 354;
constexpr int IDC_ENC_TIME_TITLE_SET = 355;
constexpr int IDC_ENC_CHANNEL_TITLE = 356;
constexpr int IDC_ENC_CHANNEL_TITLE_SET = 357;
constexpr int IDC_ENC_VOLUME_MAIN_SET = 358;
constexpr int IDC_ENC_VOLUME_SECOND_SET = 359;
constexpr int IDC_ENC_COPY = 360;
constexpr int IDC_ENC_TXT_CHANNEL_NAME = 361;
constexpr int IDC_ENC_TXT_CODEC = 362;
constexpr int IDC_ENC_TXT_SECOND_STREAM = 363;
constexpr int IDC_ENC_TXT_ENABLE_MAIN = 364;
constexpr int IDC_ENC_TXT_ENABLE_SECOND = 365;
constexpr int IDC_ENC_TXT_RESOLUTION_MAIN = 366;
constexpr int IDC_ENC_TXT_RESOLUTION_SECOND = 367;
constexpr int IDC_ENC_TXT_FPS_MAIN = 368;
constexpr int IDC_ENC_TXT_FPS_SECOND = 369;
constexpr int IDC_ENC_TXT_BRCTL_MAIN = 370;
constexpr int IDC_ENC_TXT_BRCTL_SECOND = 371;
constexpr int IDC_ENC_TXT_QUALITY_MAIN = 372;
constexpr int IDC_ENC_TXT_QUALITY_SECOND = 373;
constexpr int IDC_ENC_TXT_BITRATE_MAIN = 374;
constexpr int IDC_ENC_TXT_BITRATE_SECOND = 375;
constexpr int IDC_ENC_TXT_RECOMMENDED_MAIN = 376;
constexpr int IDC_ENC_TXT_RECOMMENDED_SECOND = 377;
constexpr int IDC_ENC_TXT_IFRAME_MAIN = 378;
constexpr int IDC_ENC_TXT_IFRAME_SECOND = 379;
constexpr int IDC_ENC_TXT_COLOUR = 380;
constexpr int IDC_ENC_OVERLAY_GROUP = 381;
constexpr int IDC_ENC_TXT_COVER = 382;
constexpr int IDC_ENC_TXT_VOLUME_MAIN = 383;
constexpr int IDC_ENC_TXT_VOLUME_SECOND = 384;
constexpr int IDC_ENC_RANGE_MAIN = 707;
constexpr int IDC_ENC_RANGE_SECOND = 708;
constexpr int IDC_ENC_TXT_FONT_SIZE = 977;
constexpr int IDC_ENC_FONT_SIZE = 978;
constexpr int IDC_ENC_IFRAME_SPAN_SECOND = 1058;
constexpr int IDC_ENC_IFRAME_SPAN_MAIN = 1090;
constexpr int IDC_ENC_OPTIMISE = 1123;
constexpr int IDC_ENC_OSD_SET = 1245;

// ---- Automatic check: settings (143), settings lock (146), check window (138) ----

constexpr unsigned IDD_AUTO_CHECK = 138;
constexpr unsigned IDD_AUTO_CHECK_CFG = 143;
constexpr unsigned IDD_AUTHENTICATION = 146;

// The automatic check window 138.
constexpr int IDC_ACHK_LIST = 1000;
constexpr int IDC_ACHK_START = 1089;
constexpr int IDC_ACHK_DEMO = 1090;
constexpr int IDC_ACHK_LEGEND_PASS = 1093;
constexpr int IDC_ACHK_LEGEND_FAIL = 1094;
constexpr int IDC_ACHK_LEGEND_UNCONFIRMED = 1095;
constexpr int IDC_ACHK_LEGEND_CHECKING = 1096;

// The settings dialog 143.
constexpr int IDC_ACFG_SOFTWARE = 1049;
constexpr int IDC_ACFG_HARDWARE = 1050;
constexpr int IDC_ACFG_PTZ_UP = 1129;
constexpr int IDC_ACFG_PTZ_DOWN = 1130;
constexpr int IDC_ACFG_PTZ_UP_TURN = 1131;
constexpr int IDC_ACFG_PTZ_LEFT = 1132;
constexpr int IDC_ACFG_PTZ_RIGHT = 1133;
constexpr int IDC_ACFG_PTZ_LEFT_TURN = 1134;
constexpr int IDC_ACFG_PTZ_GROUP = 1135;
constexpr int IDC_ACFG_VERSION_GROUP = 1136;
constexpr int IDC_ACFG_AUDIO_GROUP = 1137;
constexpr int IDC_ACFG_SD_GROUP = 1138;
constexpr int IDC_ACFG_TESTER = 1139;
constexpr int IDC_ACFG_SAVE = 1142;
constexpr int IDC_ACFG_PTZ_ENABLE = 1143;
constexpr int IDC_ACFG_VERSION_ENABLE = 1144;
constexpr int IDC_ACFG_SAMPLE = 1145;
constexpr int IDC_ACFG_AUDIO_ENABLE = 1146;
constexpr int IDC_ACFG_SD_ENABLE = 1149;
constexpr int IDC_ACFG_AUTOMATION = 1150;
constexpr int IDC_ACFG_WIFI_GROUP = 1151;
constexpr int IDC_ACFG_WIFI_ENABLE = 1152;
constexpr int IDC_ACFG_UID_GROUP = 1153;
constexpr int IDC_ACFG_UID_ENABLE = 1154;
// Result labels: caption / value of each item.
constexpr int IDC_ACFG_TXT_PTZ = 1155;
constexpr int IDC_ACFG_PTZ_RESULT = 1156;
constexpr int IDC_ACFG_TXT_SPEAKER = 1157;
constexpr int IDC_ACFG_SPEAKER_RESULT = 1158;
constexpr int IDC_ACFG_MIC_RESULT = 1159;
constexpr int IDC_ACFG_TXT_MIC = 1160;
constexpr int IDC_ACFG_TXT_SOFTWARE = 1161;
constexpr int IDC_ACFG_SOFTWARE_RESULT = 1162;
constexpr int IDC_ACFG_TXT_HARDWARE = 1163;
constexpr int IDC_ACFG_HARDWARE_RESULT = 1164;
constexpr int IDC_ACFG_TXT_SD = 1165;
constexpr int IDC_ACFG_SD_RESULT = 1166;
constexpr int IDC_ACFG_TXT_WIFI = 1167;
constexpr int IDC_ACFG_WIFI_RESULT = 1168;
constexpr int IDC_ACFG_TXT_UUID = 1169;
constexpr int IDC_ACFG_UUID_RESULT = 1170;
constexpr int IDC_ACFG_TXT_CMEI = 1177;
constexpr int IDC_ACFG_TXT_KEY = 1178;
constexpr int IDC_ACFG_CMEI_RESULT = 1179;
constexpr int IDC_ACFG_KEY_RESULT = 1180;
constexpr int IDC_ACFG_AUTO_CLOSE = 1182;
constexpr int IDC_ACFG_SPEAKER_TEST = 1184;
constexpr int IDC_ACFG_MIC_TEST = 1186;
constexpr int IDC_ACFG_SHOW_RESULTS = 1187;

// The password prompt 146.
constexpr int IDC_AUTH_ACCOUNT = 1031;
constexpr int IDC_AUTH_PASSWORD = 1032;
constexpr int IDC_AUTH_TXT_ACCOUNT = 1079;
constexpr int IDC_AUTH_TXT_PASSWORD = 1080;
constexpr int IDC_AUTH_CONFIRM = 1194;
constexpr int IDC_AUTH_SHOW_PASSWORD = 1195;
