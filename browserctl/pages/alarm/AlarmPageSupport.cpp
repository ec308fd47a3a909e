#include "browserctl/pages/alarm/AlarmPageSupport.h"

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/alarm/AlarmTexts.h"
#include "platform/mfc/Mfc.h"

namespace pages::alarm {

void ApplyKeyedTexts(CWnd& page, IPageControl* control, const KeyedText* texts, int count) {
    for (int i = 0; i < count; ++i) {
        if (texts[i].control == 0) {
            page.SetWindowText(TextOfKey(control, texts[i].key));
        } else {
            page.SetDlgItemText(texts[i].control, TextOfKey(control, texts[i].key));
        }
    }
}

bool QueryAbility(IPageControl* control, int login, int type, void* buffer, int size) {
    std::memset(buffer, 0, static_cast<size_t>(size));
    int returned = 0;
    return control != nullptr &&
           control->QueryDevAbility(login, type, buffer, size, &returned) == 1;
}

bool AskCompactForm(IPageControl* control, int login) {
    uint8_t answer = 0;
    return QueryAbility(control, login, 53, &answer, 1) && answer != 0;
}

int DigitalChannelCount(IPageControl* control, int login) {
    uint8_t digital[24];
    return QueryAbility(control, login, 41, digital, sizeof(digital))
               ? ORLEX::Bytes::loadLE16(digital)
               : 0;
}

void ShowListCheckBox(CWnd& box, IPageControl* control, const char* key) {
    box.MessageBox(TextOfKey(control, key), "", MB_OK);
}

}  // namespace pages::alarm
