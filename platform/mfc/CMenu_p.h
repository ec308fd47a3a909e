#pragma once

// Pop-up menus as Qt shows them (private to the layer).

#include <QMenu>

#include <memory>

#include "platform/mfc/CMenu.h"

namespace mfc {

// The Qt menu of menu: items with their command ids as data, separators,
// check marks, greyed items and sub-menus (a menu that holds itself is cut
// off after a few levels).
MFC_API std::unique_ptr<QMenu> BuildQtMenu(const CMenu& menu);

}  // namespace mfc
