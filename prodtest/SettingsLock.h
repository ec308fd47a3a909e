#pragma once

// The settings lock of the configuration page: the automatic-check
// settings, the label print and the unbind run only for a person who knows
// the station's settings password. A matching prompt (CDlgAuthentication)
// or a successful write-code flow grants one pass; the next locked action
// consumes it, whether it then completes or not. UI thread.

class CWnd;

// The pass flag: 0 at start, never stored.
extern int g_SettingsPass;

// The current pass; with consume the flag is 0 afterwards.
int TakeSettingsPass(bool consume);
// Stores value as the pass (callers pass 1).
void GrantSettingsPass(int value);

// The settings button's rule (1093): always the prompt, owned by owner;
// true when it ended with OK and a pass was there to consume.
bool PromptForSettingsPass(CWnd* owner);
// The print and unbind rule (1188, 1189): a pass already granted is
// consumed and lets the action run; otherwise the prompt as above.
bool UnlockSettingsAction(CWnd* owner);
