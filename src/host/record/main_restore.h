#pragma once
// Copying a main record into the shell's fields, with the migrations of
// records that earlier editions wrote.

#include <string>

#include "host/record/main_fields.h"
#include "platform/storage/value.h"

namespace pelverine::host {

// Copies the balance first, then every key of `record` that the fields
// restore when present, and `LangEnter` always. A key holding null, a value
// of the wrong type, or a language or page the game does not have is
// skipped alone: its field keeps the value it had and the rest restore.
// Then migrates: the entered and walkthrough lists from per-level legacy
// keys when the record lacks them, the opened list from the entered one
// once, and the paid-hint lists and flag written back when absent. Lists
// and the completed map are taken as the record's own objects, so field and
// record share them afterwards. The caller writes the file afterwards.
void retriveDatas1(storage::Map& record, MainFields& fields);

// Whether a record from elsewhere (a cloud copy) may be read at all: every
// key that the fields restore holds a value of its field's type and range
// (the balance too, when present), so that taking it skips nothing and
// leaves no field on a value that another key contradicts. A record
// without a balance passes here; taking it is refused later. False, with
// the first offending key in `why`, otherwise.
bool soundRecord(const storage::Map& record, std::string* why = nullptr);

}  // namespace pelverine::host
