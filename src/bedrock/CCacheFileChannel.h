#pragma once

#include "bedrock/BedrockExport.h"

#include <Poco/Channel.h>
#include <Poco/Event.h>
#include <Poco/LogFile.h>
#include <Poco/Mutex.h>
#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <atomic>
#include <memory>
#include <string>

namespace ORLEX {

// Log file channel that collects lines in a 16 KB text cache and writes them
// in blocks: when the cache would overflow, every third second from its own
// flush thread ("log"), on flush() and when the channel is destroyed. It
// alternates between the path and the path + ".0" when the file reaches the
// "rotation" limit. Lines end in "\n".
// Thread model: log/flush/close/setProperty may be called from any thread;
// all are serialised by one mutex. The flush thread beats the thread monitor
// as "log file flush" (60 s).
class BEDROCK_API CCacheFileChannel : public Poco::Channel, public Poco::Runnable {
public:
    static const std::string PROP_PATH;           // "path"
    static const std::string PROP_SECONDARYPATH;  // "secondaryPath"
    static const std::string PROP_ROTATION;       // "rotation"
    static const std::string PROP_FLUSH;          // "flush"

    // Starts the flush thread at once; the file is opened by the first line.
    explicit CCacheFileChannel(const std::string& path);

    // "path", "secondaryPath", "rotation" ("<n>", "<n>K", "<n>M", "never"; any
    // other unit throws Poco::InvalidArgumentException), "flush"; other names
    // go to Poco::Channel (which throws).
    void setProperty(const std::string& name, const std::string& value) override;
    std::string getProperty(const std::string& name) const override;

    // Opens the newer of the primary and secondary file (primary on a tie).
    void open() override;
    // Writes what the cache holds, then closes the current file.
    void close() override;
    // Appends the message text to the cache (rotating first when the file has
    // reached the limit). Throws the log file's exception when it cannot open.
    void log(const Poco::Message& msg) override;
    // Flush thread body.
    void run() override;

    // Writes the cache to the file at once (CLog::flush, exit_on_fatal).
    void flush();

    // Size limit in bytes parsed from the last "rotation" value (0 = none).
    uint64_t rotationLimit() const;
    // Path of the file lines currently go to, empty while closed.
    std::string currentPath() const;

protected:
    // Stops the flush thread, writes the remaining cache and closes the file.
    ~CCacheFileChannel() override;

private:
    void openLocked();
    void writeCacheLocked();
    void rotateLocked();

    std::string m_path;
    std::string m_secondaryPath;
    std::string m_rotation;
    uint64_t m_rotationLimit = 0;
    bool m_flush = true;
    std::unique_ptr<Poco::LogFile> m_file;
    mutable Poco::FastMutex m_mutex;
    const int m_cacheLimit = 0x4000;
    std::string m_cache;
    Poco::Thread m_thread;
    std::atomic<bool> m_stop{false};
    Poco::Event m_wake;
};

}  // namespace ORLEX
