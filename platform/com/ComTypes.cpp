#include "platform/com/ComTypes.h"

#include <cstdio>

namespace com {

namespace {

struct CodeText {
    HRESULT code;
    const char* text;
};

// One row per code; SELFREG_E_TYPELIB shares its number with
// CONNECT_E_NOCONNECTION, so the first row of a number wins.
const CodeText kTexts[] = {
    {S_OK, "The operation completed successfully."},
    {S_FALSE, "The operation completed (S_FALSE)."},
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_FAIL, "Unspecified error"},
    {E_UNEXPECTED, "Catastrophic failure"},
    {E_ACCESSDENIED, "Access is denied."},
    {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {E_INVALIDARG, "The parameter is incorrect."},
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
    {DISP_E_UNKNOWNNAME, "Unknown name."},
    {DISP_E_NONAMEDARGS, "No named arguments."},
    {DISP_E_BADVARTYPE, "Bad variable type."},
    {DISP_E_EXCEPTION, "Exception occurred."},
    {DISP_E_OVERFLOW, "Out of present range."},
    {DISP_E_BADINDEX, "Invalid index."},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
    {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional."},
    {TYPE_E_REGISTRYACCESS, "Error accessing the OLE registry."},
    {TYPE_E_LIBNOTREGISTERED, "Library not registered."},
    {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
    {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
    {REGDB_E_READREGDB, "Could not read key from registry"},
    {REGDB_E_WRITEREGDB, "Could not write key to registry"},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {CO_E_NOTINITIALIZED, "CoInitialize has not been called."},
    {CO_E_CLASSSTRING, "Invalid class string"},
    {CO_E_OBJNOTCONNECTED, "Object is not connected to server"},
    {CO_E_DLLNOTFOUND, "DLL for class not found"},
    {CO_E_ERRORINDLL, "Error in the DLL"},
    {CO_E_SERVER_EXEC_FAILURE, "Server execution failed"},
    {RPC_E_CHANGED_MODE, "Cannot change thread mode after it is set."},
    {RPC_E_DISCONNECTED, "The object invoked has disconnected from its clients."},
    {RPC_E_WRONG_THREAD,
     "The application called an interface that was marshalled for a different thread."},
    {CONNECT_E_NOCONNECTION, "No such connection exists, or registration failed."},
    {SELFREG_E_CLASS, "The class could not be registered."},
    {CONNECT_E_CANNOTCONNECT, "The sink does not support the outgoing interface."},
};

}  // namespace

std::string ErrorText(HRESULT hr) {
    for (const auto& row : kTexts) {
        if (row.code == hr) {
            return row.text;
        }
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "Unknown error 0x%08X", static_cast<unsigned>(hr));
    return buffer;
}

}  // namespace com
