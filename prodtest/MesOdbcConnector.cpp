// Poco's ODBC connector, registered apart: its headers bring unixODBC's
// Windows-style type names, which the platform layer defines its own way.

#include <Poco/Data/ODBC/Connector.h>

namespace QCHELPER {

void RegisterMesOdbcConnector() {
    Poco::Data::ODBC::Connector::registerConnector();
}

void UnregisterMesOdbcConnector() {
    Poco::Data::ODBC::Connector::unregisterConnector();
}

}  // namespace QCHELPER
