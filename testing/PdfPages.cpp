#include "testing/PdfPages.h"

#include "testing/Process.h"

namespace orlextest {

std::string pdfText(const std::string& pdf) {
    RunOptions options;
    options.mergeStderr = false;
    const RunResult r = run({"pdftotext", "-layout", pdf, "-"}, options);
    return r.ok() ? r.output : std::string();
}

std::string pdfBarcodes(const std::string& pdf, const std::string& pngPath) {
    const std::string stem = pngPath.size() > 4 && pngPath.substr(pngPath.size() - 4) == ".png"
                                 ? pngPath.substr(0, pngPath.size() - 4)
                                 : pngPath;
    if (!run({"pdftoppm", "-r", "300", "-gray", "-png", "-singlefile", pdf, stem}).ok()) {
        return {};
    }
    RunOptions options;
    options.mergeStderr = false;
    return run({"zbarimg", "--quiet", stem + ".png"}, options).output;
}

}  // namespace orlextest
