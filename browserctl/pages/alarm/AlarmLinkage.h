#pragma once

// The alarm linkage block that the alarm, detection and linkage pages share:
// the check boxes and edits of one event-handling block (alarm outputs with
// their delay, record channels with their delay, tour, snapshot and PTZ
// linkage, screen prompt, e-mail, buzzer, FTP upload). Each page describes its
// controls as a LinkageIds table (its ids in its own order; 0 for a control
// the page does not have) and moves the block between its controls and the
// compact handler with the functions below. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmRecords.h"
#include "browserctl/pages/engine/IPageControl.h"

class CWnd;

namespace pages::alarm {

constexpr int kOutputBoxes = 4;
constexpr int kChannelBoxes = 32;

struct LinkageIds {
    int outputWord;                // drive alarm outputs
    int outputs[kOutputBoxes];     // outputs 1..4
    int outputDelay;               // edit, 10..300
    int prompt;                    // screen prompt
    int mail;                      // send e-mail
    int recordWord;                // record
    int records[kChannelBoxes];    // record channels 1..32
    int recordDelay;               // edit, 10..300
    int ptzWord;                   // PTZ linkage
    int tourWord;                  // tour
    int tours[kChannelBoxes];      // tour channels 1..32
    int snapshotWord;              // snapshot
    int snapshots[kChannelBoxes];  // snapshot channels 1..32
    int buzzer;
    int ftp;  // FTP upload
};

// The block of the alarm-input and detection pages: the same record, tour and
// snapshot boxes; outputs 3 and 4, the buzzer and the FTP box are the page's.
constexpr LinkageIds InputPageLinkage(int output3, int output4, int buzzer, int ftp) {
    return LinkageIds{
        448,
        {450, 451, output3, output4},
        514,
        515,
        467,
        455,
        {456, 458, 459, 460, 461, 462, 463, 464, 487, 488, 489, 490, 491, 492, 493, 494,
         558, 559, 560, 561, 562, 563, 564, 565, 566, 567, 568, 569, 570, 571, 572, 573},
        513,
        477,
        468,
        {469, 470, 471, 472, 476, 473, 474, 475, 495, 496, 497, 498, 499, 500, 501, 502,
         538, 539, 540, 541, 546, 547, 548, 549, 550, 551, 552, 553, 554, 555, 556, 557},
        478,
        {479, 480, 481, 482, 486, 483, 484, 485, 503, 504, 505, 506, 507, 508, 509, 510,
         522, 523, 524, 525, 526, 527, 528, 529, 530, 531, 532, 533, 534, 535, 536, 537},
        buzzer,
        ftp,
    };
}

// How many boxes of each list stand for a mask bit (bit k = box k).
struct LinkageCounts {
    int outputs = 0;  // min(alarm-output count, 4)
    int records = 0;
    int tours = 0;
    int snapshots = 0;
};

// Shows or hides (enables or disables) box k of a list for k >= from.
KQ410_API void ShowBoxesFrom(CWnd& page, const int* ids, int count, int from, bool show);
KQ410_API void EnableBoxes(CWnd& page, const int* ids, int count, bool enable);

// The handler into the controls: every word into its check, bit k of each
// mask into box k below its count, the delays as "%d".
KQ410_API void ShowHandler(CWnd& page, const LinkageIds& ids, const SDK_EVENT_HANDLER_EX& handler,
                           const LinkageCounts& counts);
// The controls into the handler: the masks are rebuilt from the boxes below
// their counts whatever the state of their words (bits from the count up
// stay as they were); the delays as typed, limited to 10..300.
KQ410_API void GatherHandler(CWnd& page, const LinkageIds& ids, SDK_EVENT_HANDLER_EX& handler,
                             const LinkageCounts& counts);

// The channel-list checks before a save, each only while its word box is
// visible and checked: record needs a record box below counts.records
// checked, tour likewise, snapshot any of the 32 snapshot boxes. Returns the
// text key of the first failed check ("strActRecProChansel",
// "strActLXProChansel", "strActSnapProChansel"), null when all pass.
KQ410_API const char* FailedListCheck(CWnd& page, const LinkageIds& ids,
                                      const LinkageCounts& counts);

// The delay edits' filters: at most 3 bytes while typing, 10..300 on leaving.
// True when id and code were one of them.
KQ410_API bool FilterDelayEdit(CWnd& page, const LinkageIds& ids, int id, int code);

// Limits of the block's numbers, applied before any write.
constexpr int kDelayMin = 10;
constexpr int kDelayMax = 300;
constexpr int kDebounceMin = 0;
constexpr int kDebounceMax = 600;
constexpr int kLimitMin = 0;
constexpr int kLimitMax = 99;

// The integer an edit shows (0 without digits), limited to minimum..maximum.
KQ410_API int EditNumber(CWnd& page, int id, int minimum, int maximum);
KQ410_API bool IsChecked(CWnd& page, int id);
KQ410_API bool IsShown(CWnd& page, int id);
KQ410_API void SetCheck(CWnd& page, int id, bool on);
KQ410_API void Show(CWnd& page, int id, bool show);
KQ410_API void Enable(CWnd& page, int id, bool enable);

}  // namespace pages::alarm
