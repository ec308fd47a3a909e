// Writes the seed corpus of the ini fuzzer into the folder argv[1].

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 1;
    }
    std::string dir = argv[1];
    std::ofstream(dir + "/plain.ini")
        << "; c\r\n[public]\r\nUserName = "
           "admin\r\nPassword=\"x\"\r\n\r\n[language]\r\nLangContext=\r\n";
    std::ofstream(dir + "/dup.ini") << "[a]\nk=1\nk=2\n[A]\nk=3\nnoequals\n[broken\n=v\n";
    return 0;
}
