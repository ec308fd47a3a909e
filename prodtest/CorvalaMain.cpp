// The program corvala: its application object; the MFC layer's main runs it.

#include "prodtest/CQelCfgHelperApp.h"

static CQelCfgHelperApp theApp;
