#include "platform/office/LabelPrintJob.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "bedrock/Logging.h"
#include "platform/office/LabelPrinter.h"
#include "platform/office/LabelRenderer.h"
#include "platform/office/LabelTemplate.h"
#include "platform/office/OfficeSettings.h"

namespace office {

namespace {

// A private folder for the job's PDF, removed with it.
class JobFolder {
public:
    JobFolder() {
        const char* base = ::getenv("TMPDIR");
        std::string path = std::string(base && *base ? base : "/tmp") + "/orlex-label-XXXXXX";
        if (::mkdtemp(path.data()) != nullptr) {
            m_path = path;
        }
    }
    ~JobFolder() {
        if (!m_path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_path, ec);
        }
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

std::string LabelPrintJob::queue(const std::string& templatePrinter) const {
    if (!printer.empty()) {
        return printer;
    }
    if (!templatePrinter.empty()) {
        return templatePrinter;
    }
    return OfficeSettings::load().labelPrinter;
}

bool LabelPrintJob::print(std::string& error) const {
    const auto label = LabelTemplate::load(templatePath, error);
    if (!label) {
        return false;
    }
    JobFolder folder;
    if (folder.path().empty()) {
        error = "cannot create a temporary folder for the label";
        return false;
    }
    const std::string pdf = folder.path() + "/label.pdf";
    std::set<std::string> missing;
    std::vector<std::string> skipped;
    if (!LabelRenderer::renderPdf(*label, subStrings, pdf, missing, skipped, error)) {
        return false;
    }
    for (const auto& name : missing) {
        ORLEX_LOG_WARNING("label " << templatePath << ": sub-string \"" << name
                                   << "\" has no value and prints empty");
    }
    for (const auto& why : skipped) {
        ORLEX_LOG_WARNING("label " << templatePath << ": barcode left out, " << why);
    }
    const std::string title = std::filesystem::path(templatePath).stem().string();
    const std::string target = queue(label->printer);
    if (!LabelPrinter::print(pdf, target, copies, title, error)) {
        return false;
    }
    ORLEX_LOG_INFO("label " << templatePath << " sent to "
                            << (target.empty() ? std::string("the default queue") : target)
                            << ", " << copies << " cop" << (copies == 1 ? "y" : "ies"));
    return true;
}

}  // namespace office
