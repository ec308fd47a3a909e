#pragma once

// Language texts in the tool dialogs: values put into texts, and a dialog's
// captions. A text from the language file is never used as a printf format
// (a stray "%n" or "%s" there would read or write memory): its "%s" and "%d"
// marks are replaced by the values in order, as plain text. UI thread for
// the captions, any thread for FillLangText.

#include <string>
#include <vector>

class CWnd;

// text with its first "%s" / "%d" marks replaced by values, in order; marks
// beyond the values stay as they are, "%%" becomes "%".
std::string FillLangText(const std::string& text, const std::vector<std::string>& values);

// One control whose text a language file gives.
struct LangCaption {
    int id;
    const char* key;
};

// With a language file chosen: the window title from section/caption and
// each control's text from section/key; a key the file lacks keeps the
// resource text. Without one the resource texts stay.
void LoadLangCaptions(CWnd& dialog, const std::string& section,
                      const std::vector<LangCaption>& captions);
