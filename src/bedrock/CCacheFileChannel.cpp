#include "bedrock/CCacheFileChannel.h"

#include "bedrock/CThreadMonitor.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Message.h>

#include <cctype>
#include <iostream>

namespace ORLEX {

const std::string CCacheFileChannel::PROP_PATH = "path";
const std::string CCacheFileChannel::PROP_SECONDARYPATH = "secondaryPath";
const std::string CCacheFileChannel::PROP_ROTATION = "rotation";
const std::string CCacheFileChannel::PROP_FLUSH = "flush";

namespace {

Poco::Timestamp modifiedOrEpoch(const std::string& path) {
    try {
        Poco::File f(path);
        if (f.exists()) {
            return f.getLastModified();
        }
    } catch (const Poco::Exception&) {
    }
    return Poco::Timestamp(0);
}

// "<digits><unit>" with optional blanks; throws for an unknown unit.
uint64_t parseRotation(const std::string& value) {
    size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) {
        ++i;
    }
    uint64_t n = 0;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) {
        n = n * 10 + static_cast<uint64_t>(value[i] - '0');
        ++i;
    }
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) {
        ++i;
    }
    std::string unit;
    while (i < value.size() && std::isalpha(static_cast<unsigned char>(value[i]))) {
        unit += value[i++];
    }
    if (unit.empty()) {
        return n;
    }
    if (unit == "K") {
        return n * 1024;
    }
    if (unit == "M") {
        return n * 1024 * 1024;
    }
    if (unit == "never") {
        return 0;
    }
    throw Poco::InvalidArgumentException("rotation", value);
}

}  // namespace

CCacheFileChannel::CCacheFileChannel(const std::string& path)
    : m_path(path), m_secondaryPath(path + ".0"), m_thread("log") {
    m_cache.reserve(static_cast<size_t>(m_cacheLimit));
    m_thread.start(*this);
}

CCacheFileChannel::~CCacheFileChannel() {
    try {
        m_stop = true;
        m_wake.set();
        m_thread.join();  // also after run() returned: orders its last accesses
        // Lines still cached at teardown must reach the disk.
        Poco::FastMutex::ScopedLock lock(m_mutex);
        if (!m_cache.empty() && !m_file) {
            openLocked();
        }
        writeCacheLocked();
        m_file.reset();
    } catch (...) {
        Poco::Bugcheck::unexpected(__FILE__, __LINE__);
    }
}

void CCacheFileChannel::setProperty(const std::string& name, const std::string& value) {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    if (name == PROP_PATH) {
        m_path = value;
        if (m_secondaryPath.empty()) {
            m_secondaryPath = value + ".0";
        }
    } else if (name == PROP_SECONDARYPATH) {
        m_secondaryPath = value;
    } else if (name == PROP_ROTATION) {
        m_rotationLimit = parseRotation(value);
        m_rotation = value;
    } else if (name == PROP_FLUSH) {
        m_flush = (value == "true");
    } else {
        Poco::Channel::setProperty(name, value);
    }
}

std::string CCacheFileChannel::getProperty(const std::string& name) const {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    if (name == PROP_PATH) {
        return m_path;
    }
    if (name == PROP_SECONDARYPATH) {
        return m_secondaryPath;
    }
    if (name == PROP_ROTATION) {
        return m_rotation;
    }
    if (name == PROP_FLUSH) {
        return m_flush ? "true" : "false";
    }
    return Poco::Channel::getProperty(name);
}

uint64_t CCacheFileChannel::rotationLimit() const {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_rotationLimit;
}

std::string CCacheFileChannel::currentPath() const {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_file ? m_file->path() : std::string();
}

void CCacheFileChannel::open() {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    openLocked();
}

void CCacheFileChannel::openLocked() {
    if (m_file) {
        return;
    }
    // Continue in whichever of the two files was written last.
    const Poco::Timestamp primary = modifiedOrEpoch(m_path);
    const Poco::Timestamp secondary = modifiedOrEpoch(m_secondaryPath);
    m_file = std::make_unique<Poco::LogFile>(primary >= secondary ? m_path : m_secondaryPath);
}

void CCacheFileChannel::close() {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    writeCacheLocked();
    m_file.reset();
}

void CCacheFileChannel::log(const Poco::Message& msg) {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    openLocked();
    if (m_rotationLimit != 0 && m_file->size() >= m_rotationLimit) {
        rotateLocked();
    }
    const std::string& text = msg.getText();
    if (m_cache.size() + text.size() >= static_cast<size_t>(m_cacheLimit)) {
        writeCacheLocked();
    }
    if (!m_cache.empty()) {
        m_cache += '\n';
    }
    m_cache += text;
}

void CCacheFileChannel::flush() {
    Poco::FastMutex::ScopedLock lock(m_mutex);
    writeCacheLocked();
}

void CCacheFileChannel::writeCacheLocked() {
    if (m_cache.empty() || !m_file) {
        return;
    }
    // The log file appends the final "\n" and flushes.
    m_file->write(m_cache, true);
    m_cache.clear();
}

void CCacheFileChannel::rotateLocked() {
    const std::string target = (m_file->path() == m_path) ? m_secondaryPath : m_path;
    try {
        Poco::File f(target);
        if (f.exists()) {
            f.remove();
        }
    } catch (const Poco::Exception&) {
    }
    m_file.reset();
    m_file = std::make_unique<Poco::LogFile>(target);
}

void CCacheFileChannel::run() {
    int counter = 0;
    while (!m_stop) {
        try {
            if (++counter >= 3) {
                counter = 0;
                Poco::FastMutex::ScopedLock lock(m_mutex);
                writeCacheLocked();
            }
        } catch (const Poco::Exception& e) {
            std::cout << "flush log cache exception: " << e.displayText() << "\n";
            counter = 0;
        } catch (...) {
            std::cout << "flush log cache exception";
            counter = 0;
        }
        // Waits one second, or less when the destructor wakes the thread.
        m_wake.tryWait(1000);
        CThreadMonitor::onHeardBeat("log file flush", 60);
    }
}

}  // namespace ORLEX
