#include "platform/com/CDispatchObject.h"

#include "platform/com/CServerModule.h"
#include "platform/com/DispatchShell_p.h"

namespace com {

CDispatchObject::~CDispatchObject() = default;

IDispatch* CDispatchObject::GetIDispatch(BOOL addRef) const {
    if (!m_shell) {
        return nullptr;
    }
    if (addRef) {
        m_shell->AddRef();
    }
    return m_shell;
}

CServerModule& CDispatchObject::Module() const {
    return m_shell ? m_shell->Module() : ProcessModule();
}

void CDispatchObject::FireEventV(DISPID dispid, std::vector<COleVariant> args) {
    if (m_shell) {
        m_shell->Fire(dispid, std::move(args));
    }
}

std::size_t CDispatchObject::SinkCount() const {
    return m_shell ? m_shell->SinkCount() : 0;
}

CComPtr<IDispatch> AttachObject(CServerModule& module, std::unique_ptr<CDispatchObject> object,
                                ThreadingModel model) {
    CComPtr<IDispatch> out;
    if (object) {
        out.Attach(new CDispatchShell(module, std::move(object), model));
    }
    return out;
}

CDispatchObject* ObjectOf(IDispatch* dispatch) {
    auto* shell = dynamic_cast<CDispatchShell*>(dispatch);
    return shell ? shell->Object() : nullptr;
}

}  // namespace com
