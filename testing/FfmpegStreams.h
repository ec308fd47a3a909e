#pragma once

// Test streams made by ffmpeg, and ffprobe's view of a file.
//
// A stream set is the files a few ffmpeg commands write into one folder. It is
// made once and kept in a cache folder of the build (ORLEX_TEST_CACHE
// overrides it), so the many test processes of a run share one encode; the
// folder's name holds a hash of the commands, so changed commands make a new
// set. Sets are published by renaming a finished folder, so test processes
// running in parallel never see half-written files.

#include <map>
#include <string>
#include <vector>

#include "testing/Bytes.h"
#include "testing/Process.h"

namespace orlextest {

class StreamSet {
public:
    // False when a command failed or printed anything; error() says what.
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    const std::string& dir() const { return m_dir; }
    // Path of a file of the set.
    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    // Contents of a file of the set (empty when missing).
    Bytes read(const std::string& name) const;

private:
    friend StreamSet makeStreams(const std::string&, const std::vector<std::vector<std::string>>&);
    std::string m_dir;
    std::string m_error;
};

// Runs each command as `ffmpeg -nostdin -v error -y <args>` in the set's
// folder, in order (so output names are relative, and a later command may read
// an earlier one's output), unless the cache holds the set already. `name`
// (letters, digits, '-') prefixes the cached folder's name. Blocks.
StreamSet makeStreams(const std::string& name,
                      const std::vector<std::vector<std::string>>& commands);

// The cache folder (created if missing).
std::string streamCacheDir();

// Runs `ffprobe -v error <args> <path>`; stdout in output, messages in errors.
RunResult ffprobe(const std::string& path, const std::vector<std::string>& args);

// ffprobe with `-of default=nw=1`: each "key=value" line becomes an entry
// (a later line wins); other lines and any message are gathered under "error".
std::map<std::string, std::string> ffprobeValues(const std::string& path,
                                                 const std::vector<std::string>& args);

// ffprobe with `-of json`: the JSON text (empty when ffprobe failed).
std::string ffprobeJson(const std::string& path, const std::vector<std::string>& args);

// What `ffmpeg -v warning -i <path> <extra> -f null -` prints while decoding
// the whole file, with the object addresses (" @ 0x...") that differ between
// runs taken out; empty for a clean file.
std::string decodeMessages(const std::string& path, const std::vector<std::string>& extra = {});

}  // namespace orlextest
