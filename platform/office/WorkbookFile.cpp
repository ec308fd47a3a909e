#include "platform/office/WorkbookFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace office {

namespace {

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

bool hasExtension(const std::string& path, const char* extension) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == extension;
}

}  // namespace

std::string WorkbookFile::absolutePath(const std::string& path) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        return path;
    }
    const auto normal = std::filesystem::weakly_canonical(absolute, ec);
    return (ec ? absolute.lexically_normal() : normal).string();
}

std::shared_ptr<WorkbookFile> WorkbookFile::open(const std::string& path, bool readOnly,
                                                 std::string& error) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        error = "'" + path + "' could not be found. Check the spelling of the file name, "
                "and verify that the file location is correct.";
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "'" + path + "' is a folder, not a workbook.";
        return nullptr;
    }
    auto book = XlsxWorkbook::open(path, error);
    if (!book) {
        error = "Cannot open '" + path + "': " + error;
        return nullptr;
    }
    std::shared_ptr<WorkbookFile> file(new WorkbookFile());
    file->m_book = std::move(book);
    file->m_path = absolutePath(path);
    file->m_name = fileName(file->m_path);
    file->m_readOnly = readOnly;
    return file;
}

std::shared_ptr<WorkbookFile> WorkbookFile::create(const std::string& name,
                                                   const std::string& templatePath,
                                                   std::string& error) {
    std::shared_ptr<WorkbookFile> file(new WorkbookFile());
    if (templatePath.empty()) {
        file->m_book = XlsxWorkbook::create();
    } else {
        file->m_book = XlsxWorkbook::open(templatePath, error);
        if (!file->m_book) {
            error = "Cannot open the template '" + templatePath + "': " + error;
            return nullptr;
        }
    }
    file->m_name = name;
    return file;
}

bool WorkbookFile::save(std::string& error) {
    if (m_path.empty()) {
        error = "'" + m_name + "' has not been saved yet: it needs a file name (SaveAs).";
        return false;
    }
    if (m_readOnly) {
        error = "'" + m_name + "' is read-only: save it under another name.";
        return false;
    }
    return m_book->save(m_path, error);
}

bool WorkbookFile::saveAs(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "SaveAs needs a file name.";
        return false;
    }
    if (hasExtension(path, ".xls")) {
        error = "'" + path + "': the binary workbook format (.xls) is not supported; "
                "save as .xlsx.";
        return false;
    }
    if (!m_book->save(path, error)) {
        return false;
    }
    m_path = absolutePath(path);
    m_name = fileName(m_path);
    m_readOnly = false;
    return true;
}

}  // namespace office
