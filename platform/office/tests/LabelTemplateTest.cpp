// The label template format and the barcode encoder.

#include <gtest/gtest.h>

#include "platform/office/BarcodeEncoder.h"
#include "platform/office/LabelTemplate.h"

namespace office {
namespace {

const char kSample[] =
    "# sample label\n"
    "label width=62 height=40 printer=\"Label_Printer\"\n"
    "\n"
    "text x=3 y=3 size=3.5 bold=1 \"UID: {uid}\"\n"
    "  ; indented comment\n"
    "code128 x=3 y=9 width=56 height=12 text=1 \"{mac}\"\n"
    "qr x=44 y=22 size=16 \"{sn}/{cmei}\"\n"
    "text x=3 y=30 font=\"WenQuanYi Micro Hei\" \"{{literal}} \\\"q\\\" 中文\"\n";

TEST(LabelTemplateTest, ParsesTheSample) {
    std::string error;
    const auto label = LabelTemplate::parse(kSample, error);
    ASSERT_TRUE(label) << error;
    EXPECT_EQ(label->width, 62);
    EXPECT_EQ(label->height, 40);
    EXPECT_EQ(label->printer, "Label_Printer");
    ASSERT_EQ(label->fields.size(), 4u);
    const LabelField& text = label->fields[0];
    EXPECT_EQ(text.kind, LabelField::Text);
    EXPECT_EQ(text.size, 3.5);
    EXPECT_TRUE(text.bold);
    EXPECT_EQ(text.line, 4);
    const LabelField& bars = label->fields[1];
    EXPECT_EQ(bars.kind, LabelField::Code128);
    EXPECT_EQ(bars.width, 56);
    EXPECT_TRUE(bars.humanReadable);
    EXPECT_EQ(label->fields[2].kind, LabelField::QrCode);
    EXPECT_EQ(label->fields[3].font, "WenQuanYi Micro Hei");
    EXPECT_EQ(label->subStrings(), (std::set<std::string>{"cmei", "mac", "sn", "uid"}));

    std::set<std::string> missing;
    const std::map<std::string, std::string> values = {{"uid", "U1"}, {"sn", "S9"}};
    EXPECT_EQ(LabelTemplate::fill(text, values, missing), "UID: U1");
    EXPECT_EQ(LabelTemplate::fill(label->fields[2], values, missing), "S9/");
    EXPECT_EQ(LabelTemplate::fill(label->fields[3], values, missing), "{literal} \"q\" 中文");
    EXPECT_EQ(missing, (std::set<std::string>{"cmei"}));
}

TEST(LabelTemplateTest, RefusesMalformedTemplates) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "no \"label\" item"},
        {"text x=1 y=1 \"a\"\n", "line 1: the first item must be \"label\""},
        {"label width=10\n", "line 1: missing height"},
        {"label width=0 height=5\n", "line 1: the label needs a width and a height"},
        {"label width=10 height=5 \"x\"\n", "line 1: label takes no quoted content"},
        {"label width=10 height=5\nbarcode x=1 y=1 \"a\"\n", "line 2: unknown item \"barcode\""},
        {"label width=10 height=5\ntext x=1 \"a\"\n", "line 2: missing y"},
        {"label width=10 height=5\ntext x=1 y=1\n", "line 2: missing the quoted content"},
        {"label width=10 height=5\ntext x=1 y=1 colour=red \"a\"\n",
         "line 2: unknown attribute \"colour\""},
        {"label width=10 height=5\ntext x=-1 y=1 \"a\"\n",
         "line 2: x must be a length from 0 to 1000 mm"},
        {"label width=10 height=5\ntext x=1e9 y=1 \"a\"\n",
         "line 2: x must be a length from 0 to 1000 mm"},
        {"label width=10 height=5\ntext x=nan y=1 \"a\"\n",
         "line 2: x must be a length from 0 to 1000 mm"},
        {"label width=10 height=5\ntext x=1 y=1 bold=yes \"a\"\n", "line 2: bold must be 0 or 1"},
        {"label width=10 height=5\ntext x=1 x=2 y=1 \"a\"\n", "line 2: \"x\" given twice"},
        {"label width=10 height=5\ntext x=1 y=1 \"open\n", "line 2: missing closing quote"},
        {"label width=10 height=5\ntext x=1 y=1 \"a\" \"b\"\n", "line 2: more than one quoted content"},
        {"label width=10 height=5\ntext x=1 y=1 \"\\n\"\n", "line 2: unknown escape in quotes"},
        {"label width=10 height=5\ntext x=1 y=1 \"{uid\"\n",
         "line 2: a sub-string is written {name} (letters, digits, '_', '-')"},
        {"label width=10 height=5\ntext x=1 y=1 \"{u id}\"\n",
         "line 2: a sub-string is written {name} (letters, digits, '_', '-')"},
        {"label width=10 height=5\ntext x=1 y=1 \"a}\"\n", "line 2: unmatched \"}\" (write \"}}\")"},
        {"label width=10 height=5\ntext x=1 y=1 \"\xC3\x28\"\n", "template is not UTF-8 text"},
        {"label width=10 height=5\n=x\n", "line 2: expected an item name"},
        {"label width=10 height=5\ntext x=1 y=1 junk \"a\"\n", "line 2: expected name=value"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LabelTemplate::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string many = "label width=10 height=5\n";
    for (size_t i = 0; i <= LabelTemplate::kMaxFields; ++i) {
        many += "text x=1 y=1 \"a\"\n";
    }
    std::string error;
    EXPECT_FALSE(LabelTemplate::parse(many, error));
    EXPECT_EQ(error, "line 258: more than 256 items");
    EXPECT_FALSE(LabelTemplate::parse(std::string(LabelTemplate::kMaxBytes + 1, '#'), error));
    EXPECT_FALSE(LabelTemplate::load("/nonexistent/label.btw", error));
    EXPECT_EQ(error, "cannot open /nonexistent/label.btw");
}

TEST(BarcodeEncoderTest, EncodesWhatEachSymbologyCarries) {
    struct Case {
        BarcodeKind kind;
        std::string data;
        bool ok;
    } cases[] = {
        {BarcodeKind::Code128, "AA-BB-CC-00-11-22", true},
        {BarcodeKind::Code128, "café", true},   // Latin-1
        {BarcodeKind::Code128, "中文", false},  // not Latin-1
        {BarcodeKind::Code128, "", false},
        {BarcodeKind::Code128, std::string(60, '7'), true},
        {BarcodeKind::Code128, std::string(400, '7'), false},  // longer than a symbol holds
        {BarcodeKind::QrCode, "SN0001/中文", true},
        {BarcodeKind::QrCode, std::string(8000, 'x'), false},  // beyond the largest symbol
    };
    for (const auto& c : cases) {
        BarcodeSymbol symbol;
        std::string error;
        EXPECT_EQ(encodeBarcode(c.kind, c.data, symbol, error), c.ok) << c.data.substr(0, 20);
        if (c.ok) {
            EXPECT_GT(symbol.width, 0);
            EXPECT_GT(symbol.height, 0);
            EXPECT_FALSE(symbol.bars.empty());
            for (const auto& bar : symbol.bars) {
                EXPECT_LE(bar.x + bar.width, symbol.width + 1e-3);
                EXPECT_LE(bar.y + bar.height, symbol.height + 1e-3);
            }
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
}  // namespace office
