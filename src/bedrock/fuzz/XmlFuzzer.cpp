// Feeds arbitrary bytes to the XML document: parsing, path lookups and
// edits, printing.

#include <cstddef>
#include <cstdint>
#include <string>

#include "bedrock/CLog.h"
#include "bedrock/CXmlDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (ORLEX::CLog::m_bEnable = false, true);
    (void)quiet;
    if (size > 1 << 20) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    ORLEX::CXmlDoc doc;
    if (doc.Parse(text.c_str()) != 0) {
        doc.GetErrorInfo();
        return 0;
    }
    CData root;
    ORLEX::CXmlElement e = doc.GetElement("root/a/b");
    e.GetElementText();
    e.GetAttribute("x");
    doc.AddElementStep("root/a/c").SetElementText("t");
    doc.AddElement("root/d").SetAttribute("v", 1.5);
    doc.GetElement("root").RemoveSubElement("a", 0);
    doc.ToString(root);
    return 0;
}
