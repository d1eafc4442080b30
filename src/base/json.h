/// The one strict JSON codec.
///
/// A record is a plain struct that lists its keys with KIVRA_JSON. Its member types state the decoding rule:
///
/// | member                      | takes                                                          |
/// |-----------------------------|----------------------------------------------------------------|
/// | `QString`, `bool`, `double` | only that JSON type: no number from text, no text from a number |
/// | `int`, `qint64`             | only a whole number that fits                                  |
/// | `QByteArray`                | Base64 text                                                    |
/// | `QList<T>`, `QMap<QString, T>` | an array or object whose every element is a T               |
/// | `std::optional<T>`          | a T; absent for a missing key or null, and then not written    |
/// | `json::Lenient<T>`          | like `std::optional<T>`, and absent too when it does not decode |
/// | `Seldom<T>` (base/seldom.h) | like `std::optional<T>`, a pointer wide while absent            |
/// | `json::OrEmpty<List>`       | a list; empty for a missing key or null, and always written     |
/// | `json::Generated<T>`        | nothing: it keeps its own value, and is only written           |
/// | `QJsonValue`, `QJsonObject` | anything, or any object, unchanged                             |
///
/// Every other member is required. Unknown keys are ignored. A type with a rule of its own specialises json::Codec.
/// A record that tidies itself once it has been read declares `void didDecode()`.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

/// Lists a record's members, each under the key of its own name. `(member, "key")` gives another key, and
/// `(member, json::inlined)` puts the keys of a record member beside the others, as though they were declared here.
#define KIVRA_JSON(...)                                                                                                \
    static constexpr bool isJsonRecord = true;                                                                         \
    template <class Self, class Visitor>                                                                               \
    static void visitFields([[maybe_unused]] Self &self, [[maybe_unused]] Visitor visit)                               \
    {                                                                                                                  \
        __VA_OPT__(KIVRA_JSON_RESCAN(KIVRA_JSON_EACH(__VA_ARGS__)))                                                    \
    }

// clang-format off
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KIVRA_JSON_EACH(field, ...) KIVRA_JSON_FIELD(field) __VA_OPT__(KIVRA_JSON_AGAIN KIVRA_JSON_CALL (__VA_ARGS__))
#define KIVRA_JSON_AGAIN() KIVRA_JSON_EACH
#define KIVRA_JSON_CALL ()
#define KIVRA_JSON_FIELD(field) KIVRA_JSON_PICK(KIVRA_JSON_PROBE field, KIVRA_JSON_PLAIN, )(field)
#define KIVRA_JSON_PROBE(member, key) , KIVRA_JSON_PAIR
#define KIVRA_JSON_PICK(...) KIVRA_JSON_SECOND(__VA_ARGS__)
#define KIVRA_JSON_SECOND(first, second, ...) second
#define KIVRA_JSON_PLAIN(member) KIVRA_JSON_KEYED(member, #member)
#define KIVRA_JSON_PAIR(pair) KIVRA_JSON_KEYED pair
#define KIVRA_JSON_KEYED(member, key) ::kivra::json::visitField(visit, key, self.member);
#define KIVRA_JSON_RESCAN(...) KIVRA_JSON_RESCAN64(KIVRA_JSON_RESCAN64(KIVRA_JSON_RESCAN64(__VA_ARGS__)))
#define KIVRA_JSON_RESCAN64(...) KIVRA_JSON_RESCAN16(KIVRA_JSON_RESCAN16(KIVRA_JSON_RESCAN16(__VA_ARGS__)))
#define KIVRA_JSON_RESCAN16(...) KIVRA_JSON_RESCAN4(KIVRA_JSON_RESCAN4(KIVRA_JSON_RESCAN4(__VA_ARGS__)))
#define KIVRA_JSON_RESCAN4(...) KIVRA_JSON_SAME(KIVRA_JSON_SAME(KIVRA_JSON_SAME(KIVRA_JSON_SAME(__VA_ARGS__))))
#define KIVRA_JSON_SAME(...) __VA_ARGS__
// NOLINTEND(bugprone-macro-parentheses)
// clang-format on

namespace kivra {

/// A record that is encoded and decoded by key.
template <class T>
concept BaseModel = T::isJsonRecord;

namespace json {

/// Why and where decoding failed. It never holds the offending value, which may be a customer's secret.
class Error : public std::exception {
public:
    explicit Error(QString problem);

    /// Such as `content[2].cWidth`; empty for the top level.
    const QString &path() const { return m_path; }
    QString message() const;
    const char *what() const noexcept override { return "JSON does not decode"; }

    /// Notes, as the error travels outwards, the key or the index that it came from.
    void prependKey(const QString &key);
    void prependIndex(qsizetype index);

private:
    void prepend(const QString &step);

