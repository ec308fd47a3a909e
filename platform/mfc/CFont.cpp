// CFont's LOGFONT side: the description of a font in and out.

#include <algorithm>
#include <cstring>

#include "platform/mfc/CFont.h"

namespace {
constexpr int kLogicalDpi = 96;
constexpr int kTenthsPerInch = 720;  // points per inch, in tenths
}  // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) {
        return FALSE;
    }
    // The face may fill its field without a terminator.
    std::string face(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
    return CreateFont(lf->lfHeight, lf->lfWidth, lf->lfEscapement, lf->lfOrientation, lf->lfWeight,
                      lf->lfItalic, lf->lfUnderline, lf->lfStrikeOut, lf->lfCharSet,
                      lf->lfOutPrecision, lf->lfClipPrecision, lf->lfQuality, lf->lfPitchAndFamily,
                      face.c_str());
}

int CFont::GetLogFont(LOGFONT* lf) const {
    if (!lf) {
        return 0;
    }
    *lf = LOGFONT{};
    if (m_pixelHeight > 0) {
        lf->lfHeight = -m_pixelHeight;
    } else if (m_pointTenths > 0) {
        lf->lfHeight = -((m_pointTenths * kLogicalDpi + kTenthsPerInch / 2) / kTenthsPerInch);
    }
    lf->lfWeight = m_weight;
    lf->lfItalic = m_italic ? 1 : 0;
    lf->lfUnderline = m_underline ? 1 : 0;
    // Cut at LF_FACESIZE - 1 bytes without splitting a UTF-8 character.
    std::size_t n = std::min<std::size_t>(m_face.size(), LF_FACESIZE - 1);
    while (n > 0 && n < m_face.size() && (static_cast<unsigned char>(m_face[n]) & 0xC0) == 0x80) {
        --n;
    }
    std::memcpy(lf->lfFaceName, m_face.data(), n);
    return static_cast<int>(sizeof(LOGFONT));
}
