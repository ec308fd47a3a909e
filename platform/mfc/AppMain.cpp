// The program entry of MFC-style programs (library mfcmain): the
// application object does the rest.

#include "platform/mfc/CWinApp.h"

int main(int argc, char** argv) {
    return mfc::RunApplication(argc, argv);
}
