#pragma once

// The ids the sample program's script and code share.
#define IDD_SAMPLE 500
#define IDI_SAMPLE 501
#define IDC_SAMPLE_ICON 1001
