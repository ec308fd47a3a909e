// Seeds of the LAN replies fuzz target: a broadcast reply, an HDS reply and
// a ProbeMatches with and without a port.

#include <string>

#include "browserctl/dialogs/LanSearchRecords.h"
#include "testing/SeedWriter.h"

int main(int argc, char** argv) {
    return orlextest::seedMain(argc, argv, [](orlextest::SeedWriter& w) {
        std::string broadcast(lansearch::kBroadcastReplySize, '\0');
        broadcast.replace(0, 20, lansearch::kProbeText);
        broadcast.replace(24, 5, "cam-a");
        w.add(broadcast);
        w.add(std::string("HDS/1.0 200 OK\r\nCSeq:1\r\nClient-ID:") + lansearch::kHdsClientId +
              "\r\n\r\nDevice-Name=nvr\r\nIP=10.0.0.2\r\nMAC=02:00:00:00:00:01\r\n"
              "Http-Port=80\r\nDevice-ID=UUID\r\n");
        const std::string match = std::string("<s:Envelope><a:RelatesTo>uuid:") +
                                  lansearch::kProbeUuid +
                                  "</a:RelatesTo><d:ProbeMatches><d:XAddrs>";
        w.add(match + "http://10.0.0.3:8080/onvif/device_service</d:XAddrs></d:ProbeMatches>");
        w.add(match + "http://10.0.0.4/onvif</d:XAddrs></d:ProbeMatches>");
        w.add(lansearch::WsdProbe(lansearch::kProbeUuid));
    });
}