    QString m_path;
    QString m_problem;
};

/// An optional member whose faults do not fail the record that holds it.
template <class T>
struct Lenient : std::optional<T> {
    using std::optional<T>::optional;
};

/// A list that the sender may leave out.
template <class List>
struct OrEmpty : List {
    using List::List;
    OrEmpty() = default;
    OrEmpty(List list) : List(std::move(list)) {}
};

/// In place of a key: the member is a record whose keys stand beside those of the record that holds it, so that a
/// group of keys shared by two records is declared once and travels the same in both.
struct Inlined {};
inline constexpr Inlined inlined;

template <class Visitor, class Member>
void visitField(Visitor &visit, const char *key, Member &member)
{
    visit(key, member);
}

template <class Visitor, class Member>
void visitField(Visitor &visit, Inlined, Member &member)
{
    std::remove_const_t<Member>::visitFields(member, visit);
}

/// A member that the record makes for itself: always written, never read.
template <class T>
struct Generated {
    T value;
};

/// `static T decode(const QJsonValue &)`, which throws Error, and `static QJsonValue encode(const T &)`.
/// A missing key arrives as an undefined value, and an undefined result is not written.
template <class T>
struct Codec;

/// Reads a document of any JSON type. Throws Error.
QJsonValue parse(const QByteArray &bytes);

/// Nothing when it is not valid JSON.
std::optional<QJsonValue> tryParse(const QByteArray &bytes);

/// The texts of the elements of an array, found without reading them, so that one damaged element does not hide the
/// others; an array cut short ends with what is left of its last one. Nothing when the text does not begin as an array.
/// A damaged element that leaves a text open or a bracket unclosed still takes the rest with it.
std::optional<QList<QByteArrayView>> arrayElements(QByteArrayView text);

/// Writes a value of any JSON type without white space.
QByteArray serialize(const QJsonValue &value);

/// Throws Error.
template <class T>
T decode(const QJsonValue &value)
{
    return Codec<T>::decode(value);
}

/// Throws Error.
template <class T>
T decodeBytes(const QByteArray &bytes)
{
    return decode<T>(parse(bytes));
}

/// For callers that need no reason.
template <class T>
std::optional<T> tryDecodeBytes(const QByteArray &bytes)
{
    try {
        return decodeBytes<T>(bytes);
    } catch (const Error &) {
        return std::nullopt;
    }
}

template <class T>
QJsonValue encode(const T &value)
{
    return Codec<T>::encode(value);
}

template <class T>
QByteArray encodeBytes(const T &value)
{
    return serialize(encode(value));
}

/// While one lives, what this thread encodes leaves out what a reader of it makes for itself: generated members, and
/// lists that a reader takes as empty when they are missing (`OrEmpty`) while they are empty. For what the chat keeps
/// for itself to read back, never for what it sends: a row of a card without a value comes to `{}`, not to 54 bytes.
class SavedForm {
public:
    SavedForm();
    ~SavedForm();
    Q_DISABLE_COPY_MOVE(SavedForm)

    static bool isWriting();

private:
    bool m_wasWriting;
};

/// The value as the chat keeps it for itself: see SavedForm.
template <class T>
QByteArray encodeSavedBytes(const T &value)
{
    const SavedForm form;
    return serialize(encode(value));
}

/// Throws unless the value has that type, saying whether it was missing, null or something else.
void expect(const QJsonValue &value, QJsonValue::Type type);

/// The object that the value must be. Throws Error.
QJsonObject objectOf(const QJsonValue &value);

/// Whether the key was missing or null.
inline bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

template <class T>
    requires std::same_as<T, QString> || std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, qint64> ||
             std::same_as<T, double> || std::same_as<T, QJsonValue> || std::same_as<T, QJsonObject>
struct Codec<T> {
    static T decode(const QJsonValue &value);
    static QJsonValue encode(const T &value) { return value; }
};

template <>
QString Codec<QString>::decode(const QJsonValue &value);
template <>
bool Codec<bool>::decode(const QJsonValue &value);
template <>
int Codec<int>::decode(const QJsonValue &value);
template <>
qint64 Codec<qint64>::decode(const QJsonValue &value);
template <>
double Codec<double>::decode(const QJsonValue &value);
template <>
QJsonValue Codec<QJsonValue>::decode(const QJsonValue &value);
template <>
QJsonObject Codec<QJsonObject>::decode(const QJsonValue &value);

template <>
struct Codec<float> {
    static float decode(const QJsonValue &value);
    static QJsonValue encode(float value) { return static_cast<double>(value); }
};

template <>
struct Codec<QByteArray> {
    static QByteArray decode(const QJsonValue &value);
    static QJsonValue encode(const QByteArray &value);
};

template <class T>
struct Codec<std::optional<T>> {
    static std::optional<T> decode(const QJsonValue &value)
    {
        return isAbsent(value) ? std::nullopt : std::optional<T>(json::decode<T>(value));
    }
    static QJsonValue encode(const std::optional<T> &value)
    {
        return value ? json::encode(*value) : QJsonValue(QJsonValue::Undefined);
    }
};

template <class T>
struct Codec<Lenient<T>> : Codec<std::optional<T>> {
    static Lenient<T> decode(const QJsonValue &value)
    {
        try {
            return isAbsent(value) ? Lenient<T>() : Lenient<T>(json::decode<T>(value));
        } catch (const Error &) {
            return {};
        }
    }
};

template <class List>
struct Codec<OrEmpty<List>> : Codec<List> {
    static OrEmpty<List> decode(const QJsonValue &value)
    {
        return isAbsent(value) ? List() : json::decode<List>(value);
    }
};

/// For generated members that the copies of a record share.
template <class T>
struct Codec<std::shared_ptr<T>> {
    static QJsonValue encode(const std::shared_ptr<T> &shared) { return json::encode(*shared); }
};

template <class T>
struct Codec<Generated<T>> {
    static QJsonValue encode(const Generated<T> &generated) { return json::encode(generated.value); }
};

template <class T>
struct Codec<QList<T>> {
    static QList<T> decode(const QJsonValue &value)
    {
        expect(value, QJsonValue::Array);
        const QJsonArray array = value.toArray();
        QList<T> list;
        list.reserve(array.size());
        try {
            for (const QJsonValue element : array)
                list.append(json::decode<T>(element));
        } catch (Error &error) {
            error.prependIndex(list.size());
            throw;
        }
        return list;
    }
    static QJsonValue encode(const QList<T> &list)
    {
        QJsonArray array;
        for (const T &element : list)
            array.append(json::encode(element));
        return array;
    }
};

/// Reads the members of an object, adding the key to the path of an error.
class FieldReader {
public:
    explicit FieldReader(const QJsonValue &value) : m_object(objectOf(value)), m_unread(m_object.size()) {}

