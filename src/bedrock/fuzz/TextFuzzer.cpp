// Feeds arbitrary bytes to the text tools that parse outside input: the
// cursor reader (over a run without terminator), property-set parsers,
// Base64 decoding, CData's cutting operations and the code page conversion.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bedrock/CBase64Util.h"
#include "bedrock/CData.h"
#include "bedrock/CDataBuffer.h"
#include "bedrock/CElementPath.h"
#include "bedrock/CProperties.h"
#include "bedrock/CStrReader.h"
#include "bedrock/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) {
        return 0;
    }
    // Exactly sized copy: any read past the end is caught by ASan.
    std::vector<char> raw(data, data + size);
    const int n = static_cast<int>(size);
    const char* run = raw.empty() ? "" : raw.data();

    ORLEX::CStrReader reader(run, n);
    for (int step = 0; step < 64 && !reader.eof(); ++step) {
        CData out;
        switch (static_cast<unsigned char>(reader.currChar()) % 8) {
            case 0:
                reader.readLine(out);
                break;
            case 1:
                reader.read(out, " :;", true);
                break;
            case 2:
                reader.readInt();
                break;
            case 3:
                reader.readDouble();
                break;
            case 4:
                reader.match(":");
                break;
            case 5:
                reader.skipLWS();
                reader.skip(1);
                break;
            case 6:
                reader.read(out, ' ', true);
                break;
            default:
                reader.indexOf('\n');
                reader.read(out, 3);
                break;
        }
    }

    const std::string text(raw.begin(), raw.end());
    ORLEX::CProperties props;
    props.fromQueryString(text.c_str(), true);
    props.fromString(text.c_str(), ';', false);
    props.fromJsonArrayString(text.c_str());
    props.setProperty(text.c_str());
    props.toJsonString();

    ORLEX::CDataBuffer buffer;
    ORLEX::CBase64Util::decode(text.c_str(), buffer);
    ORLEX::CBase64Util::decode(text.c_str());

    CData d(run, n);
    d.removeLWS();
    d.convertInt();
    d.convertDouble();
    bool flag = false;
    for (int i = 0; i < 16 && !d.empty(); ++i) {
        d.getLine(&flag);
        if (flag) {
            d.parse(" ,", &flag);
            if (flag) {
                break;
            }
        }
    }
    CElementPath path;
    path.split(CData(text.c_str()));

    ORLEX::isValidUtf8(text);
    ORLEX::fromAnsi(ORLEX::toAnsi(text));
    return 0;
}
