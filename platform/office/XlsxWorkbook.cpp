#include "platform/office/XlsxWorkbook.h"

#include <Poco/Exception.h>

#include <functional>
#include <sstream>

#include "platform/office/XmlStream.h"

namespace office {

namespace {

const char kRelationshipTypes[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char kSharedStringsType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
const char kStylesType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
const char kContentTypesPart[] = "[Content_Types].xml";

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "xl/" of "xl/workbook.xml".
std::string folderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "xl/_rels/workbook.xml.rels" of "xl/workbook.xml".
std::string relationshipsPartOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folderOf(part) + "_rels/" + file + ".rels";
}

// The part a relationship target names, relative to the source's folder or
// absolute from the package root; "." and ".." are resolved. Empty when the
// target leaves the package.
std::string resolveTarget(const std::string& folder, const std::string& target) {
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    std::stringstream in(path);
    std::string segment;
    while (std::getline(in, segment, '/')) {
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            if (segments.empty()) {
                return {};
            }
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string out;
    for (const auto& s : segments) {
        out += (out.empty() ? "" : "/") + s;
    }
    return out;
}

// Handlers that only look at start elements (and count the depth).
class StartElementReader : public XmlReader {
public:
    void endElement(const XMLString&, const XMLString&, const XMLString&) override { --m_depth; }

protected:
    int m_depth = 0;
};

struct Relationship {
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

class RelationshipsReader : public StartElementReader {
public:
    void startElement(const XMLString&, const XMLString&, const XMLString& qname,
                      const Attributes& attributes) override {
        if (++m_depth == 2 && localName(qname) == "Relationship") {
            Relationship r;
            const XMLString* id = findAttribute(attributes, "Id");
            const XMLString* type = findAttribute(attributes, "Type");
            const XMLString* target = findAttribute(attributes, "Target");
            const XMLString* mode = findAttribute(attributes, "TargetMode");
            r.id = id ? *id : std::string();
            r.type = type ? *type : std::string();
            r.target = target ? *target : std::string();
            r.external = mode != nullptr && *mode == "External";
            relationships.push_back(std::move(r));
        }
    }
    std::vector<Relationship> relationships;
};

std::vector<Relationship> readRelationships(const ZipPackage& package, const std::string& part) {
    const std::string* xml = package.part(relationshipsPartOf(part));
    RelationshipsReader reader;
    if (xml != nullptr) {
        parseXml(*xml, reader);
    }
    return std::move(reader.relationships);
}

struct SheetRef {
    std::string name;
    std::string relationship;
};

class WorkbookReader : public StartElementReader {
public:
    void startElement(const XMLString&, const XMLString&, const XMLString& qname,
                      const Attributes& attributes) override {
        ++m_depth;
        const auto local = localName(qname);
        if (m_depth == 2 && local == "workbookPr") {
            const XMLString* v = findAttribute(attributes, "date1904");
            date1904 = v != nullptr && (*v == "1" || *v == "true");
        } else if (m_depth == 3 && local == "sheet") {
            SheetRef sheet;
            const XMLString* name = findAttribute(attributes, "name");
            sheet.name = name ? *name : std::string();
            // The relationship id is the prefixed "id" (r:id), not a plain one.
            for (int i = 0; i < attributes.getLength(); ++i) {
                const std::string& q = attributes.getQName(i);
                if (localName(q) == "id" && !prefixOf(q).empty()) {
                    sheet.relationship = attributes.getValue(i);
                }
            }
            sheets.push_back(std::move(sheet));
        }
    }
    bool date1904 = false;
    std::vector<SheetRef> sheets;
};

// Copies a part whose root lists entries (relationships, content types),
// dropping the entries `drop` selects and appending `append` at the end.
class EntryListEditor : public XmlCopier {
public:
    using Entry = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

    EntryListEditor(std::string& out, std::function<bool(const Attributes&)> drop,
                    std::vector<Entry> append)
        : XmlCopier(out), m_drop(std::move(drop)), m_append(std::move(append)) {}

    void startElement(const XMLString& uri, const XMLString& local, const XMLString& qname,
                      const Attributes& attributes) override {
        ++m_depth;
        if (m_depth == 1) {
            m_prefix = std::string(prefixOf(qname));
        }
        if (!skipping() && m_depth == 2 && m_drop && m_drop(attributes)) {
            skipElement();
            return;
        }
        XmlCopier::startElement(uri, local, qname, attributes);
    }

    void endElement(const XMLString& uri, const XMLString& local,
                    const XMLString& qname) override {
        --m_depth;
        if (!skipping() && m_depth == 0) {
            for (const auto& [name, values] : m_append) {
                AttributesImpl attributes;
                for (const auto& [attribute, value] : values) {
                    addAttribute(attributes, attribute, value);
                }
                writeEmpty(m_prefix + name, attributes);
            }
        }
        XmlCopier::endElement(uri, local, qname);
    }

private:
    std::function<bool(const Attributes&)> m_drop;
    std::vector<Entry> m_append;
    std::string m_prefix;
    int m_depth = 0;
};

std::string editEntries(const std::string& xml, std::function<bool(const Attributes&)> drop,
                        std::vector<EntryListEditor::Entry> append) {
    std::string out;
    EntryListEditor editor(out, std::move(drop), std::move(append));
    parseXml(xml, editor, &editor);
    return out;
}

// A relationship id the list does not use yet.
std::string freeRelationshipId(const std::vector<Relationship>& relationships, int& next) {
    for (;; ++next) {
        const std::string id = "rId" + std::to_string(next);
        bool used = false;
        for (const auto& r : relationships) {
            used = used || r.id == id;
        }
        if (!used) {
            ++next;
            return id;
        }
    }
}

const char kNewContentTypes[] =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "<Override PartName=\"/xl/sharedStrings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
    "</Types>";

const char kNewPackageRelationships[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

const char kNewWorkbook[] =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView/></bookViews>"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

const char kNewWorkbookRelationships[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";

const char kNewSharedStrings[] =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"0\" "
    "uniqueCount=\"0\"/>";

}  // namespace

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::open(const std::string& path, std::string& error,
                                                 const ZipPackage::Limits& limits) {
    std::unique_ptr<XlsxWorkbook> book(new XlsxWorkbook());
    book->m_package = ZipPackage(limits);
    if (!book->m_package.load(path, error)) {
        return nullptr;
    }
    if (!book->load(error)) {
        error = path + ": " + error;
        return nullptr;
    }
    return book;
}

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::fromBytes(const std::string& bytes,
                                                      std::string& error,
                                                      const ZipPackage::Limits& limits) {
    std::unique_ptr<XlsxWorkbook> book(new XlsxWorkbook());
    book->m_package = ZipPackage(limits);
    if (!book->m_package.loadBytes(bytes, error) || !book->load(error)) {
        return nullptr;
    }
    return book;
}

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::create() {
    std::unique_ptr<XlsxWorkbook> book(new XlsxWorkbook());
    const std::string declaration = kXmlDeclaration;
    book->m_package.setPart(kContentTypesPart, declaration + kNewContentTypes);
    book->m_package.setPart("_rels/.rels", declaration + kNewPackageRelationships);
    book->m_package.setPart("xl/workbook.xml", declaration + kNewWorkbook);
    book->m_package.setPart("xl/_rels/workbook.xml.rels", declaration + kNewWorkbookRelationships);
    book->m_package.setPart("xl/worksheets/sheet1.xml", XlsxSheet::emptyPart());
    book->m_package.setPart("xl/styles.xml", XlsxStyles::defaultPart());
    book->m_package.setPart("xl/sharedStrings.xml", declaration + kNewSharedStrings);
    std::string error;
    book->load(error);  // our own parts: always readable
    return book;
}

bool XlsxWorkbook::load(std::string& error) {
    try {
        if (!m_package.has(kContentTypesPart)) {
            error = "not a workbook package (no content types)";
            return false;
        }
        for (const auto& r : readRelationships(m_package, "")) {
            if (endsWith(r.type, "/officeDocument") && !r.external) {
                m_workbookPart = m_package.storedName(resolveTarget("", r.target));
            }
        }
        const std::string* workbook = m_package.part(m_workbookPart);
        if (m_workbookPart.empty() || workbook == nullptr) {
            error = "not a workbook package (no workbook part)";
            return false;
        }
        WorkbookReader reader;
        parseXml(*workbook, reader);
        m_date1904 = reader.date1904;

        const std::string folder = folderOf(m_workbookPart);
        std::vector<std::pair<std::string, std::string>> worksheets;  // relationship id, part
        for (const auto& r : readRelationships(m_package, m_workbookPart)) {
            if (r.external) {
                continue;
            }
            const std::string part = m_package.storedName(resolveTarget(folder, r.target));
            if (endsWith(r.type, "/worksheet")) {
                worksheets.emplace_back(r.id, part);
            } else if (endsWith(r.type, "/styles")) {
                m_stylesPart = part;
            } else if (endsWith(r.type, "/sharedStrings")) {
                m_stringsPart = part;
            } else if (endsWith(r.type, "/calcChain")) {
                m_calcChainPart = part;
            }
        }
        const std::string* styles = m_package.part(m_stylesPart);
        if (!m_styles.load(styles ? *styles : XlsxStyles::defaultPart(), error)) {
            return false;
        }
        if (styles == nullptr) {
            m_stylesPart.clear();
        }
        const std::string* strings = m_package.part(m_stringsPart);
        if (!m_strings.load(strings ? *strings : std::string("<sst/>"), error)) {
            return false;
        }
        if (strings == nullptr) {
            m_stringsPart.clear();
        }
        for (const auto& ref : reader.sheets) {
            for (const auto& [id, part] : worksheets) {
                if (id != ref.relationship) {
                    continue;
                }
                const std::string* xml = m_package.part(part);
                if (xml == nullptr) {
                    error = "sheet \"" + ref.name + "\" has no part";
                    return false;
                }
                SheetEntry entry{part,
                                 std::make_unique<XlsxSheet>(ref.name, m_strings, m_styles,
                                                             m_date1904)};
                if (!entry.sheet->load(*xml, error)) {
                    return false;
                }
                m_sheets.push_back(std::move(entry));
            }
        }
    } catch (const Poco::Exception& e) {
        error = "damaged workbook: " + e.displayText();
        return false;
    }
    if (m_sheets.empty()) {
        error = "the workbook has no worksheet";
        return false;
    }
    return true;
}

XlsxSheet* XlsxWorkbook::sheet(int index) {
    if (index < 0 || index >= sheetCount()) {
        return nullptr;
    }
    return m_sheets[static_cast<size_t>(index)].sheet.get();
}

int XlsxWorkbook::findSheet(const std::string& name) const {
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (equalsNoCase(m_sheets[i].sheet->name(), name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool XlsxWorkbook::modified() const {
    if (m_strings.modified() || m_styles.modified()) {
        return true;
    }
    for (const auto& entry : m_sheets) {
        if (entry.sheet->modified()) {
            return true;
        }
    }
    return false;
}

bool XlsxWorkbook::buildPackage(ZipPackage& out, std::string& error) const {
    out = m_package;
    try {
        bool replacedFormula = false;
        for (const auto& entry : m_sheets) {
            if (entry.sheet->modified()) {
                out.setPart(entry.part, entry.sheet->save(*m_package.part(entry.part)));
                replacedFormula = replacedFormula || entry.sheet->replacedFormula();
            }
        }
        std::vector<EntryListEditor::Entry> newTypes;
        std::vector<EntryListEditor::Entry> newRelationships;
        const auto relationships = readRelationships(m_package, m_workbookPart);
        int nextId = 1;
        const std::string folder = folderOf(m_workbookPart);
        auto addPart = [&](const std::string& file, const char* relationship,
                           const char* contentType) {
            newRelationships.push_back(
                {"Relationship",
                 {{"Id", freeRelationshipId(relationships, nextId)},
                  {"Type", std::string(kRelationshipTypes) + relationship},
                  {"Target", file}}});
            newTypes.push_back(
                {"Override", {{"PartName", "/" + folder + file}, {"ContentType", contentType}}});
            return folder + file;
        };
        if (m_strings.modified()) {
            const std::string part = m_stringsPart.empty()
                                         ? addPart("sharedStrings.xml", "sharedStrings",
                                                   kSharedStringsType)
                                         : m_stringsPart;
            const std::string* original = m_package.part(m_stringsPart);
            out.setPart(part, m_strings.save(original ? *original : std::string()));
        }
        if (m_styles.modified()) {
            const std::string* original = m_package.part(m_stylesPart);
            const std::string part =
                m_stylesPart.empty() ? addPart("styles.xml", "styles", kStylesType) : m_stylesPart;
            out.setPart(part, m_styles.save(original ? *original : XlsxStyles::defaultPart()));
        }
        // A calculation chain naming a cell whose formula was replaced makes
        // spreadsheet programs report a damaged file; they rebuild a missing one.
        const bool dropChain = replacedFormula && !m_calcChainPart.empty();
        if (dropChain) {
            out.removePart(m_calcChainPart);
        }
        if (dropChain || !newRelationships.empty()) {
            const std::string relsPart = relationshipsPartOf(m_workbookPart);
            const std::string* rels = m_package.part(relsPart);
            const std::string chainPart = "/" + m_calcChainPart;
            out.setPart(relsPart,
                        editEntries(rels ? *rels
                                         : std::string(kXmlDeclaration) +
                                               "<Relationships xmlns=\"http://schemas."
                                               "openxmlformats.org/package/2006/relationships\"/>",
                                    [&](const Attributes& a) {
                                        const XMLString* type = findAttribute(a, "Type");
                                        return dropChain && type && endsWith(*type, "/calcChain");
                                    },
                                    newRelationships));
            out.setPart(kContentTypesPart,
                        editEntries(*m_package.part(kContentTypesPart),
                                    [&](const Attributes& a) {
                                        const XMLString* name = findAttribute(a, "PartName");
                                        return dropChain && name && equalsNoCase(*name, chainPart);
                                    },
                                    newTypes));
        }
    } catch (const Poco::Exception& e) {
        error = "cannot write the workbook: " + e.displayText();
        return false;
    }
    return true;
}

bool XlsxWorkbook::toBytes(std::string& out, std::string& error) {
    ZipPackage package;
    return buildPackage(package, error) && package.toBytes(out, error);
}

bool XlsxWorkbook::save(const std::string& path, std::string& error) {
    ZipPackage package;
    if (!buildPackage(package, error) || !package.save(path, error)) {
        return false;
    }
    markSaved(package);
    return true;
}

void XlsxWorkbook::markSaved(ZipPackage& saved) {
    m_package = std::move(saved);
    // What was written is now part of the package; reading it back sets the
    // parts' names and the counts of texts and styles.
    m_stylesPart.clear();
    m_stringsPart.clear();
    m_calcChainPart.clear();
    for (auto& entry : m_sheets) {
        entry.sheet->markSaved();
    }
    const std::string folder = folderOf(m_workbookPart);
    for (const auto& r : readRelationships(m_package, m_workbookPart)) {
        const std::string part = m_package.storedName(resolveTarget(folder, r.target));
        if (r.external || part.empty()) {
            continue;
        }
        if (endsWith(r.type, "/styles")) {
            m_stylesPart = part;
        } else if (endsWith(r.type, "/sharedStrings")) {
            m_stringsPart = part;
        } else if (endsWith(r.type, "/calcChain")) {
            m_calcChainPart = part;
        }
    }
    m_strings.markSaved();
    m_styles.markSaved();
}

}  // namespace office
