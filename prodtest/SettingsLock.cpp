#include "prodtest/SettingsLock.h"

#include "prodtest/CDlgAuthentication.h"

int g_SettingsPass = 0;

int TakeSettingsPass(bool consume) {
    int pass = g_SettingsPass;
    if (consume) {
        g_SettingsPass = 0;
    }
    return pass;
}

void GrantSettingsPass(int value) {
    g_SettingsPass = value;
}

bool PromptForSettingsPass(CWnd* owner) {
    CDlgAuthentication prompt(owner);
    return prompt.DoModal() == IDOK && TakeSettingsPass(true) != 0;
}

bool UnlockSettingsAction(CWnd* owner) {
    if (TakeSettingsPass(true) != 0) {
        return true;
    }
    return PromptForSettingsPass(owner);
}
