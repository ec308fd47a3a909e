#pragma once

// Fault modes of the simulator, for tests. A fault is written "name[=value][@device]"; without
// @device the fault applies to every device. Thread-safe: the control file replaces the set
// while the servers read it.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

class FaultSet {
public:
    // Known names (value meaning in brackets):
    //   dup            every search-channel reply twice
    //   foreign        first a reply of the expected type from another id0
    //   type0          first a reply of type 0 from another device
    //   wrong-type     first a reply with the right ids and a wrong type
    //   bad-length     first 543- and 545-byte datagrams
    //   bad-magic      first a 544-byte datagram with a wrong magic
    //   late=MS        replies delayed by MS
    //   missing        no search-channel replies at all
    //   text-case      text-probe replies with the tag in lower case
    //   upgrade-login-type    the upgrade login reply has a wrong type
    //   upgrade-close=BYTES   close the upgrade after BYTES file bytes
    //   upgrade-stall=BYTES   stop reading the upgrade after BYTES file bytes (stay open)
    //   progress-stall=P      stop sending progress after P percent (stay open)
    //   progress-close=P      close after sending progress P
    //   progress-skip         report 50 and then 101 only
    //   download-total0       SDK downloads announce a total of 0 bytes (data still flows)
    //   drop-frames=N         streams leave out every Nth video frame (10 without a value)
    //   corrupt-frame=N       every Nth video frame is sent damaged: its payload cut to half
    //                         and bytes inside it inverted (10 without a value)
    //   stall-stream=N        streams stop sending after N video frames and stay open
    //   fail-read=N           SDK reads of configuration command N fail (one fault per command)
    //   fail-write=N          SDK writes of configuration command N fail (nothing is stored)
    //   fail-ability=N        SDK queries of ability N fail
    //   fail-state=N          SDK queries of state N fail
    //   sdk-late=MS           every SDK request is answered MS milliseconds late (a device's
    //                         own answer time; keepalives and stream data included)
    //   fail-reset=MASK       ResetDefault of exactly this mask fails (nothing restored)
    //   refuse-import         configuration files are refused (nothing changes)
    //   bad-pixel-ms=MS       the camera's bad-pixel test (a read of 0x80000262) takes MS
    //                         (3000 without the fault)
    //   bad-pixel-hang        the bad-pixel read is never answered
    //   fail-live=CH          SDK live-video starts of channel CH are refused
    //   fail-alarm-io=T       SDK reads and writes of alarm-io type T fail (7: output modes)
    //   music-refuse          the music receiver does not listen (connections are refused)
    //   music-close-header1   the music receiver closes after the first header
    //   music-stall           the music receiver reads the first header and never answers
    //   music-close-data=N    the music receiver closes after N bytes of the file
    static const std::vector<std::string>& names();

    // Adds one fault. False with *error for an unknown name or a bad value.
    bool add(const std::string& text, std::string* error);
    // Replaces every fault by `texts` (all checked first; nothing changes on an error).
    bool replace(const std::vector<std::string>& texts, std::string* error);

    // True when `name` is on for the device at `index`; *value gets its value (0 if none).
    bool on(const std::string& name, int index, int64_t* value = nullptr) const;
    // True when `name` is on for the device at `index` with exactly this value (the faults
    // given once per command or type).
    bool onValue(const std::string& name, int index, int64_t value) const;

private:
    struct Entry {
        int64_t value = 0;
        int device = -1;  // -1: every device
    };
    static bool parse(const std::string& text, std::string* name, Entry* e, std::string* error);

    mutable std::mutex m_mutex;
    std::multimap<std::string, Entry> m_faults;
};

}  // namespace devsim
