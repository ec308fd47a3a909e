#pragma once

// The Qt widget behind dialogs and plain windows of the layer. It turns Qt's
// paint, close, resize and move events into WM_PAINT (with the record's
// painter set: the drawing hook of the device contexts), WM_SYSCOMMAND
// SC_CLOSE, WM_SIZE and WM_MOVE. UI thread only.

#include <QWidget>

#include "platform/mfc/MfcExport.h"

namespace mfc {

class MFC_API CWindowWidget : public QWidget {
public:
    explicit CWindowWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
};

}  // namespace mfc