    template <class T>
    void read(const char *key, T &member)
    {
        try {
            member = decode<T>(take(key));
        } catch (Error &error) {
            error.prependKey(QLatin1String(key));
            throw;
        }
    }

    template <class T>
    void read(const char *key, Generated<T> &)
    {
        take(key);
    }

private:
    QJsonValue take(const char *key);

    QJsonObject m_object;
    qsizetype m_unread;  ///< Records have many keys and use few: once all are read, the rest need no search.
};

/// Reads a single member.
template <class T>
void readField(const QJsonObject &object, const char *key, T &member)
{
    FieldReader(object).read(key, member);
}

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool isGenerated = false;
template <class T>
inline constexpr bool isGenerated<Generated<T>> = true;
template <class T>
inline constexpr bool isOrEmpty = false;
template <class T>
inline constexpr bool isOrEmpty<OrEmpty<T>> = true;

/// Writes one member of an object, unless it is absent, or in the saved form what a reader makes for itself.
template <class T>
void writeField(QJsonObject &object, const char *key, const T &member)
{
    if constexpr (isOptional<T>) {
        if (!member)
            return;  // A record has dozens of these, and most are absent.
    }
    if constexpr (isGenerated<T>) {
        if (SavedForm::isWriting())
            return;
    }
    if constexpr (isOrEmpty<T>) {
        if (member.isEmpty() && SavedForm::isWriting())
            return;
    }
    if (const QJsonValue value = encode(member); !value.isUndefined())
        object.insert(QLatin1String(key), value);
}

template <class T>
struct Codec<QMap<QString, T>> {
    static QMap<QString, T> decode(const QJsonValue &value)
    {
        const QJsonObject object = objectOf(value);
        QMap<QString, T> map;
        for (auto entry = object.begin(); entry != object.end(); ++entry)
            map.insert(entry.key(), json::decode<T>(entry.value()));  // A map's keys are data: they stay out of errors.
        return map;
    }
    static QJsonValue encode(const QMap<QString, T> &map)
    {
        QJsonObject object;
        for (auto entry = map.begin(); entry != map.end(); ++entry)
            object.insert(entry.key(), json::encode(entry.value()));
        return object;
    }
};

// These two are not inline, so that a large record can have them compiled once.
template <class T>
T decodeRecord(const QJsonValue &value)
{
    FieldReader reader(value);
    T record{};
    T::visitFields(record, [&](const char *key, auto &member) { reader.read(key, member); });
    if constexpr (requires { record.didDecode(); })
        record.didDecode();
    return record;
}

template <class T>
QJsonValue encodeRecord(const T &record)
{
    QJsonObject object;
    T::visitFields(record, [&](const char *key, const auto &member) { writeField(object, key, member); });
    return object;
}

template <BaseModel T>
struct Codec<T> {
    static T decode(const QJsonValue &value) { return decodeRecord<T>(value); }
    static QJsonValue encode(const T &record) { return encodeRecord(record); }
};

}  // namespace json
}  // namespace kivra
