/*
 * Reads and writes JSON and checks types strictly on decoding: nothing is converted from one JSON
 * type to another. Bytes go through parse(), and the codecs then take typed values out of the
 * result. A mismatch throws an Error that knows only the problem; callers that it passes on its
 * way out can prepend their key or index, which builds the path to the bad value. SavedForm is a
 * switch per thread that stays on while such an object lives.
 */
#include "base/json.h"

#include "base/text.h"

#include <QCborValue>
#include <QJsonDocument>

#include <cmath>
#include <limits>
#include <utility>

namespace kivra::json {

namespace {

QString nameOf(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a boolean";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "text";
    case QJsonValue::Array:
        return "an array";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        break;
    }
    return "nothing";
}

}  // namespace

Error::Error(QString problem) : m_problem(std::move(problem)) {}

QString Error::message() const
{
    return m_path.isEmpty() ? m_problem : m_path + ": " + m_problem;
}

void Error::prependKey(const QString &key)
{
    prepend(key);
}

void Error::prependIndex(qsizetype index)
{
    prepend(QString("[%1]").arg(index));
}

// Steps arrive from the innermost outwards. Key "b", index 2 and key "a", in that order, give "b",
// "[2].b" and "a[2].b": a dot goes before a key, never before a bracket.
void Error::prepend(const QString &step)
{
    const bool needsDot = !m_path.isEmpty() && !m_path.startsWith('[');
    m_path.prepend(needsDot ? step + '.' : step);
}

namespace {

thread_local bool isWritingSavedForm = false;

}  // namespace

// Remembers the earlier state, so that the end of a nested SavedForm does not switch off the outer
// one.
SavedForm::SavedForm() : m_wasWriting(std::exchange(isWritingSavedForm, true)) {}

SavedForm::~SavedForm()
{
    isWritingSavedForm = m_wasWriting;
}

bool SavedForm::isWriting()
{
    return isWritingSavedForm;
}

QJsonValue parse(const QByteArray &bytes)
{
    // Qt reads only arrays and objects, so the document is read as the single element of an array.
    constexpr QByteArrayView byteOrderMark = "\xEF\xBB\xBF";
    const QByteArray text = bytes.startsWith(byteOrderMark) ? bytes.sliced(byteOrderMark.size()) : bytes;
    const QJsonArray wrapper = QJsonDocument::fromJson('[' + text + ']').array();
    // Malformed text leaves the wrapper empty, as does empty input; "1,2" makes two elements. All
    // of them are refused here.
    if (wrapper.size() != 1)
        throw Error("not valid JSON");
    return wrapper.first();
}

std::optional<QJsonValue> tryParse(const QByteArray &bytes)
{
    try {
        return parse(bytes);
    } catch (const Error &) {
        return std::nullopt;
    }
}

// Splits an array at its top-level commas without parsing the elements, so one malformed element
// does not cost the others. The views point into the caller's bytes, which must outlive them.
// Blank elements are dropped.
std::optional<QList<QByteArrayView>> arrayElements(QByteArrayView text)
{
    text = text.trimmed();
    if (!text.startsWith('['))
        return std::nullopt;
    QList<QByteArrayView> elements;
    qsizetype start = 1;
    const auto endElement = [&](qsizetype end) {
        if (const QByteArrayView element = text.sliced(start, end - start).trimmed(); !element.isEmpty())
            elements.append(element);
        start = end + 1;
    };
    int depth = 0;
    bool isInText = false;
    bool isEscaped = false;
    for (qsizetype at = 1; at < text.size(); ++at) {
        // Brackets and commas inside a string do not count, and an escaped quote does not end it.
        const char character = text[at];
        if (isInText) {
            if (isEscaped)
                isEscaped = false;
            else if (character == '\\')
                isEscaped = true;
            else
                isInText = character != '"';
        } else if (character == '"') {
            isInText = true;
        } else if (character == '{' || character == '[') {
            ++depth;
        } else if ((character == '}' || character == ']') && depth > 0) {
            --depth;
        } else if (character == ']') {
            endElement(at);
            return elements;
        } else if (character == ',' && depth == 0) {
            endElement(at);
        }
    }
    // The closing bracket never came: what follows the last comma is still handed out, perhaps cut
    // short. `[1,{"a":[2,3]},4` gives 1, {"a":[2,3]} and 4.
    endElement(text.size());
    return elements;
}

QByteArray serialize(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Drops the brackets of the wrapping array: "[true]" becomes "true".
    return wrapped.sliced(1, wrapped.size() - 2);
}

void expect(const QJsonValue &value, QJsonValue::Type type)
{
    if (value.type() != type)
        throw Error(QString("expected %1, found %2").arg(nameOf(type), nameOf(value.type())));
}

QJsonObject objectOf(const QJsonValue &value)
{
    expect(value, QJsonValue::Object);
    return value.toObject();
}

template <>
QString Codec<QString>::decode(const QJsonValue &value)
{
    expect(value, QJsonValue::String);
    return withoutHiddenCharacters(value.toString());
}

template <>
bool Codec<bool>::decode(const QJsonValue &value)
{
    expect(value, QJsonValue::Bool);
    return value.toBool();
}

template <>
qint64 Codec<qint64>::decode(const QJsonValue &value)
{
    expect(value, QJsonValue::Double);
    // CBOR tells integers from doubles, so 2.5 is refused and large integers are not rounded
    // through a double.
    const QCborValue number = QCborValue::fromJsonValue(value);
    if (!number.isInteger())
        throw Error("expected a whole number of at most 64 bits");
    return number.toInteger();
}

template <>
int Codec<int>::decode(const QJsonValue &value)
{
    const qint64 number = json::decode<qint64>(value);
    // 2147483648 is refused here instead of wrapping to a negative number.
    if (!std::in_range<int>(number))
        throw Error("expected a whole number of at most 32 bits");
    return static_cast<int>(number);
}

template <>
double Codec<double>::decode(const QJsonValue &value)
{
    expect(value, QJsonValue::Double);
    return value.toDouble();
}

template <>
QJsonValue Codec<QJsonValue>::decode(const QJsonValue &value)
{
    return value;
}

template <>
QJsonObject Codec<QJsonObject>::decode(const QJsonValue &value)
{
    return objectOf(value);
}

float Codec<float>::decode(const QJsonValue &value)
{
    const double number = json::decode<double>(value);
    // Checked before the cast, which is undefined for a double beyond float's range, such as 1e39.
    if (std::abs(number) > std::numeric_limits<float>::max())
        throw Error("expected a number of at most 32 bits");
    return static_cast<float>(number);
}

QByteArray Codec<QByteArray>::decode(const QJsonValue &value)
{
    // Characters outside Latin-1 become question marks, which Base64 does not contain, so they
    // fail the decoding too.
    const auto result = QByteArray::fromBase64Encoding(json::decode<QString>(value).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw Error("expected Base64 text");
    return *result;
}

QJsonValue Codec<QByteArray>::encode(const QByteArray &value)
{
    return QString::fromLatin1(value.toBase64());
}

QJsonValue FieldReader::take(const char *key)
{
    // Once the count of unread fields is down to zero, further lookups are skipped. Each key must
    // therefore be taken only once: a repeat would lower the count again and hide a field still to
    // come.
    if (m_unread == 0)
        return QJsonValue::Undefined;
    QJsonValue value = m_object.value(QLatin1String(key));
    if (!value.isUndefined())
        --m_unread;
    return value;
}

}  // namespace kivra::json
