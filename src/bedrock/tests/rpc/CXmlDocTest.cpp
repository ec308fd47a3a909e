#include <gtest/gtest.h>

#include <string>

#include "RpcTestUtil.h"
#include "bedrock/CXmlDoc.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

using ORLEX::CXmlDoc;
using ORLEX::CXmlElement;

namespace {

std::string str(const CData& d) {
    return d.convertString();
}

TEST(XmlDoc, AbsolutePaths) {
    CXmlDoc doc;
    ASSERT_EQ(0, doc.Parse("<root><a><b>text</b></a><a/></root>"));
    CXmlElement root = doc.GetElement("root");
    ASSERT_FALSE(root.isEmpty());
    struct Case {
        const char* path;
        const char* found;  // element name, or null for an empty handle
    } cases[] = {
        {"", nullptr},       {"/root", nullptr},      {"other", nullptr},   {"root", "root"},
        {"root/", "root"},   {"root/a", "a"},         {"root/a/b", "b"},    {"root/a//b", "a"},
        {"root/x", nullptr}, {"root/a/b/c", nullptr}, {"rootx/a", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CXmlElement e = doc.GetElement(c.path);
        if (c.found == nullptr) {
            EXPECT_TRUE(e.isEmpty());
        } else {
            ASSERT_FALSE(e.isEmpty());
            EXPECT_NE(root.element() == nullptr, true);
            if (std::string(c.found) == "b") {
                EXPECT_EQ("text", str(e.GetElementText()));
            }
        }
    }
    EXPECT_TRUE(doc.GetElement(nullptr).isEmpty());
    EXPECT_TRUE(root == doc.GetElement("root/").element());
    EXPECT_TRUE(root != doc.GetElement("root/a").element());
    EXPECT_TRUE(CXmlDoc().GetElement("root").isEmpty());  // no root at all
}

TEST(XmlDoc, AddElements) {
    CXmlDoc doc;
    ASSERT_EQ(0, doc.Parse("<root/>"));
    const CData before = doc.ToString();
    EXPECT_TRUE(doc.AddElementStep("root").isEmpty());
    EXPECT_TRUE(doc.AddElementStep(nullptr).isEmpty());
    EXPECT_TRUE(doc.AddElementStep("other/a").isEmpty());
    EXPECT_EQ(str(before), str(doc.ToString()));

    CXmlElement b = doc.AddElementStep("root/a/b");
    ASSERT_FALSE(b.isEmpty());
    EXPECT_TRUE(b == doc.GetElement("root/a/b").element());
    CXmlElement again = doc.AddElementStep("root/a/b");
    EXPECT_TRUE(again == b.element());
    EXPECT_EQ("<root>\n    <a>\n        <b />\n    </a>\n</root>\n", str(doc.ToString()));

    CXmlElement second = doc.AddElement("root/a/ignored");
    ASSERT_FALSE(second.isEmpty());
    EXPECT_TRUE(second.GetSubElement("ignored", 0).isEmpty());
    EXPECT_TRUE(doc.GetElement("root").GetSubElement("a", 1) == second.element());
    EXPECT_TRUE(doc.AddElement("root").isEmpty());
    EXPECT_TRUE(doc.AddElement("nope/a").isEmpty());
}

TEST(XmlElement, ChildrenAttributesAndText) {
    CXmlDoc doc;
    ASSERT_EQ(0, doc.Parse("<root><item>1</item><item>2</item><box><inner/></box></root>"));
    CXmlElement root = doc.GetElement("root");
    EXPECT_EQ("2", str(root.GetSubElement("item", 1).GetElementText()));
    EXPECT_TRUE(root.GetSubElement("item", 2).isEmpty());
    EXPECT_TRUE(root.GetSubElement("item", -1).isEmpty());
    EXPECT_TRUE(root.GetSubElement(nullptr, 0).isEmpty());
    EXPECT_TRUE(CXmlElement().GetSubElement("item", 0).isEmpty());
    EXPECT_FALSE(root.GetSubElementStep("box/inner").isEmpty());
    EXPECT_TRUE(root.GetSubElementStep("box/missing").isEmpty());
    EXPECT_TRUE(root.GetSubElementStep("") == root.element());
    EXPECT_TRUE(CXmlElement().GetSubElementStep("box").isEmpty());

    EXPECT_EQ(-1, root.RemoveSubElement("item", 5));
    EXPECT_EQ(-1, root.RemoveSubElement(nullptr, 0));
    EXPECT_EQ(0, root.RemoveSubElement("item", 0));
    EXPECT_EQ("2", str(root.GetSubElement("item", 0).GetElementText()));

    CXmlElement box = root.GetSubElement("box", 0);
    EXPECT_EQ(0, box.SetAttribute("name", "v1"));
    EXPECT_EQ(0, box.SetAttribute("name", "v2"));
    EXPECT_EQ(0, box.SetAttribute("count", 42));
    EXPECT_EQ(0, box.SetAttribute("ratio", 2.5));
    EXPECT_EQ(-1, box.SetAttribute(nullptr, "x"));
    EXPECT_EQ(-1, box.SetAttribute("x", static_cast<const char*>(nullptr)));
    EXPECT_EQ(-1, CXmlElement().SetAttribute("x", 1));
    EXPECT_EQ("v2", str(box.GetAttribute("name")));
    EXPECT_EQ("42", str(box.GetAttribute("count")));
    EXPECT_EQ("2.5", str(box.GetAttribute("ratio")));
    EXPECT_EQ("", str(box.GetAttribute("missing")));
    EXPECT_EQ("", str(box.GetAttribute(nullptr)));

    // The first child of box is the element "inner": setting text renames it.
    EXPECT_EQ(0, box.SetElementText("renamed"));
    EXPECT_FALSE(box.GetSubElement("renamed", 0).isEmpty());
    EXPECT_EQ("", str(box.GetElementText()));

    CXmlElement leaf = root.AddSubElement("leaf");
    EXPECT_EQ("", str(leaf.GetElementText()));
    EXPECT_EQ(0, leaf.SetElementText(7u));
    EXPECT_EQ("7", str(leaf.GetElementText()));
    EXPECT_EQ(0, leaf.SetElementText(-3));
    EXPECT_EQ("-3", str(leaf.GetElementText()));
    EXPECT_EQ(0, leaf.SetElementText(1.25f));
    EXPECT_EQ("1.25", str(leaf.GetElementText()));
    EXPECT_EQ(-1, leaf.SetElementText(static_cast<const char*>(nullptr)));
    EXPECT_EQ(-1, CXmlElement().SetElementText(1));
    EXPECT_TRUE(CXmlElement().AddSubElement("x").isEmpty());
    EXPECT_FALSE(leaf.Accept(nullptr));
}

TEST(XmlDoc, RoundTripThroughFiles) {
    orlextest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    CXmlDoc doc;
    ASSERT_EQ(0, doc.Parse("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><config/>"));
    CXmlElement net = doc.AddElementStep("config/network/ip");
    net.SetElementText("192.168.1.10");
    net.SetAttribute("mode", "static");
    doc.AddElementStep("config/名称").SetElementText("前门摄像机 <1> & \"A\"");
    CXmlElement port = doc.AddElement("config/port");
    port.SetElementText(8080);
    const std::string path = dir.file("config.xml");
    ASSERT_EQ(0, doc.SaveFile(path.c_str()));

    CXmlDoc back;
    ASSERT_EQ(0, back.ParseFile(path.c_str()));
    EXPECT_FALSE(back.HasError());
    EXPECT_EQ(str(doc.ToString()), str(back.ToString()));
    EXPECT_EQ("192.168.1.10", str(back.GetElement("config/network/ip").GetElementText()));
    EXPECT_EQ("static", str(back.GetElement("config/network/ip").GetAttribute("mode")));
    EXPECT_EQ("前门摄像机 <1> & \"A\"", str(back.GetElement("config/名称").GetElementText()));
    EXPECT_EQ("8080", str(back.GetElement("config/port").GetElementText()));
    EXPECT_NE(std::string::npos, orlextest::readText(path).find("&lt;1&gt; &amp; &quot;A&quot;"));

    EXPECT_EQ(-1, doc.SaveFile(nullptr));
    EXPECT_EQ(-1, doc.SaveFile(dir.file("no/such/dir.xml").c_str()));
}

TEST(XmlDoc, MalformedInputIsLoggedAndLeavesEmptyDocument) {
    orlextest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string nested;
    for (int i = 0; i < CXmlDoc::kMaxDepth + 1; ++i) {
        nested += "<a>";
    }
    std::string atLimit;
    for (int i = 0; i < CXmlDoc::kMaxDepth; ++i) {
        atLimit += "<a x='/>'>";
    }
    for (int i = 0; i < CXmlDoc::kMaxDepth; ++i) {
        atLimit += "</a>";
    }
    std::string veryDeep;
    for (int i = 0; i < 200000; ++i) {
        veryDeep += "<a>";
    }
    struct Case {
        const char* name;
        std::string content;
        bool ok;
    } cases[] = {
        {"unclosed element", "<root><a></root>", false},
        {"garbage", "not xml at all <", false},
        {"truncated", "<root attr=\"x", false},
        {"nesting beyond the limit", nested, false},
        {"nesting at the limit", atLimit, true},
        {"very deep nesting", veryDeep, false},
        {"binary bytes", std::string("<r>\xff\xfe\x00\x01</r>", 11), false},
        {"legacy bytes in text", "<r>\xb0\xa1</r>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.xml");
        orlextest::writeFile(path, c.content);
        rpctest::LogCapture log;
        CXmlDoc doc;
        EXPECT_EQ(c.ok ? 0 : -1, doc.ParseFile(path.c_str()));
        EXPECT_EQ(!c.ok, doc.HasError());
        if (!c.ok) {
            EXPECT_EQ("", str(doc.ToString()));
            ASSERT_EQ(1u, log.lines().size());
            EXPECT_EQ(4, log.lines()[0].level);
            EXPECT_EQ(0u, log.lines()[0].text.find("xml parse error: 1 col:"));
            EXPECT_NE(std::string::npos, log.lines()[0].text.find(", error description:"));
            EXPECT_EQ(0, str(doc.GetErrorInfo()).find("col:"));
            EXPECT_NE(std::string::npos, str(doc.GetErrorInfo()).find(",error description:"));
        }
        // The same through a text in memory.
        CXmlDoc mem;
        EXPECT_EQ(c.ok ? 0 : -1, mem.Parse(c.content.c_str()));
    }

    rpctest::LogCapture log;
    CXmlDoc missing;
    EXPECT_EQ(-1, missing.ParseFile(dir.file("missing.xml").c_str()));
    EXPECT_TRUE(missing.HasError());
    EXPECT_EQ(1u, log.lines().size());
    EXPECT_EQ(-1, missing.ParseFile(nullptr));
    EXPECT_EQ(-1, missing.Parse(nullptr));

    // A failed parse with logging switched off logs nothing.
    log.clear();
    CXmlDoc::m_bLogParseError = false;
    CXmlDoc quiet;
    EXPECT_EQ(-1, quiet.Parse("<a><b></a>"));
    EXPECT_TRUE(quiet.HasError());
    CXmlDoc::m_bLogParseError = true;
    EXPECT_TRUE(log.lines().empty());

    // The next good parse clears the error.
    EXPECT_EQ(0, quiet.Parse("<ok/>"));
    EXPECT_FALSE(quiet.HasError());
}

TEST(XmlDoc, ErrorInfoText) {
    CXmlDoc doc;
    ASSERT_EQ(-1, doc.Parse("<root>\n  <a>\n</root>"));
    const std::string info = str(doc.GetErrorInfo());
    EXPECT_EQ(0u, info.find("col:"));
    EXPECT_NE(std::string::npos, info.find(" row"));
    EXPECT_EQ(std::string::npos, info.find(" row:"));
    EXPECT_NE(std::string::npos, info.find(",error description:Error reading end tag."));
}

}  // namespace
