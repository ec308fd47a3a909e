// Writes the seed corpus of the resource-script fuzzer into the folder argv[1].

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 1;
    }
    std::string dir = argv[1];
    std::ofstream(dir + "/strings.rc")
        << "STRINGTABLE\nBEGIN\n 101 \"关于 \"\"Q\"\" \\t(&A)\"\nEND\nICON 128 \"a.png\"\n";
    std::ofstream(dir + "/dialog.rc")
        << "DIALOG 102 0 0 330 200\nCAPTION \"产测工具\"\nFONT 9 \"MS Shell Dlg\"\n"
           "STYLE WS_POPUP | WS_CAPTION | 0x10\nBEGIN\n"
           "  CONTROL 1002, Button, \"搜索\", 250, 6, 35, 14, BS_DEFPUSHBUTTON | WS_TABSTOP\n"
           "  CONTROL IDOK Static \"x\" 1 2 3 4 SS_NOTIFY | NOT WS_VISIBLE EXSTYLE "
           "WS_EX_CLIENTEDGE\nEND\n";
    std::ofstream(dir + "/menu.rc")
        << "#include \"ids.h\"\n/* the fluency menu */\nMENU 264\nBEGIN\n  POPUP \"Fluency\"\n  "
           "BEGIN\n"
           "    MENUITEM \"流畅\" ID_A\n    MENUITEM SEPARATOR\n    MENUITEM \"x\" 32770 GRAYED | "
           "CHECKED\n"
           "    POPUP \"Sub\"\n    BEGIN\n      MENUITEM \"y\" 5\n    END\n  END\nEND\n";
    std::ofstream(dir + "/names.rc")
        << "#include \"self.h\"\n#define IDC_X 1500\n#define IDC_Y IDC_X\nICON IDI_APP \"a.png\"\n"
           "DIALOG IDD_MAIN 0 0 10 10\nBEGIN\n  CONTROL IDC_Y Static IDI_APP 1 2 3 4 "
           "SS_ICON\nEND\n";
    return 0;
}
