// Writes the seed corpus of fuzz_wirecore_sip into the folder given.
#include <string>

#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    const std::string seeds[] = {
        "INVITE sip:bob@10.0.0.2:5060;transport=udp SIP/2.0\r\n"
        "Via: SIP/2.0/UDP 10.0.0.1:5060;branch=z9hG4bK1, SIP/2.0/UDP [::1]:5070\r\n"
        "From: \"Alice, A\" <sip:alice@10.0.0.1>;tag=1\r\nTo: sip:bob@10.0.0.2\r\n"
        "Call-ID: a@b\r\nCSeq: 1 INVITE\r\nMax-Forwards: 70\r\n"
        "Contact: <sip:a@h?x=1,2>, <sip:b@h>\r\nContent-Length: 4\r\n\r\nv=0\n",
        "SIP/2.0 180 Ringing\r\nCSeq: 7 SUBSCRIBE\r\nFrom: <sips:x@[::1]:0>\r\n\r\n",
        "REGISTER sips:h sip/2.0\r\nAuthorization: Digest username=\"u\", response=\"r\"\r\n"
        "From: a\r\nFrom: \"b\" <sip:b@c>;tag=2\r\n\r\n",
        "OPTIONS sip:h SIP/2.0\r\nf: x\r\nno colon line\r\n\r\n",
    };
    return orlextest::seedMain(argc, argv, [&seeds](orlextest::SeedWriter& w) {
        for (const std::string& s : seeds) {
            w.add(s);
        }
    });
}
