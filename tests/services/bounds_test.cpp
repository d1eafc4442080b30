#include "content/boxed.h"
#include "content/count_bounds.h"
#include "content/text_bounds.h"
#include "services/transfer/get_msg.h"
#include "services/web/get_msg.h"
#include "services/web/kivra.h"
#include "support/fixture.h"

#include <set>
#include <typeindex>

namespace kivra::test {
namespace {

/// What a member holds, seen through the wrappers that only make it optional.
template <class T>
struct Held {
    using type = T;
    static const T *of(const T &member) { return &member; }
};
template <class T>
struct Held<std::optional<T>> {
    using type = T;
    static const T *of(const std::optional<T> &member) { return member ? &*member : nullptr; }
};
template <class T>
struct Held<json::Lenient<T>> : Held<std::optional<T>> {};
template <class T>
struct Held<Seldom<T>> {
    using type = T;
    static const T *of(const Seldom<T> &member) { return member ? &*member : nullptr; }
};
template <class T>
struct Held<Boxed<T>> {
    using type = T;
    static const T *of(const Boxed<T> &member) { return member ? &*member : nullptr; }
};
template <class List>
struct Held<json::OrEmpty<List>> {
    using type = List;
    static const List *of(const json::OrEmpty<List> &member) { return &member; }
};
template <>
struct Held<FigureText> {
    using type = QString;
    static const QString *of(const FigureText &member) { return member ? &*member : nullptr; }
};

template <class T>
inline constexpr bool isList = false;
template <class T>
inline constexpr bool isList<QList<T>> = true;

template <class T>
inline constexpr bool isScalar =
    std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, qint64> || std::same_as<T, double> ||
    std::same_as<T, float> || std::same_as<T, QSizeF>;  // A note's size: two numbers.

/// Walks every member of every record that a message may bring, from its envelope down, and tries each list and
/// text with a value past its bound, as the bank would send it.
class FieldWalk {
public:
    template <BaseModel Record>
    void walk(const QString &path)
    {
        if (!m_walked.insert(std::type_index(typeid(Record))).second)
            return;
        Record empty{};
        Record::visitFields(empty, [&](const char *key, auto &member) {
            using Member = std::remove_cvref_t<decltype(member)>;
            if constexpr (!json::isGenerated<Member>)
                field<Record, Member>(path + key, key);
        });
    }

    QStringList faults;
    int lists = 0;
    int texts = 0;

private:
    /// The record as decoded from its empty form with the key set to `value`, through every bound of a message.
    template <class Record>
    static Record decodedWith(const char *key, const QJsonValue &value)
    {
        QJsonObject object = json::encode(Record{}).toObject();
        object.insert(QLatin1String(key), value);
        return json::decode<Record>(boundedMessage(object));
    }

    /// The member under `key` of the record.
    template <class Member, class Record>
    static const Member *memberOf(const Record &record, const char *key)
    {
        const Member *found = nullptr;
        Record::visitFields(record, [&](const char *each, const auto &member) {
            if constexpr (std::same_as<std::remove_cvref_t<decltype(member)>, Member>) {
                if (qstrcmp(each, key) == 0)
                    found = &member;
            }
        });
        return found;
    }

    template <class Record, class Member>
    void field(const QString &path, const char *key)
    {
        using Value = typename Held<Member>::type;
        if constexpr (isScalar<Value>) {
            return;
        } else if constexpr (std::same_as<Value, QString>) {
            ++texts;
            const qsizetype most = QLatin1String(key) == u"pdfData" ? maximumDocumentLength : maximumContentTextLength;
            // Cut to its bound and an ellipsis.
            const Record record = decodedWith<Record>(key, QString(most + 10, u'字'));
            const QString *text = Held<Member>::of(*memberOf<Member>(record, key));
            if (text && text->size() > most + 1)
                faults << path + ": a text of " + QString::number(text->size()) + " characters";
        } else if constexpr (isList<Value>) {
            using Element = typename Value::value_type;
            ++lists;
            const std::optional<qsizetype> most = mostElementsUnder(QString::fromLatin1(key));
            if (!most) {
                faults << path + ": a list without a stated bound";
                return;
            }
            QJsonArray many;
            for (qsizetype index = 0; index <= *most; ++index)
                many.append(json::encode(Element{}));
            const Record record = decodedWith<Record>(key, many);  // Kept: the list lies inside it.
            const Value *list = Held<Member>::of(*memberOf<Member>(record, key));
            if (!list || list->size() > *most)
                faults << path + ": " + QString::number(list ? list->size() : 0) + " elements kept of " +
                              QString::number(many.size());
            if constexpr (BaseModel<Element>)
                walk<Element>(path + "[].");
            else if constexpr (!std::same_as<Element, QString>)
                faults << path + ": elements that the walk does not know";
        } else if constexpr (BaseModel<Value>) {
            walk<Value>(path + ".");
        } else {
            faults << path + ": a member that the walk does not know, and so has no stated bound";
        }
    }

