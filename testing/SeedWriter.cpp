#include "testing/SeedWriter.h"

#include <cstdio>

#include "testing/Files.h"

namespace orlextest {

bool SeedWriter::write(const std::string& name, std::string_view data) {
    const bool written = writeFile(m_dir + "/" + name, data);
    if (!written) {
        std::fprintf(stderr, "cannot write seed %s/%s\n", m_dir.c_str(), name.c_str());
        m_ok = false;
    }
    return written;
}

bool SeedWriter::write(const std::string& name, const Bytes& data) {
    return write(name, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

bool SeedWriter::write(const std::string& name, const void* data, size_t size) {
    return write(name, std::string_view(static_cast<const char*>(data), size));
}

bool SeedWriter::add(std::string_view data) {
    return write("seed" + std::to_string(m_next++), data);
}

bool SeedWriter::add(const Bytes& data) {
    return write("seed" + std::to_string(m_next++), data);
}

int seedMain(int argc, char** argv, const std::function<void(SeedWriter&)>& generate) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argc > 0 ? argv[0] : "seeds");
        return 2;
    }
    SeedWriter w(argv[1]);
    generate(w);
    return w.ok() ? 0 : 1;
}

}  // namespace orlextest
