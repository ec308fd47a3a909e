#pragma once

// Corvala's application object: runs the main dialog modally; the program
// ends when that dialog closes. One static instance (CorvalaMain.cpp).

#include "platform/mfc/CWinApp.h"

class CQelCfgHelperApp : public CWinApp {
public:
    CQelCfgHelperApp();
    // Initialises the common controls, runs the main dialog and returns
    // FALSE, so that the program ends.
    BOOL InitInstance() override;
    // Ends camclient (its search and timer threads) before the process exits.
    int ExitInstance() override;
};
