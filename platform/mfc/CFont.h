#pragma once

// A font description that windows take with SetFont (face, height, weight).

#include <string>

#include "platform/mfc/LogFont.h"
#include "platform/mfc/MfcExport.h"
#include "platform/win32/WinTypes.h"

class MFC_API CFont {
public:
    // Point size in tenths of a point ("90" is 9 pt). Always TRUE.
    BOOL CreatePointFont(int pointSizeTenths, const char* face) {
        m_face = face ? face : "";
        m_pointTenths = pointSizeTenths;
        m_pixelHeight = 0;
        return TRUE;
    }
    // Height in pixels (negative: character height, as Windows); weight 400
    // normal, 700 bold. The other arguments of Windows are not used.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face) {
        (void)width, (void)escapement, (void)orientation, (void)strikeOut, (void)charSet;
        (void)outPrecision, (void)clipPrecision, (void)quality, (void)pitchAndFamily;
        m_face = face ? face : "";
        m_pixelHeight = height < 0 ? -height : height;
        m_pointTenths = 0;
        m_weight = weight;
        m_italic = italic != 0;
        m_underline = underline != 0;
        return TRUE;
    }
    // The font of lf (height, weight, italic, underline, face); a
    // non-negative height is a cell height, as CreateFont. TRUE; FALSE for null.
    BOOL CreateFontIndirect(const LOGFONT* lf);
    // Fills lf with this font: a point font's height in pixels at 96 dpi,
    // negative (the character height); sizeof(LOGFONT), 0 for null.
    int GetLogFont(LOGFONT* lf) const;

    const std::string& Face() const { return m_face; }
    int PointSizeTenths() const { return m_pointTenths; }
    int PixelHeight() const { return m_pixelHeight; }
    int Weight() const { return m_weight; }
    bool Italic() const { return m_italic; }
    bool Underline() const { return m_underline; }

private:
    std::string m_face;
    int m_pointTenths = 90;
    int m_pixelHeight = 0;
    int m_weight = 400;
    bool m_italic = false;
    bool m_underline = false;
};
