#pragma once

// Dialog data exchange: DoDataExchange moves values between controls and
// members in one direction (m_bSaveAndValidate TRUE: controls -> members).
// A failed conversion or validation shows its box, puts the focus on the
// control and ends the exchange (UpdateData returns FALSE).

#include "platform/mfc/CWnd.h"

class MFC_API CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // The control id; remembered for the focus after a failure.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange as failed (focus on the last prepared control).
    [[noreturn]] void Fail();

    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

// Thrown by CDataExchange::Fail, caught by UpdateData.
struct CUserException {};

MFC_API void DDX_Text(CDataExchange* pDX, int id, CString& value);
MFC_API void DDX_Text(CDataExchange* pDX, int id, int& value);
MFC_API void DDX_Text(CDataExchange* pDX, int id, UINT& value);
MFC_API void DDX_Text(CDataExchange* pDX, int id, long& value);
MFC_API void DDX_Text(CDataExchange* pDX, int id, BYTE& value);
MFC_API void DDX_Text(CDataExchange* pDX, int id, short& value);
MFC_API void DDX_Text(CDataExchange* pDX, int id, double& value);
MFC_API void DDX_Text(CDataExchange* pDX, int id, float& value);
// 0 unchecked, 1 checked, 2 indeterminate.
MFC_API void DDX_Check(CDataExchange* pDX, int id, int& value);
// Index of the checked radio button of the group that starts at id; -1 none.
MFC_API void DDX_Radio(CDataExchange* pDX, int id, int& value);
MFC_API void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
MFC_API void DDX_CBString(CDataExchange* pDX, int id, CString& value);
MFC_API void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
// Attaches control to control id (once).
MFC_API void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

MFC_API void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);
MFC_API void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);
MFC_API void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minValue, UINT maxValue);
MFC_API void DDV_MinMaxLong(CDataExchange* pDX, long value, long minValue, long maxValue);
MFC_API void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minValue, BYTE maxValue);
MFC_API void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue);
