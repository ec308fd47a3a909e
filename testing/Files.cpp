#include "testing/Files.h"

#include <fstream>
#include <iterator>

namespace orlextest {

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    return !out.fail();
}

bool writeFile(const std::string& path, const Bytes& data) {
    return writeFile(path,
                     std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace orlextest