    std::set<std::type_index> m_walked;
};

/// A field that comes in without a bound fails here, so that no list or text of a message is ever taken whole.
TEST(MessageBounds, EveryListAndTextOfAMessageHasItsBoundAsItIsDecoded)
{
    FieldWalk walk;
    walk.walk<TransferGetMsg::Content>("");
    walk.walk<GetMsg::Output::Content>("web:");
    walk.walk<Kivra::Output>("app:");
    EXPECT_THAT(walk.faults, IsEmpty());
    EXPECT_GE(walk.lists, 40);
    EXPECT_GE(walk.texts, 250);
}

/// The texts of a record, by their keys.
template <class Record>
QHash<QString, QString> textsOf(const Record &record)
{
    QHash<QString, QString> texts;
    Record::visitFields(record, [&](const char *key, const auto &member) {
        if constexpr (std::same_as<std::remove_cvref_t<decltype(member)>, QString>)
            texts.insert(QString::fromLatin1(key), member);
    });
    return texts;
}

/// Around the message, a reply's records hold ids, the JSON texts that carry the message (as long as a reply, which
/// the router holds to its most) and short texts of their own, each cut as it is decoded. A text that is none of
/// these fails here.
TEST(MessageBounds, EveryTextAroundTheMessageHasItsBoundAsItIsDecoded)
{
    const QSet<QString> carriers{"msg", "content", "contentText"};
    const QString longText(maximumOuterTextLength + 10, u'字');
    const QJsonObject message{{"action", "reply"}, {"msgId", "m1"},     {"from", "bot"},
                              {"startTime", ""},   {"sessionId", "s1"}, {"content", R"({"content":[]})"}};
    const QJsonObject reply{{"key", "k"}, {"msgId", "m1"}, {"code", 0}};
    const auto withMessage = [](QJsonObject outer, const QJsonObject &inner) {
        outer.insert("msg", QString(json::serialize(inner)));
        return json::serialize(outer);
    };
    // Each reply's records as decoded, with the text under the key made long in the record that holds it.
    using Decoded = std::vector<QHash<QString, QString>>;
    const std::vector<std::pair<QString, std::function<Decoded(bool, const QString &)>>> channels{
        {"transfer",
         [&](bool isOuter, const QString &key) {
             QJsonObject outer = reply, inner = message;
             (isOuter ? outer : inner).insert(key, longText);
             const auto decoded = json::decodeBytes<TransferGetMsg::Output>(withMessage(outer, inner));
             return Decoded{textsOf(decoded),
                            decoded.msgModel ? textsOf(*decoded.msgModel) : QHash<QString, QString>()};
         }},
        {"web",
         [&](bool isOuter, const QString &key) {
             QJsonObject outer = reply, inner = message;
             (isOuter ? outer : inner).insert(key, longText);
             const GetMsg::Output decoded = GetMsgResponse::parse(withMessage(outer, inner));
             return Decoded{textsOf(decoded), textsOf(decoded.msg)};
         }},
    };
    QStringList faults;
    int texts = 0;
    for (const auto &[channel, decode] : channels) {
        const Decoded plain = decode(true, "key");
        for (const bool isOuter : {true, false}) {
            for (const QString &key : plain[isOuter ? 0 : 1].keys()) {
                if (carriers.contains(key) || (isOuter && key == u"msgId"))
                    continue;  // The id has its test below.
                ++texts;
                const Decoded decoded = decode(isOuter, key);
                if (decoded[isOuter ? 0 : 1].value(key).size() > maximumOuterTextLength + 1)  // And an ellipsis.
                    faults << channel + (isOuter ? ": " : ": msg.") + key;
            }
        }
    }
    EXPECT_THAT(faults, IsEmpty());
    EXPECT_GE(texts, 12);
}

/// The bank's id goes to the history and to the ids seen: a longer one than any goes as a message that does not decode.
TEST(MessageBounds, AMessageWhoseIdIsLongerThanAnyIsTakenAsOneThatDoesNotDecode)
{
    const auto reply = [](const QString &msgId) {
        const QJsonObject msg{{"action", "reply"}, {"msgId", msgId},
                              {"from", "bot"},     {"startTime", ""},
                              {"sessionId", ""},   {"content", R"({"content":[{"type":1,"text":"您好"}]})"}};
        return json::decode<TransferGetMsg::Output>(
            QJsonObject{{"key", "k"}, {"msg", QString(json::serialize(msg))}, {"msgId", msgId}, {"code", 0}});
    };
    EXPECT_TRUE(reply(QString(maximumIdLength, '!')).msgModel);
    EXPECT_FALSE(reply(QString(maximumIdLength + 1, '!')).msgModel);
    EXPECT_EQ(reply(QString(maximumIdLength + 1, '!')).msgId->size(), maximumIdLength + 1);  // To acknowledge it.

    const auto webReply = [](const QString &msgId) {
        const QJsonObject msg{{"action", "reply"}, {"msgId", msgId},  {"from", "bot"},
                              {"startTime", ""},   {"sessionId", ""}, {"content", R"({"content":[{"type":1}]})"}};
        return GetMsgResponse::parse(json::serialize(
            QJsonObject{{"key", "k"}, {"msg", QString(json::serialize(msg))}, {"msgId", msgId}, {"code", 0}}));
    };
    EXPECT_FALSE(webReply(QString(maximumIdLength, '!')).isLeftOut);
    EXPECT_EQ(webReply(QString(maximumIdLength, '!')).msg.content.content.size(), 1);
    EXPECT_TRUE(webReply(QString(maximumIdLength + 1, '!')).isLeftOut);
    EXPECT_EQ(webReply(QString(maximumIdLength + 1, '!')).msgId.size(), maximumIdLength + 1);  // To acknowledge it.
}

}  // namespace
}  // namespace kivra::test
