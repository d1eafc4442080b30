/// Nearly every file sees the content records, and some have over a hundred members. These macros have their copying
/// and their codec compiled once, in the record's own source file.
#pragma once

#include "base/json.h"

// NOLINTBEGIN(bugprone-macro-parentheses)

/// Inside the record.
#define KIVRA_LARGE_RECORD(Record)                                                                                     \
    Record();                                                                                                          \
    Record(const Record &);                                                                                            \
    Record(Record &&) noexcept;                                                                                        \
    Record &operator=(const Record &);                                                                                 \
    Record &operator=(Record &&) noexcept;                                                                             \
    ~Record();

// Belongs in one source file, at namespace scope, for a record that declares these members with
// the macro above. Expanded in two files, it defines them twice and the link fails. The bodies are
// still the compiler's memberwise ones, so a new field needs no change here. Both moves promise
// not to throw: a field whose move did throw would end the program. The last line has no
// semicolon, so the use supplies it.
#define KIVRA_DEFINE_LARGE_RECORD(Record)                                                                              \
    Record::Record() = default;                                                                                        \
    Record::Record(const Record &) = default;                                                                          \
    Record::Record(Record &&) noexcept = default;                                                                      \
    Record &Record::operator=(const Record &) = default;                                                               \
    Record &Record::operator=(Record &&) noexcept = default;                                                           \
    Record::~Record() = default

/// After the record.
#define KIVRA_EXTERN_CODEC(Record)                                                                                     \
    extern template Record json::decodeRecord<Record>(const QJsonValue &);                                             \
    extern template QJsonValue json::encodeRecord<Record>(const Record &)

// The counterpart of the extern declarations above, which stop other files from instantiating the
// two functions for themselves. A record with those declarations but without this line in some
// source file leaves calls to its codec unresolved at link time. It has to follow the complete
// record, since instantiating the functions needs its fields.
#define KIVRA_DEFINE_CODEC(Record)                                                                                     \
    template Record json::decodeRecord<Record>(const QJsonValue &);                                                    \
    template QJsonValue json::encodeRecord<Record>(const Record &)

// NOLINTEND(bugprone-macro-parentheses)
