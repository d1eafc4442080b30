#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "services/transfer/get_msg.h"

#include <QJsonArray>

#include <QJsonDocument>
#include <random>

namespace kivra::test {
namespace {

/// What is done to one value of a sample reply.
enum class Mutation { dropped, retyped, emptied, madeHuge };

constexpr int mutantsPerSample = 2;
constexpr qsizetype hugeText = 4000;  ///< Characters: wider and taller than any row.
constexpr qsizetype hugeList = 60;    ///< Elements.

/// How many values lie below this one.
qsizetype valuesBelow(const QJsonValue &value)
{
    qsizetype count = 0;
    if (value.isObject()) {
        for (const QJsonValue child : value.toObject())
            count += 1 + valuesBelow(child);
    } else if (value.isArray()) {
        for (const QJsonValue child : value.toArray())
            count += 1 + valuesBelow(child);
    }
    return count;
}

QJsonValue retyped(const QJsonValue &value, std::mt19937 &random)
{
    const QList<QJsonValue> others{QJsonValue::Null,        true, 12345678901.5, "變異", QJsonArray{"變異"},
                                   QJsonObject{{"變異", 1}}};
    QJsonValue other;
    do
        other = others[std::uniform_int_distribution<qsizetype>(0, others.size() - 1)(random)];
    while (other.type() == value.type());
    return other;
}

QJsonValue emptied(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Array:
        return QJsonArray{};
    case QJsonValue::Object:
        return QJsonObject{};
    case QJsonValue::Double:
        return 0;
    case QJsonValue::Bool:
        return false;
    default:
        return "";
    }
}

QJsonValue madeHuge(const QJsonValue &value)
{
    if (value.isString()) {
        const QString unit = value.toString().isEmpty() ? "變異" : value.toString();
        return unit.repeated(hugeText / unit.size() + 1);
    }
    if (value.isArray()) {
        const QJsonArray elements = value.toArray().isEmpty() ? QJsonArray{"變異"} : value.toArray();
        QJsonArray huge;
        while (huge.size() < hugeList)
            huge.append(elements[huge.size() % elements.size()]);
        return huge;
    }
    if (value.isObject()) {  // Its texts: a huge object of unknown keys would only be ignored.
        QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            if (member->isString())
                *member = madeHuge(*member);
        }
        return object;
    }
    return value.isDouble() ? QJsonValue(1e300) : value;
}

QJsonValue changed(const QJsonValue &value, Mutation mutation, std::mt19937 &random)
{
    switch (mutation) {
    case Mutation::retyped:
        return retyped(value, random);
    case Mutation::emptied:
        return emptied(value);
    case Mutation::madeHuge:
        return madeHuge(value);
    case Mutation::dropped:
        break;
    }
    return value;
}

void removeMember(QJsonObject &object, const QString &key)
{
    object.remove(key);
}

void removeMember(QJsonArray &array, qsizetype index)
{
    array.removeAt(index);
}

bool mutateBelow(QJsonValue &value, qsizetype &target, Mutation mutation, std::mt19937 &random);

/// Mutates a member of an object or array when it is the value numbered `target`, or else one below it.
template <class Container, class Key>
bool mutateMember(Container &container, const Key &key, qsizetype &target, Mutation mutation, std::mt19937 &random)
{
    QJsonValue member = container[key];
    if (target-- == 0) {
        if (mutation == Mutation::dropped)
            removeMember(container, key);
        else
            container[key] = changed(member, mutation, random);
        return true;
    }
    if (!mutateBelow(member, target, mutation, random))
        return false;
    container[key] = member;
    return true;
}

/// Mutates the value numbered `target` below `value`, counting in document order. True once it has.
bool mutateBelow(QJsonValue &value, qsizetype &target, Mutation mutation, std::mt19937 &random)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (const QString &key : object.keys()) {
            if (mutateMember(object, key, target, mutation, random)) {
                value = object;
                return true;
            }
        }
    } else if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype index = 0; index < array.size(); ++index) {
            if (mutateMember(array, index, target, mutation, random)) {
                value = array;
                return true;
            }
        }
    }
    return false;
}

/// The envelope with one of its values, anywhere in it, dropped, retyped, emptied or made huge. One change is
/// enough: with more, hardly any mutant would still decode.
QJsonObject mutant(const QJsonObject &envelope, std::mt19937 &random)
{
    QJsonValue changed = envelope;
    qsizetype target = std::uniform_int_distribution<qsizetype>(0, valuesBelow(changed) - 1)(random);
    const auto mutation = static_cast<Mutation>(std::uniform_int_distribution<int>(0, 3)(random));
    mutateBelow(changed, target, mutation, random);
    return changed.toObject();
}

/// The same mutants in every run, whatever other samples there are.
std::mt19937 generatorFor(const QString &sample)
{
    const QByteArray name = sample.toUtf8();
    std::seed_seq seed(name.begin(), name.end());
    return std::mt19937(seed);
}

/// An eighth of the sample replies, each with a value broken in two ways, delivered to the real chat and drawn.
/// Eighths keep each transcript short and let them run side by side.
class Mutants : public ChatFixture, public testing::WithParamInterface<int> {
public:
    static constexpr int slices = 8;
};

TEST_P(Mutants, NoMutantOfASampleReplyBreaksTheChat)
{
    const bank::SampleReplies samples = bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder());
    open();
    bank->setBot(false);
    int delivered = 0;
    int decoding = 0;
    for (qsizetype index = GetParam(); index < samples.names().size(); index += slices) {
        const QString name = samples.names()[index];
        SCOPED_TRACE(name.toStdString());
        std::mt19937 random = generatorFor(name);
        for (int made = 0; made < mutantsPerSample; ++made) {
            const QJsonObject envelope = mutant(samples.named(name)->envelope, random);
            bank->deliver(envelope);
            polls(1);
            ASSERT_TRUE(chat());
            EXPECT_FALSE(window->grab().isNull());
            ++delivered;
            decoding += json::tryDecodeBytes<TransferGetMsg::Content>(QJsonDocument(envelope).toJson()).has_value();
        }
    }
    // A mutant that does not decode shows nothing, and tests nothing of the drawing.
    EXPECT_GT(decoding, delivered / 3);

    bank->deliver(botText("仍然為您服務"));
    polls(1);
    EXPECT_EQ(bubbles().last(), "仍然為您服務");
}

INSTANTIATE_TEST_SUITE_P(Samples, Mutants, testing::Range(0, Mutants::slices),
                         [](const testing::TestParamInfo<int> &info) { return "Eighth" + std::to_string(info.param); });

}  // namespace
}  // namespace kivra::test
