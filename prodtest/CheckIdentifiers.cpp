#include "prodtest/CheckIdentifiers.h"

#include "prodtest/TextConvert.h"

bool IsFilledIdentifier(const std::string& text) {
    std::string ansi = QCHELPER::WideToAnsi(text);
    // Not a full match of "[0]+".
    return !ansi.empty() && ansi.find_first_not_of('0') != std::string::npos;
}

bool CheckIdentifierForVariant(int variant, const std::string& text) {
    switch (variant) {
        case 0:
            return IsFilledIdentifier(text);
        case 1:
            return !IsFilledIdentifier(text);
        default:
            return false;
    }
}
