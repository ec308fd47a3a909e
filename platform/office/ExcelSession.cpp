#include "platform/office/ExcelSession.h"

#include <algorithm>

namespace office {

void ExcelSession::checkRunning() const {
    if (quit) {
        raise("The application has quit.");
    }
}

std::shared_ptr<WorkbookFile> ExcelSession::findOpen(const std::string& absolutePath) const {
    for (const auto& file : workbooks) {
        if (file->path() == absolutePath) {
            return file;
        }
    }
    return nullptr;
}

void ExcelSession::close(const std::shared_ptr<WorkbookFile>& file) {
    file->close();
    workbooks.erase(std::remove(workbooks.begin(), workbooks.end(), file), workbooks.end());
}

void ExcelSession::closeAll() {
    for (const auto& file : workbooks) {
        file->close();
    }
    workbooks.clear();
}

}  // namespace office
