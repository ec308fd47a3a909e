#pragma once

// The service host: turns the configuration into ACE service directives,
// runs them, and shuts the services down again. Main thread only.
//
// Services come from one of two settings (the first present wins):
//   host.services  a plain list of service names, e.g. "HTTP,MQ"; each
//                  becomes  dynamic <Name>_Service Service_Object *
//                  wirecore:_make_<Name>_Service() ""
//   host.svc.conf  a svc.conf file of ACE directives (relative paths are
//                  taken from the configuration file's folder)

#include <string>
#include <vector>

class ServiceHost {
public:
    // The directive that loads one service by name ("HTTP", "MQ", ...); ""
    // for a name that is not a plain word.
    static std::string directiveFor(const std::string& name);
    // Splits a "host.services" list at commas and blanks.
    static std::vector<std::string> splitList(const std::string& list);

    // Starts ACE's service configurator without its default svc.conf.
    int open(const char* programName);
    // Runs the services the configuration names (configDir: folder of the
    // configuration file); 0, or -1 when one of them failed to load.
    int loadServices(const std::string& configDir);
    // Finalises and deletes every service (each through its own deleter).
    void close();

private:
    bool m_open = false;
};
