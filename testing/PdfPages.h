#pragma once

// What a PDF shows, read by Debian's poppler-utils and zbar-tools: its text
// (pdftotext) and the barcodes on its first page (pdftoppm, then zbarimg).

#include <string>

namespace orlextest {

// The text of every page, laid out as on the page; empty when pdftotext fails.
std::string pdfText(const std::string& pdf);
// The barcodes zbarimg finds on the first page drawn at 300 dpi, one
// "TYPE:data" line each ("CODE-128:AA-BB", "QR-Code:SN1"); the page is kept
// as pngPath.
std::string pdfBarcodes(const std::string& pdf, const std::string& pngPath);

}  // namespace orlextest
