#pragma once

// Property pages of a control and the frame that shows them (what a
// container runs for the control's "Properties" verb).
//
// A page is a server object and a child dialog on its template (child style,
// no caption). OleCreatePropertyFrame creates each page by its CLSID, hands
// it the objects, shows it under a tab captioned with the page's caption
// string and runs the frame modally: OK applies every page and ends, Cancel
// and the close box end without applying, Apply applies the changed pages
// and is enabled only while a page says it changed (SetModifiedFlag). UI
// thread only.

#include <vector>

#include "platform/com/CDispatchObject.h"
#include "platform/com/ComApi.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

class COM_API COlePropertyPage : public CDialog, public com::CDispatchObject {
public:
    // The frame's controls.
    static constexpr UINT kFrameTabs = 0x3020;
    static constexpr UINT kFrameApply = 0x3021;

    COlePropertyPage(UINT idTemplate, UINT idCaption);
    ~COlePropertyPage() override;

    // The caption: string idCaption of the resources, "" when it is missing.
    CString GetCaption() const;
    UINT GetTemplateId() const { return m_templateId; }

    // The objects the page edits, borrowed while the frame runs.
    void SetObjects(std::vector<IDispatch*> objects) { m_objects = std::move(objects); }
    const std::vector<IDispatch*>& GetObjects() const { return m_objects; }

    // A page whose controls changed says so: the frame enables Apply.
    void SetModifiedFlag(BOOL modified = TRUE);
    BOOL IsModified() const { return m_modified; }

    // Writes the controls to the objects (UpdateData); the frame's OK and
    // Apply. FALSE keeps the frame open.
    virtual BOOL Apply();

    // Creates the page window as a hidden child of frame.
    BOOL Activate(CWnd& frame);

    void OnOK() override {}
    void OnCancel() override {}

private:
    UINT m_templateId;
    UINT m_captionId;
    std::vector<IDispatch*> m_objects;
    BOOL m_modified = FALSE;
};

// Runs the property frame over owner (x, y: its top-left corner in owner
// client pixels) with the caption followed by " 属性", the objects, and one
// tab per page class (created through CoCreateInstance). S_OK when the frame
// ran (OK or Cancel alike); E_INVALIDARG without pages; the failure of a
// page that could not be created (nothing is shown then). lcid and the
// reserved values are not used.
COM_API HRESULT OleCreatePropertyFrame(HWND owner, UINT x, UINT y, LPCOLESTR caption,
                                       ULONG objectCount, LPUNKNOWN* objects, ULONG pageCount,
                                       const CLSID* pages, LCID lcid, DWORD reserved,
                                       LPVOID reservedPointer);
