#pragma once

// One workbook the workbook server has open: the engine's workbook with the
// file it came from (none for a new one until it is saved), its name, and
// whether it is still open. Shared by the server objects that reach it; once
// closed, those objects refuse their calls. Not thread-safe (the server's
// thread only).

#include <memory>
#include <string>

#include "platform/office/OfficeExport.h"
#include "platform/office/XlsxWorkbook.h"

namespace office {

class OFFICE_API WorkbookFile {
public:
    // Opens the workbook file; null with error when it does not exist, is a
    // folder, cannot be read or is no Open XML workbook. An existing file is
    // never replaced by opening.
    static std::shared_ptr<WorkbookFile> open(const std::string& path, bool readOnly,
                                              std::string& error);
    // A new workbook named `name` ("Book1") with one sheet, or a copy of the
    // template file at templatePath when that is not empty (null with error
    // when the template cannot be read).
    static std::shared_ptr<WorkbookFile> create(const std::string& name,
                                                const std::string& templatePath,
                                                std::string& error);

    // The file's absolute path; empty for a workbook never saved.
    const std::string& path() const { return m_path; }
    // The file name, or the new workbook's name.
    const std::string& name() const { return m_name; }
    bool readOnly() const { return m_readOnly; }
    bool isOpen() const { return m_open; }
    bool modified() const { return m_book->modified(); }
    XlsxWorkbook& book() { return *m_book; }

    // Writes the workbook to its file. False with error for a workbook never
    // saved, one opened read-only, or a write that fails (the file is then
    // as it was).
    bool save(std::string& error);
    // Writes the workbook to path, which then becomes its file; an existing
    // file there is replaced only by the complete new one. Refuses a folder
    // and the binary format's extension (.xls).
    bool saveAs(const std::string& path, std::string& error);
    // Marks the workbook closed; the server objects that hold it refuse
    // further calls.
    void close() { m_open = false; }

    // The absolute form of path, with "." and ".." resolved, used to tell
    // whether a file is open already.
    static std::string absolutePath(const std::string& path);

private:
    WorkbookFile() = default;

    std::unique_ptr<XlsxWorkbook> m_book;
    std::string m_path;
    std::string m_name;
    bool m_readOnly = false;
    bool m_open = true;
};

}  // namespace office
