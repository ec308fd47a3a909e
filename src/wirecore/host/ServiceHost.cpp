#include "ServiceHost.h"

#include <ace/Service_Config.h>

#include <iostream>

#include "bedrock/Config.h"

std::string ServiceHost::directiveFor(const std::string& name) {
    if (name.empty()) {
        return std::string();
    }
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_')) {
            return std::string();
        }
    }
    return "dynamic " + name + "_Service Service_Object * wirecore:_make_" + name +
           "_Service() \"\"";
}

std::vector<std::string> ServiceHost::splitList(const std::string& list) {
    std::vector<std::string> names;
    std::string cur;
    for (char c : list + ",") {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!cur.empty()) {
                names.push_back(cur);
            }
            cur.clear();
        } else {
            cur += c;
        }
    }
    return names;
}

int ServiceHost::open(const char* programName) {
    if (ACE_Service_Config::open(programName, ACE_DEFAULT_LOGGER_KEY, true, true, true) != 0) {
        return -1;
    }
    m_open = true;
    return 0;
}

int ServiceHost::loadServices(const std::string& configDir) {
    const std::string list = ORLEX::Config::getString("host.services", "");
    int result = 0;
    if (!list.empty()) {
        for (const std::string& name : splitList(list)) {
            const std::string directive = directiveFor(name);
            if (directive.empty() ||
                ACE_Service_Config::process_directive(directive.c_str()) != 0) {
                std::cerr << "orlexhost: service " << name << " failed to load\n";
                result = -1;
            }
        }
        return result;
    }
    std::string conf = ORLEX::Config::getString("host.svc.conf", "");
    if (conf.empty()) {
        std::cerr << "orlexhost: neither host.services nor host.svc.conf is set\n";
        return -1;
    }
    if (conf[0] != '/') {
        conf = configDir + "/" + conf;
    }
    if (ACE_Service_Config::process_file(conf.c_str()) != 0) {
        std::cerr << "orlexhost: " << conf << " failed\n";
        return -1;
    }
    return 0;
}

void ServiceHost::close() {
    if (m_open) {
        ACE_Service_Config::close();
        m_open = false;
    }
}
