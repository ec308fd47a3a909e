#include "wirecore/CNetCmdTarget.h"

#include "bedrock/StringUtil.h"
#include "bedrock/TimeUtil.h"
#include "wirecore/CConnectionManager.h"
#include "wirecore/CConnectionUtil.h"
#include "wirecore/CMessageReader.h"
#include "wirecore/CTCPConnection.h"
#include "wirecore/CTCPServiceHandler.h"
#include "wirecore/CWirecoreManager.h"

#include <string>
#include <vector>

namespace ORLEX {
namespace Net {

namespace {
std::string bytesText(uint64_t n) {
    return ORLEX::toHRString(n, true, 1024);
}
}  // namespace

void CNetCmdTarget::onCommand(CCmd& cmd) {
    std::string name = cmd.name().c_str();
    if (name == "help") {
        cmd.outHelpInfo("showtcp", "display tcp connection information:-all,-c,-h handle");
        cmd.outHelpInfo("showws", "display websocket session information: -all,-id ");
    } else if (name == "showtcp") {
        showTcp(cmd);
    } else if (name == "netthread") {
        CWirecoreManager::printThreadInfo(cmd.stream());
    }
}

void CNetCmdTarget::showTcp(CCmd& cmd) {
    std::ostream& os = cmd.stream();
    CConnectionManager* table = CConnectionManager::instance();
    if (cmd.hasOpt("all")) {
        std::vector<CTCPConnection*> list;
        table->listConnections(list);
        os << "total tcp connections count:" << list.size() << "\n";
        os << "index handle local remote ctime read write state c/s\n";
        int i = 1;
        for (CTCPConnection* c : list) {
            _SockAddr addr;
            c->getSockAddr(&addr);
            os << i++ << " " << c->tcpHandle() << " " << addr.serverAddr.ToString() << " "
               << addr.clientAddr.ToString() << " " << ORLEX::timeToString(c->establishTime())
               << " " << bytesText(c->receivedBytes()) << "  " << bytesText(c->sentBytes()) << " "
               << CConnectionUtil::stateName(c->state()) << "(" << c->state() << ") "
               << (c->isClient() ? "c" : "s") << "\n";
        }
    } else if (cmd.hasOpt("c")) {
        std::vector<CTCPConnection*> list;
        table->listConnections(list);
        size_t clients = 0;
        for (CTCPConnection* c : list) {
            clients += c->isClient() ? 1 : 0;
        }
        os << "total tcp connections count : " << list.size()
           << "\nclient tcp connection count : " << clients
           << "\nserver tcp connection count : " << (list.size() - clients);
    } else if (cmd.hasOpt("h")) {
        int n = cmd.getOpt("h").convertInt();
        // Only the low 32 bits can be named here.
        uint64_t handle = static_cast<uint64_t>(static_cast<uint32_t>(n));
        CTCPConnection* c = table->find(handle);
        if (c == nullptr) {
            os << "tcp connection not found for hanle: " << n << "\n";
            return;
        }
        showOne(c, os);
    }
}

void CNetCmdTarget::showOne(CTCPConnection* c, std::ostream& os) {
    _SockAddr addr;
    c->getSockAddr(&addr);
    os << "handle :  " << c->tcpHandle() << "\nlocal :  " << addr.serverAddr.ToString()
       << "\nremote :  " << addr.clientAddr.ToString()
       << "\ncreate time :  " << ORLEX::timeToString(c->createTime())
       << "\nestatlish time :  " << ORLEX::timeToString(c->establishTime())
       << "\nread :  " << bytesText(c->receivedBytes())
       << "\nwrite :  " << bytesText(c->sentBytes())
       << "\nstate :  " << CConnectionUtil::stateName(c->state()) << "(" << c->state() << ") "
       << "\ntype :  " << (c->isClient() ? "client" : "server") << " connection";
    CTCPServiceHandler* h = c->handler();
    if (h == nullptr) {
        return;
    }
    os << "\n  tcp service handler information: "
       << "\nread buf size :  " << h->readBufferSize() << " Bytes"
       << "\nsend queue size :  " << h->sendQueueSpace() << " Bytes"
       << "\nsend queue msg : " << h->cacheBlockSize() << " Bytes"
       << "\nsend mode :  " << h->sendMode() << "(0:normal 1:cache)";
    CMessageReader* r = h->reader();
    if (r == nullptr) {
        return;
    }
    os << "\n  tcp message reader information:"
       << "\nmsg count :  " << r->messageCount() << "\nerror msg count :  " << r->resyncCount()
       << "\nlast msg block len : " << r->lengthAtStart()
       << "\nlast read len : " << r->lastConsumed() << "\ntotal read len : " << r->totalConsumed();
}

}  // namespace Net
}  // namespace ORLEX
