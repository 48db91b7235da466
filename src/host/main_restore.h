#pragma once
// Copying a main record into the shell's fields, with the migrations of
// records that earlier editions wrote.

#include "host/main_fields.h"
#include "platform/storage/value.h"

namespace pelverine::host {

// Copies every key of `record` that the fields restore when present (a key
// holding null, or a value of the wrong type, leaves its field as it is);
// `LangEnter` and the balance always. Then migrates: the entered and
// walkthrough lists from per-level legacy keys when the record lacks them,
// the opened list from the entered one once, and the paid-hint lists and
// flag written back when absent. Lists and the completed map are taken as
// the record's own objects, so field and record share them afterwards. The
// caller writes the file afterwards.
void retriveDatas1(storage::Map& record, MainFields& fields);

}  // namespace pelverine::host
