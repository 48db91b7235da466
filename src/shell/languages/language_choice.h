#pragma once
// The player's choice of language kept in the main record: a tap in either
// language list changes the current language at once, and a confirm stores it.

#include <string>

#include "host/record/main_storage.h"

namespace pelverine::shell {

// Language N (1 to 25) tapped in a list: `str3` and `languge` follow at
// once, `dummyLang` goes into the record and the record is written. The
// record's "languge" and "str3" wait for the confirm. Out-of-range numbers
// are ignored.
void selectlanguge(host::MainStorage& main, int number);

// The language screen's confirm: `LangEnter` becomes true and the current
// language is stored with it.
void confirmFirstLanguage(host::MainStorage& main);

// The in-app list's confirm: the current language is stored.
void confirmLanguage(host::MainStorage& main);

// The language the player last confirmed or tapped is put back, for a list
// closed without its confirm.
void restoreLanguage(host::MainStorage& main, const std::string& languge, const std::string& str3);

// The number of the button the lists mark: `str3`, or 1 while it is unset
// or out of range.
int markedLanguage(const host::MainFields& fields);

}  // namespace pelverine::shell
